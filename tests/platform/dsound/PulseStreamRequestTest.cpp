// What the mixer's stream asks of a sound server: a deep queue, and a latency of the server's own
// side that is short on PulseAudio and does not hold PipeWire's graph below its usual cycle. Checked in the numbers, and in
// what a private PulseAudio and a private PipeWire make of the stream the output opens.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/dsound/DSound.h"
#include "platform/dsound/PulseOutput.h"
#include "platform/dsound/PulseStreamRequest.h"
#include "platform/win32/Win32.h"
#include "tests/support/PipeWireServer.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TestWindow.h"

namespace {

constexpr const char* kStream = "Pellmoor";
// PipeWire's usual graph cycle: 1024 frames at 48 kHz. A stream that asks for less makes the
// whole graph run faster (down to 256 frames).
constexpr double kGraphCycleMs = 1024 * 1000.0 / 48000;

double Ms(std::uint32_t bytes, const pa_sample_spec& spec)
{
    return static_cast<double>(pa_bytes_to_usec(bytes, &spec)) / PA_USEC_PER_MSEC;
}

// The latency the server gives its own side for these attributes (PulseAudio's rule, which
// PipeWire's PulseAudio service follows).
double ServerSideMs(const PulseStreamRequest& r, const pa_sample_spec& spec)
{
    return (Ms(r.attr.tlength, spec) - 2 * Ms(r.attr.minreq, spec)) / 2;
}

TEST(PulseStreamRequestTest, DeepQueueAndAServerSideThatSuitsTheServer)
{
    for (PulseServerKind kind : {PulseServerKind::PulseAudio, PulseServerKind::PipeWire}) {
        for (std::uint32_t rate : {22050u, 44100u, 48000u, 96000u}) {
            for (pa_sample_format_t format : {PA_SAMPLE_FLOAT32NE, PA_SAMPLE_S16NE}) {
                pa_sample_spec spec{format, rate, 2};
                SCOPED_TRACE(testing::Message() << (kind == PulseServerKind::PipeWire ? "PipeWire, " : "PulseAudio, ")
                                                << rate << " Hz, format " << format);
                PulseStreamRequest r = PlaybackStreamRequest(spec, PulseOutput::kQueueMs, kind);
                EXPECT_TRUE(r.flags & PA_STREAM_ADJUST_LATENCY) << "the server splits the queue, as the rule assumes";
                EXPECT_NEAR(Ms(r.attr.tlength, spec), PulseOutput::kQueueMs, 0.1);
                EXPECT_EQ(r.attr.maxlength, static_cast<std::uint32_t>(-1));
                EXPECT_EQ(r.attr.prebuf, static_cast<std::uint32_t>(-1));
                EXPECT_EQ(r.attr.tlength % pa_frame_size(&spec), 0u);
                EXPECT_EQ(r.attr.minreq % pa_frame_size(&spec), 0u);
                double server = ServerSideMs(r, spec);
                if (kind == PulseServerKind::PipeWire) {
                    // Long enough for PipeWire's usual cycle of 1024 frames, whichever of the
                    // usual rates its graph runs at.
                    EXPECT_GE(server * 48000 / 1000, 1024.0);
                    EXPECT_GE(server * 44100 / 1000, 1024.0);
                    // Short enough that a new sound, placed just behind it, is still heard soon.
                    EXPECT_LE(server, 2 * kGraphCycleMs);
                } else {
                    // Only the game's sink runs at it: a new sound waits no longer than it must.
                    EXPECT_GT(server, 0.0);
                    EXPECT_LE(server, 6.0);
                }
                // When the server asks for more, the queue still holds at least half of itself:
                // a stall of the game shorter than that is not heard.
                double queue = Ms(r.attr.tlength, spec) - server;
                EXPECT_GE(queue - Ms(r.attr.minreq, spec), PulseOutput::kQueueMs / 2.0 - 0.1);
            }
        }
    }
}

TEST(PulseStreamRequestTest, TheServerIsKnownByTheNameItGives)
{
    EXPECT_EQ(PulseServerKindOf("PulseAudio (on PipeWire 0.3.65)"), PulseServerKind::PipeWire);
    EXPECT_EQ(PulseServerKindOf("pulseaudio"), PulseServerKind::PulseAudio);
    EXPECT_EQ(PulseServerKindOf(""), PulseServerKind::PulseAudio);
    EXPECT_EQ(PulseServerKindOf(nullptr), PulseServerKind::PulseAudio);
}

// Plays a looping silent buffer through SDL's PulseAudio path, which the mixer takes over, until
// `check` holds or five seconds pass.
template <class Check>
bool PlayUntil(Check check)
{
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("SDL_AUDIO_DEVICE_STREAM_NAME", kStream, 1);
    HWND window = TestWindow();
    IDirectSound* sound = nullptr;
    if (!window || DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) {
        return false;
    }
    sound->SetCooperativeLevel(window, DSSCL_NORMAL);
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 8820;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    bool held = false;
    if (sound->CreateSoundBuffer(&desc, &buffer, nullptr) == DS_OK && buffer->Play(0, 0, DSBPLAY_LOOPING) == DS_OK) {
        for (int i = 0; i < 100 && !held; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            held = check();
        }
        buffer->Release();
    }
    sound->Release();
    return held;
}

TEST(PulseStreamRequestTest, PulseAudioGivesTheSinkTheLatencyOfTheRequest)
{
    SoundServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string key = "Requested latency=";
    PlayUntil([&] { return !server.LastLogLine(key).empty(); });
    std::string line = server.LastLogLine(key);
    ASSERT_FALSE(line.empty()) << "the server logged no stream's latency";
    double requested = std::atof(line.c_str() + line.find(key) + key.size());
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 2};
    EXPECT_NEAR(requested, ServerSideMs(PlaybackStreamRequest(spec, PulseOutput::kQueueMs, PulseServerKind::PulseAudio), spec),
                0.5)
        << line;
}

TEST(PulseStreamRequestTest, PipeWireRunsItsGraphNoFasterThanItsUsualCycleForTheGame)
{
    PipeWireServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    std::string latency;
    PlayUntil([&] { return !(latency = server.StreamProperty(kStream, "node.latency")).empty(); });
    ASSERT_FALSE(latency.empty()) << "the game's stream is not listed:\n" << server.Query({"list", "sink-inputs"});
    // "frames/rate"
    double frames = std::atof(latency.c_str());
    double rate = std::atof(latency.c_str() + latency.find('/') + 1);
    ASSERT_GT(rate, 0) << latency;
    EXPECT_GE(frames * 1000 / rate, kGraphCycleMs) << "node.latency " << latency;
}

}  // namespace
