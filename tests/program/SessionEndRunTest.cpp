// The session around a running game ends: the terminal hangs up, or the X server goes away.
// The game ends its ordinary way (the screen mode of the moment written) and takes its records
// out of the shared folder; the records of runs that were killed do not pile up there.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/XvfbServer.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path SharedFolderOf()
{
    return fs::path(getenv("XDG_RUNTIME_DIR")) / ("win32-standin-" + std::to_string(getuid()));
}

// The records of processes in the shared folder (sockets and published windows).
std::vector<std::string> Records()
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SharedFolderOf(), error)) {
        std::string name = entry.path().filename().string();
        if (name.find(".sock") != std::string::npos || name.find(".win") != std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& n : names) {
        text += n + " ";
    }
    return text;
}

// The game's window on the given display covers the whole screen of the given width.
bool FullScreenOn(const std::string& display, int width)
{
    std::string geometry = ProgramRun::Output("DISPLAY=" + display +
                                              " xdotool search --onlyvisible --name '^Pellmoor$' "
                                              "getwindowgeometry %@ 2>/dev/null");
    return geometry.find("Geometry: " + std::to_string(width) + "x") != std::string::npos;
}

// Starts the game on that display, waits for its picture and switches it to full screen with F5.
pid_t StartAndSwitchToFullScreen(ProgramRun& run, const std::string& display, int width)
{
    pid_t pid = run.StartWithout({});
    if (pid <= 0 || !ProgramRun::WaitForGameWindow()) {
        return -1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int i = 0; i < 100 && !FullScreenOn(display, width); ++i) {
        if (i % 20 == 0) {
            // No window manager gives the window the focus on this display: the test does.
            run.X("DISPLAY=" + display +
                  " xdotool search --onlyvisible --name '^Pellmoor$' windowfocus --sync %1 key --window %1 F5 "
                  ">/dev/null 2>&1");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return FullScreenOn(display, width) ? pid : -1;
}

// A display of the test's own: it is stopped under the game.
class SessionEndRunTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;

    void SetUp() override
    {
        server = std::make_unique<XvfbServer>(kWidth, 600);
        ASSERT_TRUE(server->Ready());
        const char* old = getenv("DISPLAY");
        previousDisplay = old ? old : "";
        setenv("DISPLAY", server->Name().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    }

    std::unique_ptr<XvfbServer> server;
    std::string previousDisplay;
};

// The terminal the game was started from closes: the game ends as on a termination signal.
TEST_F(SessionEndRunTest, HangUpAfterF5WritesTheFullScreenModeAndLeavesNoRecords)
{
    ProgramRun run;
    pid_t pid = StartAndSwitchToFullScreen(run, server->Name(), kWidth);
    ASSERT_GT(pid, 0) << "the game did not go full screen";
    ASSERT_FALSE(Records().empty()) << "the game published no records";
    kill(pid, SIGHUP);
    EXPECT_EQ(run.Wait(pid, 20000), 1);
    EXPECT_EQ(ReadText(run.Folder() / "Pellmoor.ini"), "[MODE]\nSCREEN_MODE=1\nDEVICECHECK=0\nFOG=1\n");
    EXPECT_EQ(fs::file_size(run.Folder() / "sh.dat"), 816u);
    EXPECT_EQ(Joined(Records()), "");
}

// Started with hang-ups ignored (as nohup starts it), the game plays on after one.
TEST_F(SessionEndRunTest, AHangUpIgnoredFromTheStartIsLeftIgnored)
{
    ProgramRun run;
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);
    pid_t pid = run.Start();
    sigaction(SIGHUP, &previous, nullptr);
    ASSERT_GT(pid, 0);
    ASSERT_NE(ProgramRun::WaitForGameWindow(), nullptr);
    ASSERT_TRUE(ProgramRun::WaitForFirstPicture());
    kill(pid, SIGHUP);
    EXPECT_EQ(run.Wait(pid, 2000), -1) << "the game ended";
    kill(pid, SIGTERM);
    EXPECT_EQ(run.Wait(pid, 20000), 1);
}

// The X server goes away under the game (the user logged out): the game ends its ordinary way
// without a display.
TEST_F(SessionEndRunTest, LostDisplayAfterF5WritesTheFullScreenModeAndLeavesNoRecords)
{
    ProgramRun run;
    pid_t pid = StartAndSwitchToFullScreen(run, server->Name(), kWidth);
    ASSERT_GT(pid, 0) << "the game did not go full screen";
    ASSERT_FALSE(Records().empty()) << "the game published no records";
    server.reset();
    EXPECT_EQ(run.Wait(pid, 20000), 1) << run.Errors();
    EXPECT_EQ(ReadText(run.Folder() / "Pellmoor.ini"), "[MODE]\nSCREEN_MODE=1\nDEVICECHECK=0\nFOG=1\n");
    EXPECT_EQ(fs::file_size(run.Folder() / "sh.dat"), 816u);
    EXPECT_EQ(Joined(Records()), "");
}

// A run that was killed leaves its records; the next start clears them, and keeps those of a
// copy that still runs.
TEST_F(SessionEndRunTest, RecordsOfKilledRunsAreGoneAfterTheNextStart)
{
    ProgramRun run;
    pid_t killed = run.StartWithout({});
    ASSERT_GT(killed, 0);
    ASSERT_NE(ProgramRun::WaitForGameWindow(), nullptr) << run.Errors();
    kill(killed, SIGKILL);
    ASSERT_EQ(run.Wait(killed, 10000), 128 + SIGKILL);
    std::vector<std::string> left = Records();
    ASSERT_EQ(left.size(), 2u) << Joined(left);

    // Records under the pid of a process that runs but is no game (the pid was taken again):
    // a socket nobody reads and a window record.
    const std::string reused = std::to_string(getpid());
    {
        ASSERT_TRUE(MakeSocketAt((SharedFolderOf() / (reused + ".sock")).string()));
        std::ofstream(SharedFolderOf() / (reused + "-1.win")) << "iconic 0\nprop 1 KARNTAMOWINDOW\n";
    }
    ASSERT_EQ(Records().size(), 4u) << Joined(Records());

    // The game itself clears them: this process does not look into the folder meanwhile.
    pid_t next = run.Start();
    ASSERT_GT(next, 0);
    const std::string own = std::to_string(next);
    const std::string expected = own + "-1.win " + own + ".sock ";
    std::vector<std::string> now;
    for (int i = 0; i < 200 && Joined(now) != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        now = Records();
        std::sort(now.begin(), now.end());
    }
    EXPECT_EQ(Joined(now), expected);
    kill(next, SIGTERM);
    EXPECT_EQ(run.Wait(next, 20000), 1);
    EXPECT_EQ(Joined(Records()), "");
}

}  // namespace
