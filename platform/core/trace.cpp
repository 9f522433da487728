/*
 * Builds each event as one JSON line in a reused string, then writes it to the stream or appends
 * it to the buffer.
 */
#include "platform/core/trace.h"

#include <cerrno>

#include "platform/core/world.h"

namespace ph {

void Trace::event(std::string_view name,
                  std::initializer_list<std::pair<const char*, JsonValue>> fields) {
    line_.clear();
    line_ += "{\"frame\":";
    // With no clock set, the frame and both times are written as 0.
    line_ += std::to_string(time_ ? time_->frame : 0);
    line_ += ",\"time\":";
    line_ += formatNumber(time_ ? time_->game : 0, JsonValue::Precision::Double);
    line_ += ",\"real\":";
    line_ += formatNumber(time_ ? time_->unscaled : 0, JsonValue::Precision::Double);
    line_ += ",\"event\":";
    appendJsonString(line_, name);
    for (auto& [k, v] : fields) {
        line_ += ',';
        appendJsonString(line_, k);
        line_ += ':';
        line_ += v.dump();
    }
    line_ += "}\n";
    if (out_) {
        if (writeError_) return;
        // Cleared first, so an errno left by an earlier call is not recorded for this write; a
        // failure that sets none counts as EIO.
        errno = 0;
        if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size() || std::fflush(out_) != 0)
            writeError_ = errno ? errno : EIO;
    } else {
        buffer_ += line_;
    }
}

}  // namespace ph
