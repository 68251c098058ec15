#pragma once
// The mixer's output through an SDL audio device, for SDL's drivers other than a sound server.
//
// A device can go (a headset pulled out, a driver's device closed under the program): SDL then
// reports it removed and plays its callback into nothing. A keeper thread notices, closes the
// device and opens the default one again, calmly, until one opens; meanwhile the sound runs on
// the clock, so it goes on from where the game is.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dsound/FrameSource.h"
#include "platform/dsound/SilentClock.h"

class SdlOutput {
public:
    // How often the keeper looks at the device while it plays, and tries to open one while there
    // is none.
    static constexpr int kKeepMs = 500;

    explicit SdlOutput(FrameSource& source);
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // Opens the default device at the rate, in blocks of about that many frames; false when none
    // opens.
    bool Open(int rate, int blockFrames);
    // The device's block, in frames.
    int BlockFrames() const { return blockFrames_; }

private:
    static void Callback(void* self, Uint8* stream, int len);
    static int OnEvent(void* self, SDL_Event* event);
    bool OpenDevice();
    bool DeviceGone();
    void Keep();

    FrameSource& source_;
    int rate_ = 44100;
    int blockFrames_ = 512;
    std::atomic<SDL_AudioDeviceID> device_{0};
    std::atomic<bool> removed_{false};
    SilentClock silent_;  // the keeper's
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread keeper_;
};
