// The game with its sound through a sound server that does not answer: a stopped PulseAudio of
// the test's own, which accepts connections and says nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/program/ProgramRun.h"
#include "tests/support/SoundServer.h"

namespace {

// Escape pressed on the game's window until the game ends or the time is up; its exit status,
// or -1.
int EscapeWithin(ProgramRun& run, pid_t pid, std::chrono::milliseconds time)
{
    auto end = std::chrono::steady_clock::now() + time;
    int status = -1;
    while (status == -1 && std::chrono::steady_clock::now() < end) {
        run.X("xdotool search --onlyvisible --name '^Pellmoor$' key --window %1 Escape >/dev/null 2>&1");
        status = run.Wait(pid, 200);
    }
    run.X("xdotool keyup Escape >/dev/null 2>&1");
    return status;
}

// Started while the server is stopped, the game comes up without sound at once and Escape ends
// it the ordinary way; a game running when the server answers again takes the sound up.
TEST(SoundServerRunTest, AServerThatDoesNotAnswerHoldsNeitherTheStartNorTheEndAndIsTakenUpWhenItAnswers)
{
    SoundServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    unsetenv("SDL_AUDIODRIVER");  // as on a desktop: the sound goes to the server
    ProgramRun run;               // made after the server: the game's runtime folder is its own
    server.Signal(SIGSTOP);
    struct Resume {
        SoundServer& server;
        ~Resume() { server.Signal(SIGCONT); }
    } resume{server};

    pid_t first = run.Start();
    ASSERT_GT(first, 0);
    ASSERT_NE(ProgramRun::WaitForGameWindow(), nullptr);
    EXPECT_EQ(EscapeWithin(run, first, std::chrono::seconds(5)), 1)
        << "Escape ended the game within five seconds of its window showing";
    EXPECT_TRUE(std::filesystem::exists(run.Folder() / "Pellmoor.ini"));

    pid_t second = run.Start();
    ASSERT_GT(second, 0);
    ASSERT_TRUE(ProgramRun::WaitForFirstPicture());
    server.Signal(SIGCONT);
    ASSERT_TRUE(server.HoldShortLatency() && server.StartRecording()) << server.Error();
    // The title's music, once the game's stream plays in the server.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    std::vector<std::int16_t> recording = server.StopRecording();
    int peak = 0;
    for (std::int16_t s : recording) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 300) << "the game's sound through the server that answers again";
    EXPECT_NE(server.Query({"list", "sink-inputs"}).find("Pellmoor"), std::string::npos);
    EXPECT_EQ(run.QuitWithEscape(second), 1);
}

}  // namespace
