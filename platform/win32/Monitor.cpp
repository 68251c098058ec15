// Monitors are the displays SDL reports; a handle is the display's index plus one.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/WindowRecord.h"

namespace {

// Offset by one so display 0 is not the null handle, which MONITOR_DEFAULTTONULL returns for no
// display.
HMONITOR Handle(int display)
{
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(display) + 1);
}

// A null handle gives -1, which GetMonitorInfoA rejects.
int Index(HMONITOR monitor)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(monitor)) - 1;
}

// SDL's size becomes an exclusive right and bottom edge: {10,20,100,50} gives {10,20,110,70}.
RECT Rect(const SDL_Rect& r)
{
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    if (!win32::Local(window) || !window->sdl) {
        // A window without a local SDL window falls back to display 0 unless null was asked for.
        return flags == MONITOR_DEFAULTTONULL ? nullptr : Handle(0);
    }
    SDL_Rect client{};
    SDL_GetWindowPosition(window->sdl, &client.x, &client.y);
    SDL_GetWindowSize(window->sdl, &client.w, &client.h);
    // The display the window shares the most of itself with.
    int best = -1, bestArea = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, common;
        // Strictly larger overlap wins, so on a tie the lower display index stays chosen.
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&bounds, &client, &common) &&
            common.w * common.h > bestArea) {
            best = i;
            bestArea = common.w * common.h;
        }
    }
    if (best >= 0) {
        return Handle(best);
    }
    if (flags == MONITOR_DEFAULTTONULL) {
        return nullptr;
    }
    // SDL's own choice is the display nearest to the window's centre.
    return Handle(flags == MONITOR_DEFAULTTONEAREST ? std::max(SDL_GetWindowDisplayIndex(window->sdl), 0) : 0);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info)
{
    if (!info || info->cbSize < sizeof(MONITORINFO) || !win32::EnsureSdlVideo()) {
        return FALSE;
    }
    SDL_Rect bounds, usable;
    int display = Index(monitor);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return FALSE;
    }
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        usable = bounds;
    }
    info->rcMonitor = Rect(bounds);
    info->rcWork = Rect(usable);
    // Display 0 is the one reported as primary.
    info->dwFlags = display == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
