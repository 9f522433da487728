/*
 * Turns each frame's elapsed seconds into whole output frames, which the mixer either skips or
 * renders into the capture buffer, and keeps a bounded list of plays.
 */
#include "platform/audio/null_audio_backend.h"

#include <cmath>

#include "platform/audio/mixer.h"

namespace ph {

void NullAudioBackend::frameEnded(Mixer& mixer, double seconds) {
    if (holding_) return;
    // Whole frames only, the remainder carried: 60 frames of 1/60 s make exactly rate frames.
    owed_ += seconds * mixer.rate();
    // The small margin saves a frame when rounding leaves the sum at 799.9999999 instead of 800;
    // owed_ can then dip below zero, hence the clamp.
    double whole = std::floor(owed_ + 1e-6);
    if (whole <= 0) return;
    owed_ -= whole;
    if (owed_ < 0) owed_ = 0;
    auto frames = size_t(whole);
    if (!capture_) {
        mixer.skip(frames);
        return;
    }
    size_t at = captured_.size();
    captured_.resize(at + 2 * frames);
    mixer.render(captured_.data() + at, frames);
}

void NullAudioBackend::played(const PlayRecord& record) {
    if (plays_.size() >= kMaxRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxRecords / 2);
    plays_.push_back(record);
}

}  // namespace ph
