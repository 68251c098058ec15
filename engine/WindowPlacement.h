#pragma once
// The main window's size and place by what it shows: its client area, and the monitor it is on.
// The application frame sizes the window with it at start, the graphics engine on the way back
// from full screen.
#include "platform/win32/Win32.h"

class WindowPlacement {
public:
    // Sizes a framed window, where it is, so that its client area is width x height however
    // large the window manager's frame.
    static void FitClientArea(HWND window, int width, int height);
    // Moves the window, at its size, by the least that puts it wholly inside the work area of
    // its monitor: a window that lies there already stays where it is (the screen may have
    // become smaller meanwhile). One larger than the work area goes to its top-left corner.
    static void KeepOnMonitor(HWND window);
};
