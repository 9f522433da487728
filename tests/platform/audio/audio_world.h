#pragma once
// A world with the audio service on the null back end, and clips made in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/content/content.h"
#include "platform/core/trace.h"
#include "tests/platform/core/code_scenes.h"

namespace ph::test {

// `seconds` of one constant value at the mixer's rate: what a source contributes to
// the mix reads straight off the samples.
inline PcmClip constantClip(double seconds, float value = 0.5f, int rate = Mixer::kDefaultRate) {
    PcmClip c;
    c.rate = rate;
    c.channels = 1;
    c.samples.assign(size_t(seconds * rate + 0.5), value);
    return c;
}

struct AudioWorld : CaseWorld {
    Content content;  // names the clips made in code
    Trace trace;
    Audio* audio = nullptr;
    NullAudioBackend* null = nullptr;

    AudioWorld() {
        world.setTrace(&trace);
        trace.setClock(&world.time());
        installServices(world);
        audio = world.service<Audio>();
        null = audio ? audio->nullBackend() : nullptr;
    }
    AudioClipRef clip(const std::string& name, PcmClip pcm) {
        content.addAsset(name, AssetKind::AudioClip);
        const Asset* a = content.findAsset(name);
        audio->addClip(a, std::move(pcm));
        return AudioClipRef(a);
    }
    // The last frame's mix, left channel (the mixer plays mono to both).
    std::vector<float> lastFrameLeft() const {
        const auto& c = null->captured();
        size_t frames = size_t(Mixer::kDefaultRate / 60);
        std::vector<float> out;
        for (size_t i = c.size() - 2 * frames; i < c.size(); i += 2) out.push_back(c[i]);
        return out;
    }
    std::vector<std::string> plays() const {
        std::vector<std::string> out;
        for (auto& p : null->plays()) out.push_back(std::to_string(p.frame) + " " + p.clip + " @" + p.source);
        return out;
    }
};

}  // namespace ph::test
