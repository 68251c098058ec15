// The game's window on a Wayland desktop through SDL's Wayland driver: it has one size, 640x480,
// as on X11, and must say so to the compositor, or the compositor lets the user resize and
// maximise it. Read from the requests the program sends (libwayland's debug output).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/program/ProgramRun.h"
#include "tests/program/Settled.h"
#include "tests/support/WestonDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Limits {
    int minW = -1, minH = -1, maxW = -1, maxH = -1;
};

// The last size limits the program asked for, after its log's first `from` characters.
Limits LastLimits(const std::string& log, std::size_t from = 0)
{
    Limits limits;
    static const std::regex request(R"(xdg_toplevel@\d+\.set_(min|max)_size\((\d+), (\d+)\))");
    for (std::sregex_iterator it(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(),
                                 request),
         end;
         it != end; ++it) {
        int w = std::stoi((*it)[2]), h = std::stoi((*it)[3]);
        if ((*it)[1] == "min") {
            limits.minW = w;
            limits.minH = h;
        } else {
            limits.maxW = w;
            limits.maxH = h;
        }
    }
    return limits;
}

// What is wrong with the limits: the window must have exactly one size, larger than nothing.
std::string LimitFaults(const Limits& l)
{
    if (l.minW > 0 && l.minH > 0 && l.minW == l.maxW && l.minH == l.maxH) {
        return "";
    }
    std::ostringstream out;
    out << "last limits asked for: minimum " << l.minW << "x" << l.minH << ", maximum " << l.maxW << "x" << l.maxH
        << " (-1: never asked; 0: none)";
    return out.str();
}

void Press(ProgramRun& run, const char* key)
{
    run.X(std::string("xdotool key ") + key + " >/dev/null 2>&1");
}

struct FrameCase {
    const char* name;
    const char* allowLibdecor;  // SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaylandWindowSizeTest : public ::testing::TestWithParam<FrameCase> {};

// At the start, and back from full screen, the window asks for one size. The frame is drawn by
// the program (SDL's decoration library, as on GNOME) or by the compositor (as on KDE, where SDL
// draws none: asked for directly here, since weston offers no frame of its own).
TEST_P(WaylandWindowSizeTest, TheWindowHasOneSizeAtTheStartAndBackFromFullScreen)
{
    ASSERT_TRUE(WestonDisplay::Ensure());
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    setenv("WAYLAND_DISPLAY", WestonDisplay::Socket().c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", GetParam().allowLibdecor, 1);
    setenv("WAYLAND_DEBUG", "1", 1);
    // Mesa's EGL keeps its driver's memory to the end (see WaylandRunTest).
    if (const char* asan = getenv("ASAN_OPTIONS")) {
        setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
    }
    ProgramRun run;
    pid_t pid = run.StartWithout({});
    unsetenv("WAYLAND_DEBUG");
    ASSERT_GT(pid, 0);
    // Shown: the window has answered the compositor's first configure and drawn into a buffer.
    auto shown = [](const std::string& log) {
        std::size_t answered = log.find("ack_configure");
        return answered != std::string::npos && log.find("attach(wl_buffer", answered) != std::string::npos;
    };
    ASSERT_EQ(Settled([&] { return shown(run.Errors()) ? "" : "not shown yet"; }, std::chrono::seconds(30)), "");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(LimitFaults(LastLimits(run.Errors())), "") << "at the start";
    for (int press = 1; press <= 2; ++press) {
        std::size_t before = run.Errors().size();
        Press(run, "F5");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (press == 2) {
            EXPECT_EQ(Settled([&] { return LimitFaults(LastLimits(run.Errors(), before)); }), "")
                << "back from full screen";
        }
    }
    int status = -1;
    for (int attempt = 0; attempt < 20 && status == -1; ++attempt) {
        Press(run, "Escape");
        status = run.Wait(pid, 250);
    }
    EXPECT_EQ(status, 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, WaylandWindowSizeTest,
                         ::testing::Values(FrameCase{"DrawnBySdl", "1"}, FrameCase{"DrawnByTheCompositor", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
