#pragma once
// The window a message box belongs to, made ready for a box of another program to be seen above
// it where the box cannot be made its own (Wayland): the compositor shows a new window above the
// windows it shows then, and below a full-screen one.
#include "platform/win32/Win32Types.h"

class MessageBoxOwner {
public:
    // Waits a bounded while until the compositor shows the window (the keyboard focus comes to
    // a window once it is on the screen), so that the box comes after it, and takes
    // it out of full screen (through the window's own thread when called on another). Returns
    // at once for a window that is not (or no longer) there.
    static void StepAside(HWND owner);
};
