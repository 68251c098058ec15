/*
 * Starts the program and builds its main window. WinMain allows one running copy through a named
 * mutex, zeroes the shared globals, loads the title and class name from resources, reads settings,
 * creates the window, then runs GameInit, MainLoop and GameEnd. The window carries the
 * "KarnTamoWindow" property so that a second copy can find it and bring it forward.
 */
#include "engine/Application.h"

#include <cstring>
#include <new>

#include "engine/ErrorReporter.h"
#include "engine/WindowPlacement.h"

char g_appTitle[256];
char g_windowClassName[256];
float g_frameTime;
float g_fps;
int g_screenMode;
int g_deviceCheckMode;
std::uint8_t g_fogEnabled;
HINSTANCE g_instance;
HWND g_mainWindow;
std::uint8_t g_windowActive;
std::uint8_t g_deviceLost;

namespace {

// WinMain calls this before the resource strings are loaded; calling it later would erase the
// title and class name.
void ZeroApplicationRecord()
{
    std::memset(g_appTitle, 0, sizeof(g_appTitle));
    std::memset(g_windowClassName, 0, sizeof(g_windowClassName));
    g_frameTime = 0.0f;
    g_fps = 0.0f;
    g_screenMode = 0;
    g_deviceCheckMode = 0;
    g_fogEnabled = 0;
    g_instance = nullptr;
    g_mainWindow = nullptr;
    g_windowActive = 0;
    g_deviceLost = 0;
}

}  // namespace

// Callback for EnumWindows. Windows without the property return TRUE so the search goes on. The
// first marked window is restored and its last active popup is brought forward, and FALSE ends the
// search.
BOOL FindRunningGameWindow(HWND window, LPARAM)
{
    if (!GetPropA(window, "KarnTamoWindow")) {
        return TRUE;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(GetLastActivePopup(window));
    return FALSE;
}

void RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "IDI_MAIN");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = g_appTitle;
    windowClass.lpszClassName = g_windowClassName;
    RegisterClassA(&windowClass);
}

bool InitInstance(HINSTANCE instance, int showCommand)
{
    g_instance = instance;
    HWND window;
    if (g_screenMode) {
        window = CreateWindowExA(0, g_windowClassName, g_appTitle, WS_POPUP | WS_SYSMENU, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 instance, nullptr);
    } else {
        window = CreateWindowExA(0, g_windowClassName, g_appTitle, WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
        if (window) {
            // 640 by 480 is the window's outer size. This call grows the window so that its client
            // area is 640 by 480 instead.
            WindowPlacement::FitClientArea(window, 640, 480);
        }
    }
    if (!window) {
        return false;
    }
    SetPropA(window, "KarnTamoWindow", reinterpret_cast<HANDLE>(1));
    g_mainWindow = window;
    g_windowActive = 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return true;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    HANDLE instanceMutex = CreateMutexA(nullptr, TRUE, "KarnTamoInstance");
    if (!instanceMutex) {
        return -1;
    }
    // GetLastError must be read straight after CreateMutexA. An existing mutex means another copy
    // is running, so this copy brings that window forward and exits with -2.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        EnumWindows(FindRunningGameWindow, 0);
        CloseHandle(instanceMutex);
        return -2;
    }
    ZeroApplicationRecord();
    LoadStringA(instance, static_cast<UINT>(ErrorStringId::AppTitle), g_appTitle, 256);
    LoadStringA(instance, static_cast<UINT>(ErrorStringId::WindowClassName), g_windowClassName, 256);
    RegisterMainWindowClass(instance);

    g_errorReporter = new (std::nothrow) ErrorReporter(1);
    if (!g_errorReporter) {
        CloseHandle(instanceMutex);
        return 0;
    }
    // Settings must load before InitInstance, because g_screenMode picks the window style.
    LoadSettings();
    if (!InitInstance(instance, showCommand)) {
        g_errorReporter->Report(ErrorStringId::InitInstanceFailed, 0);
        delete g_errorReporter;
        g_errorReporter = nullptr;
        CloseHandle(instanceMutex);
        return 0;
    }
    // A nonzero GameInit code is reported and GameEnd still runs. The exit code is 0 for any
    // failed start and 1 for a normal end.
    int result = GameInit();
    if (result != 0) {
        g_errorReporter->Report(ErrorStringId::GameInitFailed, result);
        GameEnd();
        CloseHandle(instanceMutex);
        return 0;
    }
    MainLoop();
    GameEnd();
    CloseHandle(instanceMutex);
    SaveSettings();
    return 1;
}
