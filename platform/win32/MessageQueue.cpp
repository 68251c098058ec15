/*
 * Keeps one message queue per thread, keyed by thread id, plus a shared list of injected system
 * events, all guarded by g_queueMutex. Posting appends to the owning thread's queue and wakes
 * every waiter through the shared wait signal. PeekMessageA first pumps: on a thread that owns a
 * local window, it hands injected events to window procedures, turns SDL key and window events
 * into key messages and activation changes, closes all windows on a pending session end, and
 * serves remote requests. Only then does it take the first matching message, and WM_QUIT only once
 * nothing else matches.
 */
#include "platform/win32/MessageQueue.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/win32/SessionEnd.h"
#include "platform/win32/WaitSignal.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32HostedWindow.h"
#include "platform/win32/Win32Sdl.h"
#include "platform/win32/Win32TestHooks.h"
#include "platform/win32/WindowRecord.h"

namespace win32 {

namespace {

// The quit request is a flag rather than a queued MSG, so WM_QUIT always comes after every other
// message; a second PostQuitMessage only replaces quitCode.
struct ThreadQueue {
    std::deque<MSG> messages;
    bool quitPosted = false;
    int quitCode = 0;
};

// Events that the window system delivers by sending (activation, close button), queued by
// tests and handed to the window procedure by the next pump.
struct SystemEvent {
    HWND window;
    enum Kind { Activate, Deactivate, Close } kind;
};

std::mutex g_queueMutex;
std::map<std::thread::id, ThreadQueue> g_queues;
std::deque<SystemEvent> g_systemEvents;
// Per virtual key (low byte), 0x80 means down and 0x01 flips on each fresh press; it changes only
// as PeekMessageA removes key messages, under g_queueMutex.
BYTE g_keyState[256];

// operator[] creates an empty queue the first time a thread is named; the caller must hold
// g_queueMutex.
ThreadQueue& QueueOf(std::thread::id thread)
{
    return g_queues[thread];
}

// Letters map to the uppercase codes, so SDLK_c gives 'A' + 2 = 'C'; left and right modifiers
// share one code, and unmapped keys give 0, which PostKey drops.
int VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// The message goes to the window's owner thread, not the caller's. A release gets lParam 1 | 1<<30
// | 1<<31, and an auto-repeated press gets 1 | 1<<30.
void PostKey(HWND window, int vk, bool down, bool repeat)
{
    if (!window || vk == 0) {
        return;
    }
    MSG msg{};
    msg.hwnd = window;
    msg.message = down ? WM_KEYDOWN : WM_KEYUP;
    msg.wParam = static_cast<WPARAM>(vk);
    // Repeat count 1; bit 30 the previous key state, bit 31 the transition.
    LPARAM lParam = 1;
    if (repeat || !down) {
        lParam |= LPARAM(1) << 30;
    }
    if (!down) {
        lParam |= LPARAM(1) << 31;
    }
    msg.lParam = lParam;
    msg.time = CurrentClock().NowMs();
    PostToThread(window->owner, msg);
}

// A request to end the program (a termination signal, a hang-up, the display gone): every
// window is asked to close, as its close button would, so the program ends its ordinary way.
void CloseAllWindows()
{
    std::vector<HWND> windows;
    {
        std::lock_guard lock(WindowMutex());
        // The list is copied under the window lock and the procedures run after it is released.
        windows = LocalWindows();
    }
    for (HWND w : windows) {
        // Checked again per window, since an earlier procedure may have destroyed a later one.
        if (IsWindow(w) && !w->destroyed && w->proc) {
            w->proc(w, WM_CLOSE, 0, 0);
        }
    }
}

// Key events for an unknown SDL window reach PostKey with a null window and are dropped. A restore
// republishes the window only when it was marked minimized.
void HandleSdlEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(FindBySdlId(e.key.windowID), VirtualKeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN,
                e.key.repeat != 0);
        break;
    case SDL_WINDOWEVENT: {
        HWND w = FindBySdlId(e.window.windowID);
        if (!w) {
            break;
        }
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Activate(w);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Deactivate(w, w->iconic);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            w->iconic = true;
            PublishWindow(w);
            Deactivate(w, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (w->iconic) {
                w->iconic = false;
                PublishWindow(w);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (w->proc) {
                w->proc(w, WM_CLOSE, 0, 0);
            }
            break;
        default:
            break;
        }
        break;
    }
    case SDL_QUIT:
        CloseAllWindows();
        break;
    default:
        break;
    }
}

// Drains every pending request; the target is looked up under the window lock and acted on after
// it is released, and unknown ids or commands are skipped.
void HandleRemoteRequests()
{
    std::uint32_t id;
    std::string command;
    while (ReceiveRemoteRequest(&id, &command)) {
        HWND target = nullptr;
        {
            std::lock_guard lock(WindowMutex());
            for (HWND w : LocalWindows()) {
                if (w->id == id) {
                    target = w;
                }
            }
        }
        if (!target) {
            continue;
        }
        if (command == "restore") {
            ShowWindow(target, SW_RESTORE);
        } else if (command == "minimize") {
            ShowWindow(target, SW_MINIMIZE);
        } else if (command == "raise") {
            SetForegroundWindow(target);
        } else if (command == "leave-full-screen") {
            Win32LeaveDesktopFullScreen(target);  // asked by this program's own message box
        }
    }
}

}  // namespace

// All waiters are woken, since a waiter for one thread's queue cannot be told apart from another.
void NotifyInput()
{
    WaitSignal().notify_all();
}

void PostToThread(std::thread::id thread, const MSG& msg)
{
    {
        std::lock_guard lock(g_queueMutex);
        QueueOf(thread).messages.push_back(msg);
    }
    NotifyInput();
}

// Injected system events count as input for any thread, but SDL's queue is only peeked, never
// drained, and only for the thread owning the first local window, so PumpEvents still sees those
// events.
bool HasInput()
{
    {
        std::lock_guard lock(g_queueMutex);
        ThreadQueue& q = QueueOf(std::this_thread::get_id());
        if (!q.messages.empty() || q.quitPosted) {
            return true;
        }
        if (!g_systemEvents.empty()) {
            return true;
        }
    }
    bool hasWindows;
    {
        std::lock_guard lock(WindowMutex());
        hasWindows = !LocalWindows().empty() && LocalWindows().front()->owner == std::this_thread::get_id();
    }
    if (hasWindows && SessionEndPending()) {
        return true;
    }
    if (hasWindows && !DisplayLost()) {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    return false;
}

// A thread that owns no local window returns at once, so SDL events are read only on a
// window-owning thread.
void PumpEvents()
{
    bool ownsWindows = false;
    {
        std::lock_guard lock(WindowMutex());
        for (HWND w : LocalWindows()) {
            if (w->owner == std::this_thread::get_id()) {
                ownsWindows = true;
            }
        }
    }
    if (!ownsWindows) {
        return;
    }
    for (;;) {
        SystemEvent ev;
        {
            std::lock_guard lock(g_queueMutex);
            if (g_systemEvents.empty()) {
                break;
            }
            ev = g_systemEvents.front();
            g_systemEvents.pop_front();
        }
        // The window may have been destroyed after the event was queued.
        if (!IsWindow(ev.window)) {
            continue;
        }
        switch (ev.kind) {
        case SystemEvent::Activate: Activate(ev.window); break;
        case SystemEvent::Deactivate: Deactivate(ev.window, false); break;
        case SystemEvent::Close:
            if (ev.window->proc) {
                ev.window->proc(ev.window, WM_CLOSE, 0, 0);
            }
            break;
        }
    }
    // Nothing more is read from a display that has gone: its windows are closed instead.
    if (!DisplayLost()) {
        SDL_Event e;
        SDL_PumpEvents();
        // SDL_GETEVENT removes each event, so each one is handled exactly once.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            HandleSdlEvent(e);
        }
    }
    if (TakeSessionEnd()) {
        CloseAllWindows();
    }
    HandleRemoteRequests();
}

}  // namespace win32

using namespace win32;

// A null window posts to the calling thread's own queue; an unknown, remote or destroyed window
// gets FALSE and nothing is queued.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = CurrentClock().NowMs();
    if (window) {
        if (!IsWindow(window) || window->remote || window->destroyed) {
            return FALSE;
        }
        PostToThread(window->owner, msg);
    } else {
        PostToThread(std::this_thread::get_id(), msg);
    }
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard lock(g_queueMutex);
        ThreadQueue& q = QueueOf(std::this_thread::get_id());
        q.quitPosted = true;
        q.quitCode = exitCode;
    }
    NotifyInput();
}

// PumpEvents runs before g_queueMutex is taken because window procedures it calls may post, and
// PostToThread locks the same non-recursive mutex. A 0,0 filter matches every message; otherwise
// both bounds are inclusive.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    PumpEvents();
    std::lock_guard lock(g_queueMutex);
    ThreadQueue& q = QueueOf(std::this_thread::get_id());
    auto matches = [&](const MSG& m) {
        if (window && m.hwnd != window) {
            return false;
        }
        if (filterMin == 0 && filterMax == 0) {
            return true;
        }
        return m.message >= filterMin && m.message <= filterMax;
    };
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!matches(*it)) {
            continue;
        }
        if (msg) {
            *msg = *it;
        }
        if (removeFlags & PM_REMOVE) {
            // The key state follows the messages as they are taken from the queue.
            if (it->message == WM_KEYDOWN || it->message == WM_KEYUP) {
                // For a lock key released at 0x01, a fresh press flips it to 0x00 and sets 0x80,
                // giving 0x80; auto-repeat presses with 0x80 already set do not flip it again.
                BYTE& k = g_keyState[it->wParam & 0xFF];
                if (it->message == WM_KEYDOWN) {
                    if (!(k & 0x80)) {
                        k ^= 0x01;
                    }
                    k |= 0x80;
                } else {
                    k &= static_cast<BYTE>(~0x80);
                }
            }
            // The iterator is erased only after the copy, and the function returns before using it
            // again.
            q.messages.erase(it);
        }
        return TRUE;
    }
    // WM_QUIT comes once the queue holds nothing else.
    if (q.quitPosted && !window && (filterMin == 0 && filterMax == 0)) {
        if (msg) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(q.quitCode);
        }
        if (removeFlags & PM_REMOVE) {
            // Without PM_REMOVE the flag stays, so WM_QUIT is reported again by the next peek.
            q.quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

// Shift is read from the key state, which follows messages already removed, not the live keyboard:
// VK 'A' without shift gives 'a', while digits ignore shift. The WM_CHAR lands on the calling
// thread's queue behind anything already there.
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    int vk = static_cast<int>(msg->wParam);
    char c = 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x80) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        c = static_cast<char>(shift ? vk : vk - 'A' + 'a');
    } else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE ||
               vk == VK_BACK || vk == VK_TAB) {
        c = static_cast<char>(vk);
    }
    if (!c) {
        return FALSE;
    }
    MSG ch = *msg;
    ch.message = WM_CHAR;
    ch.wParam = static_cast<WPARAM>(static_cast<unsigned char>(c));
    PostToThread(std::this_thread::get_id(), ch);
    return TRUE;
}

// Returns 0 without calling anything for thread messages (null hwnd) and for unknown, remote,
// destroyed or procedure-less windows.
LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd || !IsWindow(msg->hwnd) || msg->hwnd->remote || msg->hwnd->destroyed ||
        !msg->hwnd->proc) {
        return 0;
    }
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Down gives 0xFF80, a negative SHORT, and the toggle adds bit 0: state 0x81 yields 0xFF81, state
// 0x01 yields 1.
SHORT GetKeyState(int virtualKey)
{
    std::lock_guard lock(g_queueMutex);
    BYTE k = g_keyState[virtualKey & 0xFF];
    SHORT result = (k & 0x80) ? static_cast<SHORT>(0xFF80) : 0;
    return static_cast<SHORT>(result | (k & 0x01));
}

// Repeat is inferred from the key state, which changes only as messages are removed, so two
// injected presses with no peek between them both count as first presses.
void Win32InjectKey(HWND window, int virtualKey, bool down)
{
    bool repeat = down && (GetKeyState(virtualKey) & 0x80);
    PostKey(window, virtualKey, down, repeat);
}

// Queued rather than delivered, and handed to the window procedure by the next PumpEvents on a
// window-owning thread.
void Win32InjectActivate(HWND window, bool active)
{
    {
        std::lock_guard lock(g_queueMutex);
        g_systemEvents.push_back({window, active ? SystemEvent::Activate : SystemEvent::Deactivate});
    }
    NotifyInput();
}

void Win32InjectClose(HWND window)
{
    {
        std::lock_guard lock(g_queueMutex);
        g_systemEvents.push_back({window, SystemEvent::Close});
    }
    NotifyInput();
}

// Serves requests on the calling thread without pumping anything else.
void Win32PollRemoteRequests()
{
    HandleRemoteRequests();
}
