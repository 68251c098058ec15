#include "platform/dsound/SdlOutput.h"

#include <chrono>

SdlOutput::SdlOutput(FrameSource& source) : source_(source), silent_(source) {}

SdlOutput::~SdlOutput()
{
    if (keeper_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        keeper_.join();
        SDL_DelEventWatch(&SdlOutput::OnEvent, this);
    }
    if (SDL_AudioDeviceID device = device_.exchange(0)) {
        SDL_CloseAudioDevice(device);
    }
}

bool SdlOutput::Open(int rate, int blockFrames)
{
    rate_ = rate;
    blockFrames_ = blockFrames;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (!OpenDevice()) {
        return false;
    }
    SDL_AddEventWatch(&SdlOutput::OnEvent, this);
    keeper_ = std::thread(&SdlOutput::Keep, this);
    return true;
}

bool SdlOutput::OpenDevice()
{
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // A small block keeps the delay from a play request to the speaker short.
    want.samples = static_cast<Uint16>(blockFrames_);
    want.callback = &SdlOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No change allowed: SDL converts, so the sound keeps its rate on any device.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        return false;
    }
    blockFrames_ = have.samples;
    removed_ = false;
    device_ = device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlOutput::Callback(void* self, Uint8* stream, int len)
{
    auto* out = static_cast<SdlOutput*>(self);
    out->source_.Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// On the thread that reports the event (SDL's audio thread for a device that went): only noted.
int SdlOutput::OnEvent(void* self, SDL_Event* event)
{
    auto* out = static_cast<SdlOutput*>(self);
    if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture &&
        event->adevice.which == out->device_.load() && out->device_.load() != 0) {
        out->removed_ = true;
        out->wake_.notify_all();
    }
    return 1;
}

bool SdlOutput::DeviceGone()
{
    // A removed device is stopped by SDL; its event may not come (events switched off).
    SDL_AudioDeviceID device = device_;
    return device != 0 && (removed_ || SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED);
}

void SdlOutput::Keep()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(kKeepMs), [this] { return stopping_ || removed_.load(); });
        if (stopping_) {
            break;
        }
        lock.unlock();
        if (DeviceGone()) {
            // Closing waits for SDL's thread, which may be in the callback: without a lock here.
            SDL_CloseAudioDevice(device_.exchange(0));
            silent_.Start(rate_);
        }
        if (device_ == 0 && !OpenDevice()) {
            silent_.CatchUp();
        }
        lock.lock();
    }
}
