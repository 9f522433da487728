#pragma once
// The sound device through SDL2: stereo 32-bit float at the mixer's rate (SDL converts
// to whatever the device takes). SDL's audio thread pulls the mix from the mixer; the
// service changes voices only inside lock()/unlock(). Any SDL audio driver serves,
// the "disk" one too (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=out.raw), which the
// tests use on machines without a sound card.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace ph {

class Mixer;

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device for `mixer` (which must outlive it), paused: it
    // pulls nothing until start(), so it may be opened on a thread of its own. Null with `error` when SDL has no device to give, or when no sound
    // card or server is there at all (then the audio library is not opened: it would
    // only print its own failures first). A driver named in SDL_AUDIODRIVER is tried.
    static std::unique_ptr<SdlAudioBackend> open(Mixer& mixer, std::string& error);
    ~SdlAudioBackend() override;  // stops the device thread, then closes

    void start();  // the device thread starts pulling the mix
    // Frees what SDL keeps for the calling thread (its error text): the last call of a
    // thread of our own that opened a device.
    static void threadEnding();

    const char* name() const override { return "sdl"; }
    void lock() override;
    void unlock() override;

    const std::string& driver() const { return driver_; }  // "pulseaudio", "alsa", "disk", ...
    int bufferFrames() const { return bufferFrames_; }     // frames per pull of the device

private:
    SdlAudioBackend() = default;
    unsigned device_ = 0;  // SDL_AudioDeviceID
    std::string driver_;
    int bufferFrames_ = 0;
};

}  // namespace ph
