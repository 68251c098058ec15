/*
 * Sets up an X server, a private session bus and a window manager for tests, and switches the
 * screen's size on request. The constructor starts them in order (server, bus, manager) and stops
 * at the first that fails, so Ready stays false. Each environment variable it changes goes through
 * Set, which records the old value. The destructor stops the manager and the bus, then puts every
 * recorded variable back. Resize opens its own short-lived connection to the server and works on
 * the server's first output only.
 */
#include "tests/program/DesktopScreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

DesktopScreen::DesktopScreen(int width, int height, const std::vector<std::string>& manager)
    : server_(width, height)
{
    char pattern[] = "/tmp/desktop-screen-XXXXXX";
    // mkdtemp fills in the Xs of pattern in place, so pattern names the created folder from here
    // on.
    if (!server_.Ready() || manager.empty() || !mkdtemp(pattern)) {
        return;
    }
    folder_ = pattern;
    // A bus of its own: the one the machine may have belongs to someone's session.
    const std::string socket = folder_ + "/bus";
    if (!bus_.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket},
                    ChildProcess::Environment({}), "") ||
        !bus_.WaitUntil([&] { return std::filesystem::exists(socket); }, 400)) {
        return;
    }
    Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
    manager_ = std::make_unique<WindowManager>(server_.Name(), manager);
    // DISPLAY is pointed at the server only once the manager runs, so a failed desktop leaves the
    // process's display as it was.
    if (Ready()) {
        Set("DISPLAY", server_.Name());
    }
}

DesktopScreen::~DesktopScreen()
{
    // The manager goes first, while the server and the bus it may use are still up.
    manager_.reset();
    bus_.Stop();
    // Restored newest first, so a name set twice ends with the value it had before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->had) {
            setenv(it->name.c_str(), it->value.c_str(), 1);
        } else {
            unsetenv(it->name.c_str());
        }
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

void DesktopScreen::Set(const std::string& name, const std::string& value)
{
    const char* before = std::getenv(name.c_str());
    // An unset variable is recorded with had false, so the destructor unsets it instead of leaving
    // it set to an empty string.
    saved_.push_back({name, before ? before : "", before != nullptr});
    setenv(name.c_str(), value.c_str(), 1);
}

bool DesktopScreen::Resize(int width, int height)
{
    Display* d = XOpenDisplay(server_.Name().c_str());
    if (!d) {
        return false;
    }
    Window root = DefaultRootWindow(d);
    bool done = false;
    XRRScreenResources* resources = XRRGetScreenResources(d, root);
    if (resources && resources->noutput > 0) {
        RROutput output = resources->outputs[0];
        XRROutputInfo* info = XRRGetOutputInfo(d, resources, output);
        RRMode mode = None;
        // When several modes have this size, the last one listed is used.
        for (int i = 0; i < resources->nmode; ++i) {
            if (static_cast<int>(resources->modes[i].width) == width &&
                static_cast<int>(resources->modes[i].height) == height) {
                mode = resources->modes[i].id;
            }
        }
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        if (mode == None) {
            XRRModeInfo* created = XRRAllocModeInfo(name.c_str(), static_cast<int>(name.size()));
            created->width = static_cast<unsigned>(width);
            created->height = static_cast<unsigned>(height);
            created->hTotal = static_cast<unsigned>(width);
            created->vTotal = static_cast<unsigned>(height);
            // With hTotal and vTotal equal to the size, dotClock / (hTotal * vTotal) gives a 60 Hz
            // refresh; for 800x600 the clock is 28,800,000.
            created->dotClock = static_cast<unsigned long>(width) * static_cast<unsigned long>(height) * 60;
            mode = XRRCreateMode(d, root, created);
            XRRFreeModeInfo(created);
        }
        if (info && mode != None && info->crtc != None) {
            XRRAddOutputMode(d, output, mode);
            XWindowAttributes attributes{};
            XGetWindowAttributes(d, root, &attributes);
            // The output's picture must lie inside the screen at every step: a screen that grows
            // takes its size first, one that shrinks its smaller mode first.
            bool grows = width >= attributes.width && height >= attributes.height;
            // Millimetres at 96 dots per inch: 1920 pixels give 1920 * 254 / 960 = 508 mm.
            auto size = [&] { XRRSetScreenSize(d, root, width, height, width * 254 / 960, height * 254 / 960); };
            if (grows) {
                size();
            }
            Status crtc = XRRSetCrtcConfig(d, resources, info->crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output, 1);
            if (!grows) {
                size();
            }
            // XSync makes the server apply the changes before the root window's size is read back.
            XSync(d, False);
            done = crtc == RRSetConfigSuccess && XGetWindowAttributes(d, root, &attributes) &&
                   attributes.width == width && attributes.height == height;
        }
        if (info) {
            XRRFreeOutputInfo(info);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    XCloseDisplay(d);
    return done;
}
