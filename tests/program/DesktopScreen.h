#pragma once
// A desktop of a chosen size for the program: an X server with a window manager of choice on it
// (mutter, kwin, xfwm4, openbox: each has its own rules for frames and full screen) and a
// session bus of its own, which some managers need. While the object lives it is this process's
// DISPLAY and session bus (and so its children's). The screen can change its size as a
// projector or a docked laptop changes it.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

class DesktopScreen {
public:
    DesktopScreen(int width, int height, const std::vector<std::string>& manager);
    ~DesktopScreen();
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

    // False when the server, the bus or the manager did not start.
    bool Ready() const { return manager_ && manager_->Ready(); }
    const std::string& Name() const { return server_.Name(); }

    // Switches the screen to a mode of width x height (added to the server's output first); false
    // when the server cannot.
    bool Resize(int width, int height);

private:
    struct Saved {
        std::string name, value;
        bool had = false;
    };
    void Set(const std::string& name, const std::string& value);

    std::string folder_;
    XvfbServer server_;
    ChildProcess bus_;
    std::unique_ptr<WindowManager> manager_;  // before the server it runs on
    std::vector<Saved> saved_;
};
