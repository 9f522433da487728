#pragma once
// Where the mix goes. The audio service owns a Mixer and one back end: the null one
// (headless runs and tests: nothing is heard, voices move on with the frames'
// unscaled time) or the sound device through SDL, whose thread pulls the mix.
#include <cstdint>
#include <string>

namespace ph {

class Mixer;

// One sound started: what the null back end records and the trace's "sound" shows.
struct PlayRecord {
    uint64_t frame = 0;            // the frame it started in
    std::string clip;              // the clip's asset name, "sounds/Click"
    std::string source;            // the path of the source's object
    float gain = 0;                // its gain at the start: source volume × scale × listener volume
    bool loop = false;
    bool oneShot = false;          // playOneShot rather than Play or play-on-enable
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Held around every change to the mixer while a device thread may be mixing.
    virtual void lock() {}
    virtual void unlock() {}
    // Once per frame, after the GUI pass, with the frame's unscaled delta: a back end
    // without a device moves the voices on by it. s, >= 0.
    virtual void frameEnded(Mixer& mixer, double seconds) {
        (void)mixer;
        (void)seconds;
    }
    virtual void played(const PlayRecord& record) { (void)record; }
};

// Locks a back end for a scope.
class BackendLock {
public:
    explicit BackendLock(AudioBackend& b) : b_(b) { b_.lock(); }
    ~BackendLock() { b_.unlock(); }
    BackendLock(const BackendLock&) = delete;
    BackendLock& operator=(const BackendLock&) = delete;

private:
    AudioBackend& b_;
};

}  // namespace ph
