#pragma once
// The back end of headless runs and tests: nothing is heard. Each frame moves the
// voices on by the frame's unscaled time (sound never follows the time scale), so
// whether a source is playing is known frame by frame. Every play is recorded; a test
// can also have the mix captured, to hear what a device would have played.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace ph {

class NullAudioBackend : public AudioBackend {
public:
    // The last kMaxRecords plays are kept; older ones make room (a long run stays flat).
    static constexpr size_t kMaxRecords = 4096;

    const char* name() const override { return "null"; }
    void frameEnded(Mixer& mixer, double seconds) override;
    void played(const PlayRecord& record) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }

    // With capture on, frameEnded renders the mix into captured() (stereo floats,
    // interleaved) instead of skipping it. Off by default.
    void setCapture(bool on) { capture_ = on; }
    // While holding, frames move no voice on: the sound device is being opened, and what
    // started meanwhile plays from its start once the device pulls.
    void setHolding(bool on) { holding_ = on; }
    const std::vector<float>& captured() const { return captured_; }

private:
    std::vector<PlayRecord> plays_;
    bool capture_ = false;
    bool holding_ = false;
    std::vector<float> captured_;
    double owed_ = 0;  // s of time not yet turned into whole output frames
};

}  // namespace ph
