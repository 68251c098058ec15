#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/win32/MessageBoxOwner.h"
#include "platform/win32/MessageBoxProgram.h"
#include "platform/win32/Win32Kernel.h"
#include "platform/win32/Win32Sdl.h"
#include "platform/win32/Win32TestHooks.h"
#include "platform/win32/Win32Window.h"

namespace {

std::mutex g_hookMutex;
MessageBoxHook g_hook;

// The display system of a local window's SDL window (SDL_SYSWM_UNKNOWN for none), and its X
// window on X11.
SDL_SYSWM_TYPE OwnerSystem(HWND owner, unsigned long* xWindow)
{
    *xWindow = 0;
    SDL_Window* window = Win32GetSdlWindow(owner);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) {
        return SDL_SYSWM_UNKNOWN;
    }
    if (info.subsystem == SDL_SYSWM_X11) {
        *xWindow = static_cast<unsigned long>(info.info.x11.window);
    }
    return info.subsystem;
}

// Whether the environment names a display that a box could be shown on.
bool DisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Win32SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    MessageBoxHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    std::string t = text ? text : "";
    std::string c = caption ? caption : "";
    if (hook) {
        return hook(owner, t, c, type);
    }
    // The box blocks the calling thread until it is closed, as the platform's does. First the
    // box program beside the game, which draws the Japanese texts in a Japanese font and wraps
    // them to the screen; where it shows none, standard error and, on a display, SDL's own box.
    DWORD lastError = GetLastError();
    unsigned long xOwner = 0;
    if (OwnerSystem(owner, &xOwner) == SDL_SYSWM_WAYLAND) {
        // On X11 the box is made the owner's own and stays above it; on Wayland one program's
        // window cannot be made another's, and the compositor shows a new window above the
        // windows it has then, below a full-screen one.
        MessageBoxOwner::StepAside(owner);
    }
    // When the owner goes (the game quits meanwhile), its box goes with it, as owned windows do.
    bool shown = MessageBoxProgram::BesideModule().Show(c, t, xOwner, [owner] { return owner && !IsWindow(owner); });
    SetLastError(lastError);
    if (shown) {
        return IDOK;
    }
    // Standard error first: SDL's box may hand the message to a helper program (zenity) that
    // reports success also when it found no display to show it on.
    std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    std::fflush(stderr);
    if (!DisplayNamed()) {
        return IDOK;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (type & MB_ICONERROR) {
        flags = SDL_MESSAGEBOX_ERROR;
    } else if ((type & MB_ICONWARNING) == MB_ICONWARNING) {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), Win32GetSdlWindow(owner));
    return IDOK;
}
