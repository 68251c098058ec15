// The main window's size and place on its monitor (SDL's dummy video driver: one display, no
// window manager, so the outer rectangle is the client area).
#include <gtest/gtest.h>

#include "engine/WindowPlacement.h"
#include "platform/win32/Win32.h"

namespace {

// Hands every message to the default handling, so the window has no behaviour of its own that
// could move or resize it.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Each test gets a fresh captioned window and the work area of the monitor nearest it; the tests
// place the window, then check where the placement code left it.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "PlacedWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "PlacedWindow", "placed", WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info));
        // Expected positions are measured against the work area, not the whole monitor rectangle.
        work = info.rcWork;
        // A zero-width work area would make every expected position below meaningless, so the test
        // stops here.
        ASSERT_GT(work.right - work.left, 0);
    }
    void TearDown() override { DestroyWindow(window); }

    // Moves and resizes the window as asked, lets KeepOnMonitor correct it, and returns the outer
    // rectangle it ended with.
    RECT Place(int x, int y, int width, int height)
    {
        SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        WindowPlacement::KeepOnMonitor(window);
        RECT outer{};
        GetWindowRect(window, &outer);
        return outer;
    }

    HWND window = nullptr;
    RECT work{};
};

TEST_F(WindowPlacementTest, AWindowIsMovedByTheLeastThatPutsItWhollyOnItsMonitor)
{
    // Example: asked for left = work.right - 100, a 320-wide window overhangs by 220, so it must
    // end at work.right - 320.
    const int w = 320, h = 240;
    struct Case {
        const char* what;
        int x, y;          // the place asked for
        int wantX, wantY;  // where it must be after
    } cases[] = {
        {"lying on the monitor: stays", work.left + 10, work.top + 20, work.left + 10, work.top + 20},
        {"over the right and bottom edges", work.right - 100, work.bottom - 50, work.right - w, work.bottom - h},
        {"over the left and top edges", work.left - 100, work.top - 50, work.left, work.top},
        {"over the right edge only", work.right - 10, work.top + 30, work.right - w, work.top + 30},
        {"wholly off the monitor", work.right + 500, work.bottom + 500, work.right - w, work.bottom - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT outer = Place(c.x, c.y, w, h);
        EXPECT_EQ(outer.left, c.wantX);
        EXPECT_EQ(outer.top, c.wantY);
        EXPECT_EQ(outer.right - outer.left, w) << "the size stays";
        EXPECT_EQ(outer.bottom - outer.top, h);
    }
}

TEST_F(WindowPlacementTest, AWindowLargerThanTheMonitorKeepsItsTopLeftCornerOnIt)
{
    // Wider and taller than the work area, so no position fits it wholly; the top-left corner is
    // pinned to the work area's.
    int w = work.right - work.left + 200, h = work.bottom - work.top + 100;
    RECT outer = Place(work.left + 50, work.top + 40, w, h);
    EXPECT_EQ(outer.left, work.left);
    EXPECT_EQ(outer.top, work.top);
}

TEST_F(WindowPlacementTest, TheClientAreaIsSizedWhereTheWindowIs)
{
    // Starts at a size other than the one asked for, so the check below shows that FitClientArea
    // resized the window.
    SetWindowPos(window, nullptr, work.left + 30, work.top + 40, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    WindowPlacement::FitClientArea(window, 640, 480);
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(outer.left, work.left + 30);
    EXPECT_EQ(outer.top, work.top + 40);
}

}  // namespace
