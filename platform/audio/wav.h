#pragma once
// WAV files: RIFF "WAVE" with a "fmt " and a "data" chunk. Decoded: PCM of 8, 16, 24 or
// 32 bits and IEEE float of 32 bits, mono or stereo, any rate up to 192 kHz. Encoded:
// 16-bit PCM, what the sound generator writes.
#include <string>
#include <string_view>

#include "platform/audio/pcm_clip.h"

namespace ph {

// False with `error` (what is wrong, in a few words) when `bytes` is not a WAV file
// this decoder reads; `out` is then left empty.
bool decodeWav(std::string_view bytes, PcmClip& out, std::string& error);

// 16-bit PCM at the clip's rate and channels; samples are clamped to -1..1 and
// rounded to the nearest step, so the same clip always gives the same bytes.
std::string encodeWav16(const PcmClip& clip);

}  // namespace ph
