// The output through SDL's own device when that device goes: SDL's file driver writes into a named
// pipe that the test reads, and the device goes when the test closes its end, as a sound card
// does when it is pulled out (SDL reports it removed and plays into nothing from then on).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dsound/DSound.h"
#include "tests/platform/dsound/ToneFixture.h"
#include "tests/support/TestWindow.h"

namespace {

constexpr int kMusicPeriod = 100;
constexpr int kShotPeriod = 20;

// What the device wrote into the pipe during that time (interleaved stereo, 16 bits).
std::vector<std::int16_t> Read(int fd, int ms)
{
    std::vector<char> bytes;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char chunk[16384];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            ssize_t n = read(fd, chunk, sizeof(chunk));
            if (n > 0) {
                bytes.insert(bytes.end(), chunk, chunk + n);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no writer yet
            }
        }
    }
    std::vector<std::int16_t> samples(bytes.size() / sizeof(float));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float v;
        std::memcpy(&v, bytes.data() + i * sizeof(float), sizeof(float));
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    }
    return samples;
}

// The device goes under a playing tone and a device comes back: a device is opened again, and
// the tone and a sound played then are heard through it.
TEST(SdlDeviceTest, SoundGoesOnThroughADeviceOpenedAgainAfterTheDeviceWent)
{
    char pattern[] = "/tmp/sdl-device-test.XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string pipe = folder + "/device.raw";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A write into the pipe without a reader fails instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    HWND window = TestWindow();
    ASSERT_NE(window, nullptr);

    // The reader is there before the device opens its end.
    int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    IDirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    ASSERT_EQ(sound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
    IDirectSoundBuffer* music = SineBuffer(sound, kMusicPeriod, kToneRate);
    IDirectSoundBuffer* shot = SineBuffer(sound, kShotPeriod, 4410);
    ASSERT_TRUE(music && shot);
    ASSERT_EQ(music->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<std::int16_t> before = Read(fd, 500);

    // The device goes; a while later one is there again.
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<std::int16_t> after = Read(fd, 1500);
    EXPECT_EQ(shot->Play(0, 0, 0), DS_OK);
    std::vector<std::int16_t> shotHeard = Read(fd, 1000);

    music->Release();
    shot->Release();
    sound->Release();  // the device closes with its last user
    close(fd);
    std::filesystem::remove_all(folder);

    const double level = 8000 / 32768.0;
    ASSERT_GT(Holding(before, kMusicPeriod, level), 50) << "the tone before the device went";
    EXPECT_GT(Holding(after, kMusicPeriod, level), 50) << "the tone through the device opened again";
    EXPECT_GT(Holding(shotHeard, kShotPeriod, level), 20) << "a sound played after the device came back";
}

}  // namespace
