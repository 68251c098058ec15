#pragma once
// The game's window as the X server and the window manager of DISPLAY have it, read with the X
// tools.
#include <ostream>
#include <string>

#include "tests/program/ScreenPicture.h"

struct GameWindow {
    std::string id;  // empty when no window is titled as the game's
    bool viewable = false;
    ScreenArea client;  // root coordinates
    bool fullScreenState = false;
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;  // _NET_FRAME_EXTENTS

    static GameWindow Look();
    // The client area with the frame the manager reports around it.
    ScreenArea Outer() const;
    // What is wrong with the window as a full-screen one on a screen of that size: not shown, not
    // marked full screen, not covering it. Empty when nothing is.
    std::string FullScreenStateFaults(int screenWidth, int screenHeight) const;
};

std::ostream& operator<<(std::ostream& out, const GameWindow& w);
