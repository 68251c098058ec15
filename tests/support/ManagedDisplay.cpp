/*
 * Runs a display server of a given size with openbox managing it, and while it is ready points
 * DISPLAY at it and removes WAYLAND_DISPLAY, putting both back when destroyed. Each query opens
 * its own Connection by the display's name with X errors ignored, and reads window properties
 * through Property and Longs. Together these find viewable windows by title, measure a window with
 * its manager's frame, read its transient owner and text properties, and send it a key after
 * making it active.
 */
#include "tests/support/ManagedDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A window property as raw items (of 8, 16 or 32 bits; 32-bit items come as longs).
std::vector<unsigned char> Property(Display* d, Window w, const char* name, Atom type, int* format = nullptr)
{
    std::vector<unsigned char> bytes;
    Atom actual = None;
    int f = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads from offset 0 up to 1 << 20 32-bit units without deleting the property. A failed read
    // or a missing property gives an empty vector and leaves *format as it was.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 20, False, type, &actual, &f, &count, &after,
                           &data) == Success &&
        data && actual != None) {
        // Xlib hands out format-32 items as longs, so four cardinals take 4 * sizeof(long) bytes.
        std::size_t size = f == 32 ? sizeof(long) : static_cast<std::size_t>(f / 8);
        bytes.assign(data, data + count * size);
        if (format) {
            *format = f;
        }
    }
    // Freed whether or not the data was kept.
    if (data) {
        XFree(data);
    }
    return bytes;
}

std::vector<long> Longs(Display* d, Window w, const char* name, Atom type)
{
    std::vector<unsigned char> bytes = Property(d, w, name, type);
    // A trailing partial item is dropped; only format-32 properties make sense here.
    std::vector<long> values(bytes.size() / sizeof(long));
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = reinterpret_cast<const long*>(bytes.data())[i];
    }
    return values;
}

// A window can go between the manager's list and the question about it: an error is an answer
// of "none" here, not the end of the test program.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Opens the display by name for one query, closed when it goes.
struct Connection {
    explicit Connection(const std::string& name) : display(XOpenDisplay(name.c_str()))
    {
        // Xlib's error handler belongs to the whole process, so it stays set after this connection
        // closes.
        XSetErrorHandler(IgnoreErrors);
    }
    ~Connection()
    {
        if (display) {
            XCloseDisplay(display);
        }
    }
    // Null when the display could not be opened; every query checks it before use.
    Display* display;
};

}  // namespace

std::string ManagedDisplay::Rect::Describe() const
{
    return std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}

ManagedDisplay::ManagedDisplay(int width, int height)
    : width_(width), height_(height), server_(width, height), manager_(server_.Name(), {"openbox", "--sm-disable"})
{
    // When not ready the environment is left alone, and the destructor, which checks Ready too,
    // restores nothing.
    if (!Ready()) {
        return;
    }
    const char* previous = std::getenv("DISPLAY");
    // Whether DISPLAY was set at all is kept, so an unset one goes back to unset rather than to
    // empty.
    hadPrevious_ = previous != nullptr;
    previous_ = previous ? previous : "";
    setenv("DISPLAY", Name().c_str(), 1);
    // Toolkits take a Wayland display before an X one: none while this display is the process's.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    hadWayland_ = wayland != nullptr;
    wayland_ = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
}

ManagedDisplay::~ManagedDisplay()
{
    if (Ready()) {
        if (hadPrevious_) {
            setenv("DISPLAY", previous_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        // A WAYLAND_DISPLAY that was not set before stays unset.
        if (hadWayland_) {
            setenv("WAYLAND_DISPLAY", wayland_.c_str(), 1);
        }
    }
}

namespace {

std::string Title(Display* d, Window w)
{
    // _NET_WM_NAME as UTF-8 first, else WM_NAME of any type; an empty string when neither is
    // there.
    std::vector<unsigned char> name = Property(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    if (name.empty()) {
        name = Property(d, w, "WM_NAME", AnyPropertyType);
    }
    return std::string(name.begin(), name.end());
}

// The viewable windows under parent with the title; a manager's frame is searched within.
void CollectNamed(Display* d, Window parent, const std::string& title, int depth, std::vector<unsigned long>* found)
{
    Window root, up;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) {
        return;
    }
    // Called with depth 0 on the root, this looks at windows down to four levels below it; a match
    // is not searched within.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // Windows that are not viewable, or whose attributes cannot be read because they have
        // gone, are skipped with their subtrees.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) {
            continue;
        }
        if (Title(d, children[i]) == title) {
            found->push_back(children[i]);
        } else if (depth < 3) {
            CollectNamed(d, children[i], title, depth + 1, found);
        }
    }
    if (children) {
        XFree(children);
    }
}

}  // namespace

std::vector<unsigned long> ManagedDisplay::WindowsNamed(const std::string& title) const
{
    std::vector<unsigned long> found;
    Connection c(Name());
    if (c.display) {
        CollectNamed(c.display, DefaultRootWindow(c.display), title, 0, &found);
    }
    return found;
}

std::vector<unsigned long> ManagedDisplay::WaitForWindowsNamed(const std::string& title, std::size_t count,
                                                               int timeoutMs) const
{
    std::vector<unsigned long> found;
    // Looks every 20 ms, once even with a timeout of 0, and returns the last list, which may hold
    // fewer than count. Only the pauses count toward the timeout: 1000 ms gives 51 looks.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        found = WindowsNamed(title);
        if (found.size() >= count) {
            break;
        }
        Pause(20);
    }
    return found;
}

ManagedDisplay::Rect ManagedDisplay::OuterRect(unsigned long window) const
{
    Rect r;
    Connection c(Name());
    if (!c.display) {
        return r;
    }
    Window w = static_cast<Window>(window);
    XWindowAttributes a{};
    Window child;
    if (!XGetWindowAttributes(c.display, w, &a) ||
        !XTranslateCoordinates(c.display, w, DefaultRootWindow(c.display), 0, 0, &r.x, &r.y, &child)) {
        return r;
    }
    r.width = a.width;
    r.height = a.height;
    std::vector<long> extents = Longs(c.display, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // left, right, top, bottom
    // Extents are left, right, top, bottom: a 640x480 client at (11, 30) with 1, 1, 20, 1 becomes
    // 642x501 at (10, 10). Without the property the rectangle is the client's alone.
    if (extents.size() == 4) {
        r.x -= static_cast<int>(extents[0]);
        r.y -= static_cast<int>(extents[2]);
        r.width += static_cast<int>(extents[0] + extents[1]);
        r.height += static_cast<int>(extents[2] + extents[3]);
    }
    return r;
}

unsigned long ManagedDisplay::TransientFor(unsigned long window) const
{
    Connection c(Name());
    if (!c.display) {
        return 0;
    }
    std::vector<long> owner = Longs(c.display, static_cast<Window>(window), "WM_TRANSIENT_FOR", XA_WINDOW);
    // 0 when the window has no owner or cannot be read.
    return owner.empty() ? 0 : static_cast<unsigned long>(owner[0]);
}

std::string ManagedDisplay::TextProperty(unsigned long window, const char* name) const
{
    Connection c(Name());
    if (!c.display) {
        return std::string();
    }
    std::vector<unsigned char> bytes =
        Property(c.display, static_cast<Window>(window), name, XInternAtom(c.display, "UTF8_STRING", False));
    return std::string(bytes.begin(), bytes.end());
}

bool ManagedDisplay::PressKey(unsigned long window, const char* key) const
{
    Connection c(Name());
    if (!c.display) {
        return false;
    }
    Display* d = c.display;
    Window root = DefaultRootWindow(d);
    Window w = static_cast<Window>(window);
    std::vector<long> clients = Longs(d, root, "_NET_CLIENT_LIST", XA_WINDOW);
    // A window in the manager's client list is activated through the manager; any other gets the
    // focus directly.
    bool managed = std::find(clients.begin(), clients.end(), static_cast<long>(w)) != clients.end();
    if (managed) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // asked for by a pager: the manager does not second-guess it
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d);
        bool active = false;
        // Up to 250 checks 20 ms apart, about five seconds, for the manager to report the window
        // active; no key is sent when it never does.
        for (int i = 0; i < 250 && !active; ++i) {
            std::vector<long> now = Longs(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
            active = !now.empty() && static_cast<Window>(now[0]) == w;
            if (!active) {
                Pause(20);
            }
        }
        if (!active) {
            return false;
        }
    } else {
        XSetInputFocus(d, w, RevertToParent, CurrentTime);  // a window the manager left alone
        XSync(d, False);
    }
    Pause(100);  // the focus change reaches the client before the key does
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key));
    // An unknown keysym name, or one with no keycode on this display, sends nothing and gives
    // false.
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    // Press and release are both sent before the sync, so the server has had both by the time this
    // returns true.
    XSync(d, False);
    return true;
}
