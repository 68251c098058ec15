// The output through a sound server that is killed under a running game and started again.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/dsound/AudioMixer.h"
#include "platform/dsound/DSound.h"
#include "tests/platform/dsound/ToneFixture.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TestWindow.h"

namespace {

constexpr int kMusicPeriod = 100;  // 441 Hz
constexpr int kShotPeriod = 20;    // 2205 Hz: apart from the music over every 100 frames

// As in a stage: the music runs and a shot sounds four times a second. The server is killed and
// started again on the same socket; within three seconds its sink plays the music again and the
// shots, and no play was refused meanwhile.
TEST(ServerRestartTest, MusicAndEffectsComeBackAfterTheServerIsKilledAndStartedAgain)
{
    SoundServer server;
    ASSERT_TRUE(server.Start() && server.HoldShortLatency()) << server.Error();
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    HWND window = TestWindow();
    ASSERT_NE(window, nullptr);
    IDirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    ASSERT_EQ(sound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
    IDirectSoundBuffer* shot = SineBuffer(sound, kShotPeriod, 4410);
    ASSERT_NE(shot, nullptr);
    const float musicLevel = 0.25f;
    ToneStream music(kMusicPeriod, musicLevel);
    AudioMixer::Instance().AddSource(&music);

    std::atomic<bool> running{true};
    std::atomic<int> refused{0};
    std::thread stage([&] {
        while (running) {
            shot->Stop();
            shot->SetCurrentPosition(0);
            refused += shot->Play(0, 0, 0) != DS_OK;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    ASSERT_TRUE(server.StartRecording()) << server.Error();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::vector<std::int16_t> before = server.StopRecording();

    bool back = server.Restart() && server.HoldShortLatency() && server.StartRecording();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::vector<std::int16_t> after = server.StopRecording();
    running = false;
    stage.join();
    AudioMixer::Instance().RemoveSource(&music);
    shot->Release();
    sound->Release();
    ASSERT_TRUE(back) << server.Error();

    const double shotLevel = 8000 / 32768.0;
    ASSERT_GT(Holding(before, kMusicPeriod, musicLevel), 100) << "the music before the restart";
    EXPECT_GT(Holding(after, kMusicPeriod, musicLevel), 441) << "the music a second long within 3 s";
    EXPECT_GT(Holding(after, kShotPeriod, shotLevel), 10) << "a shot within 3 s";
    EXPECT_EQ(refused.load(), 0) << "plays refused while the server was away";
}

}  // namespace
