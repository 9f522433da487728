#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/mixer.h"

namespace ph {

namespace {

constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz: latency against the risk of gaps

void SDLCALL pull(void* user, Uint8* stream, int bytes) {
    // A stereo float frame takes 8 bytes, so a pull of 8192 bytes asks for 1024 frames.
    static_cast<Mixer*>(user)->render(reinterpret_cast<float*>(stream), size_t(bytes) / (2 * sizeof(float)));
}

// Whether a sound device could answer: a sound card under /dev/snd or a sound server's
// socket. Without either, opening the audio library only has it print a page of its own
// errors before it fails; a driver named in SDL_AUDIODRIVER (disk, dummy) is always tried.
bool soundDeviceReachable() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/snd", ec))
        if (e.path().filename().string().starts_with("pcm")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(Mixer& mixer, std::string& error) {
    if (!soundDeviceReachable()) {
        error = "no sound device (no sound card under /dev/snd, no sound server)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = mixer.rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &pull;
    want.userdata = &mixer;
    // No changes allowed: SDL converts, so the callback always gets what the mixer makes.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        error = std::string("SDL audio: no output device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    b->device_ = dev;
    const char* driver = SDL_GetCurrentAudioDriver();
    b->driver_ = driver ? driver : "?";
    b->bufferFrames_ = have.samples;
    return b;
}

void SdlAudioBackend::start() { SDL_PauseAudioDevice(device_, 0); }

void SdlAudioBackend::threadEnding() { SDL_TLSCleanup(); }

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the thread
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::lock() { SDL_LockAudioDevice(device_); }
void SdlAudioBackend::unlock() { SDL_UnlockAudioDevice(device_); }

}  // namespace ph
