// The way back from full screen on the desktops players run: mutter, kwin, xfwm4 and openbox, each
// on the test's own X server with a 1920x1080 screen. Back in a window the game must have a frame
// and no full-screen state, whatever rules the manager has for windows that cover a screen, and
// the window must lie on the screen even when the screen has shrunk meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/program/DesktopScreen.h"
#include "tests/program/GameWindow.h"
#include "tests/program/ProgramRun.h"
#include "tests/program/Settled.h"
#include "tests/program/ScreenPicture.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/ScreenPng.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the game's window itself holds. A compositing manager (mutter, kwin) shows the screen
// through its own drawing, which may lag behind or stop on a virtual X server: the window's own
// contents are what the game drew.
ScreenCapture WindowContents(const GameWindow& w)
{
    return ScreenCapture::OfWindow(std::strtoul(w.id.c_str(), nullptr, 10));
}

// What is wrong with full screen: empty when nothing is.
std::string FullScreenFaults(const GameWindow& w)
{
    ScreenCapture screen = ScreenCapture::Take();
    std::string faults = w.FullScreenStateFaults(screen.width, screen.height);
    if (faults.find("client area") != std::string::npos) {
        return faults;  // the window's contents say nothing then
    }
    return faults + ScreenPicture::LetterboxFaults(WindowContents(w));
}

// What is wrong with the game in a window: it must be shown with a title bar, not marked full
// screen, its 640x480 client area wholly on the screen and filled by the picture.
std::string WindowFaults(const GameWindow& w)
{
    std::ostringstream out;
    ScreenCapture screen = ScreenCapture::Take();
    if (!w.viewable) {
        out << "window not shown; ";
    }
    if (w.fullScreenState) {
        out << "_NET_WM_STATE_FULLSCREEN still set; ";
    }
    if (w.frameTop <= 0) {
        out << "no title bar (frame extents " << w.frameLeft << ", " << w.frameRight << ", " << w.frameTop << ", "
            << w.frameBottom << "); ";
    }
    if (w.client.w != 640 || w.client.h != 480) {
        out << "client area " << w.client << ", not 640x480; ";
    }
    ScreenArea outer = w.Outer();
    if (outer.x < 0 || outer.y < 0 || outer.x + outer.w > screen.width || outer.y + outer.h > screen.height) {
        out << "window " << outer << " not wholly on the " << screen.width << "x" << screen.height << " screen; ";
    }
    ScreenCapture contents = WindowContents(w);
    ScreenArea inside{0, 0, contents.width, contents.height};
    if (contents.width != w.client.w || contents.height != w.client.h ||
        !(ScreenPicture::PictureIn(contents, inside) == inside)) {
        out << "picture " << ScreenPicture::PictureIn(contents, inside) << " inside the client area (" << contents.width
            << "x" << contents.height << " read); ";
    }
    return out.str();
}

// Settled on the game's window as it is each time it looks; the faults found come with the
// window as it was then.
template <typename Faults>
std::string SettledWindow(Faults faults, std::chrono::seconds time = std::chrono::seconds(10))
{
    return ::Settled(
        [&]() -> std::string {
            GameWindow w = GameWindow::Look();
            std::string found = faults(w);
            if (found.empty()) {
                return found;
            }
            std::ostringstream seen;
            seen << found << "(" << w << ")";
            return seen.str();
        },
        time);
}

void WriteSettings(const fs::path& folder, int screenMode)
{
    std::ofstream(folder / "Pellmoor.ini") << "[MODE]\nSCREEN_MODE=" << screenMode << "\nDEVICECHECK=0\nFOG=1\n";
}

struct Desktop {
    const char* name;
    std::vector<std::string> manager;
};

void PrintTo(const Desktop& d, std::ostream* out)
{
    *out << d.name;
}

class FullScreenWayBackTest : public ::testing::TestWithParam<Desktop> {
protected:
    // The program's folder first: its display is then the desktop's whatever the process had.
    void SetUp() override
    {
        run_ = std::make_unique<ProgramRun>();
        desktop_ = std::make_unique<DesktopScreen>(1920, 1080, GetParam().manager);
        ASSERT_TRUE(desktop_->Ready()) << "the window manager did not start";
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            EXPECT_EQ(run_->QuitWithEscape(pid_), 1);
        }
        desktop_.reset();
        run_.reset();
    }

    void StartGame(int screenMode)
    {
        WriteSettings(run_->Folder(), screenMode);
        pid_ = run_->Start();
        ASSERT_GT(pid_, 0);
        // Looked for on the display: the window registry is the first program run's in this process.
        ASSERT_EQ(SettledWindow([](const GameWindow& w) { return w.viewable ? "" : "no window shown; "; },
                          std::chrono::seconds(20)),
                  "");
    }

    void PressF5() { ASSERT_EQ(run_->X("xdotool key --window " + GameWindow::Look().id + " F5"), 0); }

    // What the screen shows, for a person to look at.
    void SaveScreen(const std::string& what)
    {
        SaveScreenPng(ScreenCapture::Take(),
                      std::string(TEST_OUTPUT_DIR) + "/way-back-" + GetParam().name + "-" + what + ".png");
    }

    std::unique_ptr<ProgramRun> run_;
    std::unique_ptr<DesktopScreen> desktop_;
    pid_t pid_ = -1;
};

// From a full-screen start F5 gives a framed window with a 640x480 client area and no full-screen
// state (a manager that takes a frameless window covering a screen for a full-screen one must
// never see such a window on the way back), and three round trips change nothing.
TEST_P(FullScreenWayBackTest, FromAFullScreenStartF5GivesAFramedWindowAndRoundTripsChangeNothing)
{
    StartGame(1);
    // The title's picture, after the loading screen, which takes a while in a sanitizer build.
    ASSERT_EQ(SettledWindow(FullScreenFaults, std::chrono::seconds(30)), "") << "at the start";
    PressF5();
    ASSERT_EQ(SettledWindow(WindowFaults), "") << "after the first F5";
    SaveScreen("window");
    const GameWindow first = GameWindow::Look();
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(::testing::Message() << "round trip " << trip);
        PressF5();
        EXPECT_EQ(SettledWindow(FullScreenFaults), "");
        PressF5();
        EXPECT_EQ(SettledWindow([&](const GameWindow& w) {
                      std::string faults = WindowFaults(w);
                      if (faults.empty() && !(w.client == first.client)) {
                          std::ostringstream out;
                          out << "client area " << w.client << ", was " << first.client << " after the first F5; ";
                          faults = out.str();
                      }
                      return faults;
                  }),
                  "");
    }
}

// The screen shrinks under the full-screen game (a projector, a docked laptop): back in a window
// the game lies wholly on the screen, at its old place where it still fits there.
TEST_P(FullScreenWayBackTest, AfterTheScreenShrankTheWindowComesBackOntoIt)
{
    StartGame(0);
    ASSERT_EQ(SettledWindow(WindowFaults, std::chrono::seconds(30)), "") << "at the start";
    const std::string id = GameWindow::Look().id;
    struct Case {
        int x, y;       // where the client area is put on the 1920x1080 screen
        bool fits;      // whether the window still fits there on an 800x600 one
    };
    const Case cases[] = {{1000, 500, false}, {60, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window at " << c.x << ", " << c.y);
        ASSERT_TRUE(desktop_->Resize(1920, 1080));
        run_->X("xdotool windowmove " + id + " " + std::to_string(c.x) + " " + std::to_string(c.y));
        ASSERT_EQ(SettledWindow([&](const GameWindow& w) {
                      return WindowFaults(w) + (w.client.x == c.x || w.Outer().x == c.x ? "" : "not moved yet; ");
                  }),
                  "");
        const GameWindow before = GameWindow::Look();
        PressF5();
        ASSERT_EQ(SettledWindow(FullScreenFaults), "");
        ASSERT_TRUE(desktop_->Resize(800, 600)) << "the test's X server cannot change its screen's size";
        ASSERT_EQ(SettledWindow(FullScreenFaults), "") << "on the 800x600 screen";
        PressF5();
        EXPECT_EQ(SettledWindow([&](const GameWindow& w) {
                      std::string faults = WindowFaults(w);
                      if (faults.empty() && c.fits && !(w.client == before.client)) {
                          std::ostringstream out;
                          out << "client area " << w.client << ", was " << before.client << " where it fits; ";
                          faults = out.str();
                      }
                      return faults;
                  }),
                  "");
        if (c.fits) {
            continue;
        }
        SaveScreen("shrunk");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FullScreenWayBackTest,
    ::testing::Values(Desktop{"Mutter", {"mutter", "--x11", "--replace", "--sm-disable"}},
                      Desktop{"KWin", {"kwin_x11", "--replace"}},
                      Desktop{"Xfwm4", {"xfwm4", "--replace", "--compositor=off"}},
                      Desktop{"Openbox", {"openbox", "--sm-disable"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
