#pragma once
// A decoded sound: 32-bit float samples in -1..1, channels interleaved.
#include <cstddef>
#include <vector>

namespace ph {

struct PcmClip {
    int rate = 0;      // frames per s, > 0
    int channels = 0;  // 1 (mono) or 2 (stereo: left, right)
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

}  // namespace ph
