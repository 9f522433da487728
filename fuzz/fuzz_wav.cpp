// A WAV file, decoded as the audio service decodes sounds.
#include "fuzz/fuzz_target.h"
#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ph::PcmClip clip;
    std::string error;
    ph::decodeWav(ph::fuzz::text(data, size), clip, error);
    return 0;
}
