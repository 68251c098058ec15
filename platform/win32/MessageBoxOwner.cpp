#include "platform/win32/MessageBoxOwner.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/win32/Win32Sdl.h"
#include "platform/win32/WindowRecord.h"

namespace {

bool Has(HWND window, Uint32 flag)
{
    SDL_Window* sdl = Win32GetSdlWindow(window);
    return sdl && (SDL_GetWindowFlags(sdl) & flag) != 0;
}

bool FullScreen(HWND window)
{
    return Has(window, SDL_WINDOW_FULLSCREEN);
}

// Asks until it holds or about the given time has passed.
template <typename Holds>
void WaitFor(Holds holds, int ms)
{
    for (int waited = 0; waited < ms && !holds(); waited += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

void MessageBoxOwner::StepAside(HWND owner)
{
    if (!win32::Local(owner)) {
        return;
    }
    if (win32::OnVideoThread()) {
        // The window's events are read by this very thread, which now waits for the box: there
        // is nothing to wait for, and the change is made here.
        if (FullScreen(owner)) {
            Win32LeaveDesktopFullScreen(owner);
        }
        return;
    }
    // A box shown before the window is would lie under it once it comes. The keyboard comes to
    // a window the compositor has put on the screen.
    WaitFor([owner] { return !IsWindow(owner) || Has(owner, SDL_WINDOW_INPUT_FOCUS) || IsIconic(owner); }, 3000);
    if (!IsWindow(owner) || !FullScreen(owner)) {
        return;
    }
    // The window's own thread leaves full screen when it next reads its messages, as it does
    // for a request of another program.
    if (win32::SendRemoteRequest(getpid(), owner->id, "leave-full-screen")) {
        WaitFor([owner] { return !IsWindow(owner) || !FullScreen(owner); }, 3000);
    }
}
