// The game's error box on a Wayland desktop (weston), the game through SDL's Wayland driver,
// where the box cannot be made the game's own window: in a window and in full screen the box is
// seen whole above the game and takes the keyboard, and closing it ends the game normally.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/program/ProgramRun.h"
#include "tests/program/ScreenPicture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/ScreenPng.h"
#include "tests/support/WestonDisplay.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kMessage = "ファイルのロードに失敗しました。もう一度立ち上げれば成功するかも。 : img/shot.bmp";

// The plain background of a GTK window: the box's body.
constexpr std::uint32_t kBoxBody = 0xFFF6F5F4u;

ScreenArea BoxOn(const ScreenCapture& screen)
{
    return ScreenPicture::Bounds(screen, ScreenArea{0, 0, screen.width, screen.height},
                                 [&](int x, int y) { return screen.At(x, y) == kBoxBody; });
}

// Pixels of the game's picture (its black background) inside the area.
int BlackIn(const ScreenCapture& screen, const ScreenArea& a)
{
    int black = 0;
    for (int y = a.y; y < a.y + a.h; ++y) {
        for (int x = a.x; x < a.x + a.w; ++x) {
            black += (screen.At(x, y) & 0xFFFFFFu) == 0;
        }
    }
    return black;
}

// The box as the screen shows it once it has stayed the same for a moment; empty when none
// shows within the time.
ScreenArea SettledBox(ScreenCapture* screen, std::chrono::seconds time)
{
    ScreenArea last;
    for (auto end = Clock::now() + time; Clock::now() < end;) {
        *screen = ScreenCapture::Take();
        ScreenArea box = BoxOn(*screen);
        if (box.w > 0 && box == last) {
            return box;
        }
        last = box;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return ScreenArea{};
}

void Press(const char* key)
{
    std::system((std::string("xdotool key ") + key + " >/dev/null 2>&1").c_str());
}

class WaylandErrorBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WestonDisplay::Ensure());
        setenv("WAYLAND_DISPLAY", WestonDisplay::Socket().c_str(), 1);
        // EGL's driver memory is kept to the end on Wayland (see WaylandRunTest).
        if (const char* asan = getenv("ASAN_OPTIONS")) {
            setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
        }
    }
};

TEST_F(WaylandErrorBoxTest, TheBoxIsSeenWholeAboveTheGameTakesTheKeysAndClosingItEndsTheGame)
{
    // The box alone on the desktop first: how big it is when nothing covers it.
    ScreenArea alone;
    {
        ChildProcess box;
        ASSERT_TRUE(box.Start({std::string(PROGRAM_DIR) + "/MessageBox", "エラー", kMessage},
                              ChildProcess::Environment({}, {"DISPLAY"}), ""));
        ScreenCapture screen;
        alone = SettledBox(&screen, std::chrono::seconds(20));
        ASSERT_GT(alone.w, 0) << "the box alone shows";
        Press("Return");
        EXPECT_EQ(box.Wait(), 0) << "Return closes the box alone";
    }
    struct Mode {
        const char* what;
        int screenMode;
        const char* key;
    } modes[] = {{"in a window", 0, "Return"}, {"full screen", 1, "Escape"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        ProgramRun run;
        fs::remove(run.Folder() / "img" / "shot.bmp");
        std::ofstream(run.Folder() / "Pellmoor.ini")
            << "[MODE]\nSCREEN_MODE=" << m.screenMode << "\nDEVICECHECK=0\nFOG=1\n";
        pid_t game = run.Start();
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_GT(game, 0);

        // Shown once the game's window is up, so read after the game has had time to come.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ScreenCapture screen;
        ScreenArea box = SettledBox(&screen, std::chrono::seconds(30));
        SaveScreenPng(screen, std::string(TEST_OUTPUT_DIR) + "/wayland-error-box-" + std::to_string(m.screenMode) + ".png");
        EXPECT_EQ(box.w, alone.w) << "the box, " << box << ", is seen whole (alone " << alone << ")";
        EXPECT_EQ(box.h, alone.h) << "the box, " << box << ", is seen whole (alone " << alone << ")";
        EXPECT_EQ(BlackIn(screen, box), 0) << "nothing of the game's picture lies over the box, " << box;
        EXPECT_GT(BlackIn(screen, ScreenArea{0, 0, screen.width, screen.height}), 640 * 200) << "the game shows";

        // The key goes to the box, which closes; the game then ends as after any report.
        Press(m.key);
        EXPECT_EQ(run.Wait(game, 20000), 1) << m.key << " closes the box and the game ends";
        EXPECT_TRUE(fs::exists(run.Folder() / "sh.dat"));
        EXPECT_TRUE(fs::exists(run.Folder() / "Pellmoor.ini"));
        Press("Escape");  // into nothing, should a box have stayed
    }
}

}  // namespace
