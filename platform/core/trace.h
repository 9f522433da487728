#pragma once
// The run's trace: JSON Lines, one event a line. Every line has "frame", "time" (game
// seconds), "real" (unscaled seconds) and "event", then the event's own fields. The
// format is a public interface for QA tools: add events, never change these.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/content/json.h"

namespace ph {

struct TimeState;

class Trace {
public:
    // Writes to `out` (not owned; flushed after every line so a killed run keeps its
    // trace), or, with null, into a buffer read by lines().
    explicit Trace(std::FILE* out = nullptr) : out_(out) {}
    void setClock(const TimeState* time) { time_ = time; }

    void event(std::string_view name,
               std::initializer_list<std::pair<const char*, JsonValue>> fields = {});

    const std::string& lines() const { return buffer_; }
    // The errno of the first line that did not reach `out` (a full disk), else 0; the
    // lines after it are dropped, and the run that owns the trace reports it.
    int writeError() const { return writeError_; }

private:
    std::FILE* out_;
    const TimeState* time_ = nullptr;
    std::string buffer_;
    std::string line_;
    int writeError_ = 0;
};

}  // namespace ph
