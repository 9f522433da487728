// What mixing costs: 16 voices of the shipped sounds (22,050 Hz clips, resampled to the
// 48 kHz output, all looping), mixed in the device's 1,024-frame pulls. The figure is
// the CPU time spent mixing against the length of the audio made.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"
#include "platform/content/files.h"

using namespace ph;

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<PcmClip> shippedClips() {
    std::vector<PcmClip> clips;
    for (const char* name : {"Door", "PopUp", "Pickup", "Smash", "Cry", "Complete", "Fail", "Click", "Attack", "Blast",
                             "Bell", "MenuAmbience", "BackgroundMusic"}) {
        std::string bytes, error;
        PcmClip c;
        if (readFile(std::string(PH_CONTENT_DIR) + "/assets/sounds/" + name + ".wav", bytes) && decodeWav(bytes, c, error))
            clips.push_back(std::move(c));
    }
    return clips;
}

void BM_Mix16Voices(benchmark::State& state) {
    static const std::vector<PcmClip> clips = shippedClips();
    if (clips.empty()) {
        state.SkipWithError("no sounds under content/assets/sounds");
        return;
    }
    Mixer mixer;
    for (int i = 0; i < 16; ++i) mixer.start(clips[size_t(i) % clips.size()], 0.3f, true);
    const size_t frames = size_t(state.range(0));
    std::vector<float> out(2 * frames);
    double cpu = 0;
    for (auto _ : state) {
        double before = threadCpuSeconds();
        mixer.render(out.data(), frames);
        cpu += threadCpuSeconds() - before;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audio = double(state.iterations()) * double(frames) / mixer.rate();  // s made
    state.counters["voices"] = mixer.playingCount();
    state.counters["cpu_percent"] = 100 * cpu / audio;
    state.counters["ns_per_voice_frame"] = 1e9 * cpu / (double(state.iterations()) * double(frames) * 16);
}
BENCHMARK(BM_Mix16Voices)->Arg(1024)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
