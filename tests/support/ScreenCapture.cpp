/*
 * Reads pixels back from the X server in DISPLAY. Each call opens a connection of its own, reads
 * the window with XGetImage into a ScreenCapture and closes the connection. OfWindow silences X
 * errors during the read, because the window may be destroyed in the meantime.
 */
#include "tests/support/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window's pixels, or an empty capture when it cannot be read.
ScreenCapture Read(Display* display, Window window)
{
    ScreenCapture capture;
    XWindowAttributes attributes{};
    // XGetWindowAttributes returns zero on failure, in which case no image is asked for; otherwise
    // the window's full size is read.
    XImage* image = XGetWindowAttributes(display, window, &attributes)
                        ? XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)
                        : nullptr;
    if (image) {
        capture.width = attributes.width;
        capture.height = attributes.height;
        capture.pixels.resize(static_cast<std::size_t>(capture.width) * capture.height);
        for (int y = 0; y < capture.height; ++y) {
            for (int x = 0; x < capture.width; ++x) {
                capture.pixels[static_cast<std::size_t>(y) * capture.width + x] =
                    0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
            }
        }
        XDestroyImage(image);
    }
    return capture;
}

}  // namespace

ScreenCapture ScreenCapture::Take()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return ScreenCapture{};
    }
    ScreenCapture capture = Read(display, DefaultRootWindow(display));
    XCloseDisplay(display);
    return capture;
}

ScreenCapture ScreenCapture::OfWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return ScreenCapture{};
    }
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // the window may go meanwhile
    ScreenCapture capture = Read(display, window);
    // XSync makes the server report any error of the read while the silent handler is still
    // installed, before the previous one is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return capture;
}
