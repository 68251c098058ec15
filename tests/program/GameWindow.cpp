/*
 * Reads the game's window from the test's display through xdotool, xwininfo and xprop, and judges
 * it against full-screen rules. Look fills a GameWindow in one pass; Outer adds the frame to the
 * client area; the fault text and the stream output describe it for test messages.
 */
#include "tests/program/GameWindow.h"

#include <cstdlib>
#include <sstream>

#include "tests/program/ProgramRun.h"

namespace {

int Field(const std::string& text, const std::string& name)
{
    // Parses the integer right after the first occurrence of the label; -99999 marks a label that
    // is not in the text.
    auto at = text.find(name);
    return at == std::string::npos ? -99999 : std::atoi(text.c_str() + at + name.size());
}

}  // namespace

GameWindow GameWindow::Look()
{
    GameWindow w;
    std::istringstream ids(ProgramRun::Output("xdotool search --name '^Pellmoor$' 2>/dev/null"));
    // Only the first matching id is used; with none the window keeps its defaults and every later
    // query is skipped.
    ids >> w.id;
    if (w.id.empty()) {
        return w;
    }
    std::string info = ProgramRun::Output("xwininfo -id " + w.id + " 2>/dev/null");
    w.viewable = info.find("IsViewable") != std::string::npos;
    w.client = {Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
                Field(info, "Height:")};
    std::string state = ProgramRun::Output("xprop -id " + w.id + " _NET_WM_STATE _NET_FRAME_EXTENTS 2>/dev/null");
    w.fullScreenState = state.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
    const std::string extentsName = "_NET_FRAME_EXTENTS(CARDINAL) =";
    auto extents = state.find(extentsName);
    if (extents != std::string::npos) {
        std::istringstream values(state.substr(extents + extentsName.size()));
        int left = 0, right = 0, top = 0, bottom = 0;
        char comma;
        // Expects "left, right, top, bottom"; when parsing fails the frame fields are not changed.
        if (values >> left >> comma >> right >> comma >> top >> comma >> bottom) {
            w.frameLeft = left;
            w.frameRight = right;
            w.frameTop = top;
            w.frameBottom = bottom;
        }
    }
    return w;
}

ScreenArea GameWindow::Outer() const
{
    // For a client at (100, 50, 640x480) with frame 2/2/30/2, the outer rect is (98, 20, 644x512).
    return {client.x - frameLeft, client.y - frameTop, client.w + frameLeft + frameRight, client.h + frameTop + frameBottom};
}

// Returns every fault found, each ending in "; ", or an empty string when the window is shown,
// marked full screen and its client area covers the whole screen from 0,0.
std::string GameWindow::FullScreenStateFaults(int screenWidth, int screenHeight) const
{
    std::ostringstream out;
    if (!viewable) {
        out << "window not shown; ";
    }
    if (!fullScreenState) {
        out << "_NET_WM_STATE_FULLSCREEN not set; ";
    }
    ScreenArea whole{0, 0, screenWidth, screenHeight};
    if (!(client == whole)) {
        out << "client area " << client << ", not the screen " << whole << "; ";
    }
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const GameWindow& w)
{
    return out << "client area " << w.client << ", frame " << w.frameLeft << "/" << w.frameRight << "/" << w.frameTop
               << "/" << w.frameBottom << (w.fullScreenState ? ", marked full screen" : "");
}
