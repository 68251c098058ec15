#include "platform/win32/SessionEnd.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <atomic>

#include "platform/win32/WaitSignal.h"

namespace win32 {

namespace {

volatile sig_atomic_t g_hungUp = 0;
std::atomic<bool> g_displayLost{false};
std::atomic<bool> g_endPending{false};

void OnHangUp(int)
{
    g_hungUp = 1;  // only a flag here: the window thread turns it into a close when it next looks
}

// Xlib's default handler, and its default after a handler of ours returns, end the process at
// once: nothing that the program saves on the way out would be written. Returning from the exit
// handler instead leaves the connection marked as broken, so that every later call on it does
// nothing, and the program can go its ordinary way out.
void KeepRunning(Display*, void*) {}

int OnConnectionLost(Display*)
{
    if (!g_displayLost.exchange(true)) {
        g_endPending = true;
    }
    WaitSignal().notify_all();
    return 0;
}

}  // namespace

void WatchSessionEnd()
{
    // A hang-up the user chose to ignore (nohup) stays ignored.
    struct sigaction previous{};
    if (sigaction(SIGHUP, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
        struct sigaction action{};
        action.sa_handler = OnHangUp;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGHUP, &action, nullptr);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(OnConnectionLost);
    }
}

void KeepRunningWhenLost(void* display)
{
    if (display) {
        XSetIOErrorExitHandler(static_cast<Display*>(display), KeepRunning, nullptr);
    }
}

bool SessionEndPending()
{
    return g_hungUp || g_endPending;
}

bool TakeSessionEnd()
{
    bool hungUp = g_hungUp != 0;
    g_hungUp = 0;
    bool lost = g_endPending.exchange(false);
    return hungUp || lost;
}

bool DisplayLost()
{
    return g_displayLost;
}

}  // namespace win32
