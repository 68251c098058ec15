#include "engine/WindowPlacement.h"

#include <algorithm>

void WindowPlacement::FitClientArea(HWND window, int width, int height)
{
    RECT outer{}, client{};
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) {
        return;
    }
    int wider = width - (client.right - client.left);
    int taller = height - (client.bottom - client.top);
    if (wider != 0 || taller != 0) {
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + wider, outer.bottom - outer.top + taller,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WindowPlacement::KeepOnMonitor(HWND window)
{
    RECT outer{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetWindowRect(window, &outer) ||
        !GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // Into the work area from the right and bottom first, so that the top-left corner, with the
    // title bar, is what stays on it when the window is the larger.
    int x = std::max(std::min(outer.left, work.right - width), work.left);
    int y = std::max(std::min(outer.top, work.bottom - height), work.top);
    if (x != outer.left || y != outer.top) {
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
