/*
 * Presents one SDL joystick or game controller through DirectInput's IDirectInputDevice8A
 * interface. Open picks the controller view when SDL has a mapping for the device, and the
 * joystick view otherwise. The caller sets the data format, cooperative level and axis properties
 * while the device is unacquired. Acquire and Poll then call Sample, which reads SDL, scales the
 * axes into the per-axis ranges and keeps a DIJOYSTATE2 snapshot that GetDeviceState copies out. A
 * pad that is detached is looked for again by its GUID under a newer SDL instance id. The object
 * is reference counted and deletes itself on its last Release.
 */
#include "platform/dinput/JoystickDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/win32/Win32Window.h"

namespace {

// Mapped controllers: the DirectInput axis slots in order X, Y, Z, Rx, Ry, Rz.
constexpr SDL_GameControllerAxis kControllerAxes[6] = {
    SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};
// A button's position in this table is its DirectInput button number, so a mapped pad reports 11
// buttons.
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,
};
// The state's axis fields in slot order, each with its offset in the data format, so that no axis
// is reached through another field's address.
struct AxisField {
    // Sample writes an axis through this member pointer.
    LONG DIJOYSTATE2::*field;
    // EnumObjects reports this offset, and SetProperty's DIPH_BYOFFSET search matches against it.
    DWORD offset;
    const char* name;
};
// The index here is the axis slot used by RawAxis, Scale, ranges_ and lastAbsolute_.
const AxisField kAxisFields[] = {
    {&DIJOYSTATE2::lX, offsetof(DIJOYSTATE2, lX), "X Axis"},
    {&DIJOYSTATE2::lY, offsetof(DIJOYSTATE2, lY), "Y Axis"},
    {&DIJOYSTATE2::lZ, offsetof(DIJOYSTATE2, lZ), "Z Axis"},
    {&DIJOYSTATE2::lRx, offsetof(DIJOYSTATE2, lRx), "X Rotation"},
    {&DIJOYSTATE2::lRy, offsetof(DIJOYSTATE2, lRy), "Y Rotation"},
    {&DIJOYSTATE2::lRz, offsetof(DIJOYSTATE2, lRz), "Z Rotation"},
};
constexpr int kControllerButtonCount = sizeof(kControllerButtons) / sizeof(kControllerButtons[0]);
// Reported for a hat at rest, and for every POV slot at or past HatCount.
constexpr DWORD kPovCentred = 0xFFFFFFFFu;

// Converts a hat into hundredths of a degree clockwise from up, e.g. SDL_HAT_RIGHTDOWN gives
// 13500, which is 135 degrees. Any other bit mix, such as up together with down, reports centred.
DWORD PovFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

// Opens SDL's device at the index as a game controller where SDL has a mapping for it, else as
// a plain joystick; false when it cannot be opened.
bool OpenSdl(int index, SDL_Joystick** joystick, SDL_GameController** controller)
{
    *controller = SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
    *joystick = *controller ? SDL_GameControllerGetJoystick(*controller) : SDL_JoystickOpen(index);
    // When a controller opened, the joystick belongs to it, and CloseSdl then closes only the
    // controller.
    return *joystick != nullptr;
}

}  // namespace

// guid_ and newestSeen_ are taken here because TakeUpAgain compares later devices against them.
JoystickDevice::JoystickDevice(SDL_Joystick* joystick, SDL_GameController* controller)
    : joystick_(joystick),
      controller_(controller),
      guid_(SDL_JoystickGetGUID(joystick)),
      newestSeen_(SDL_JoystickInstanceID(joystick))
{
}

JoystickDevice::~JoystickDevice()
{
    CloseSdl();
}

JoystickDevice* JoystickDevice::Open(int index)
{
    SDL_Joystick* joystick;
    SDL_GameController* controller;
    // refs_ starts at 1, so the caller holds the one reference that Release gives back.
    return OpenSdl(index, &joystick, &controller) ? new JoystickDevice(joystick, controller) : nullptr;
}

void JoystickDevice::CloseSdl()
{
    // The joystick of a controller is the controller's own, so it is not closed separately.
    if (controller_) {
        SDL_GameControllerClose(controller_);
    } else if (joystick_) {
        SDL_JoystickClose(joystick_);
    }
    // Clearing both makes a second call do nothing, which the destructor relies on after
    // TakeUpAgain has swapped handles.
    controller_ = nullptr;
    joystick_ = nullptr;
}

// An unplugged pad that is plugged in again is a new SDL device: the same product identifier
// under a newer instance id. Only devices that appeared since the last look are compared, so
// while the pad stays away a look costs a walk of SDL's device list and opens nothing; a pad
// that is back but cannot be opened (its device file not yet readable) is tried again a second
// later.
bool JoystickDevice::TakeUpAgain()
{
    // Lets SDL notice devices that came and went, also where nothing pumps its events.
    SDL_JoystickUpdate();
    if (SDL_GetTicks64() < retryAfterMs_) {
        return false;
    }
    int count = SDL_NumJoysticks();
    SDL_JoystickID newest = newestSeen_;
    int found = -1;
    for (int i = 0; i < count; ++i) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // Devices at or below newestSeen_ were already compared on an earlier look.
        if (id <= newestSeen_) {
            continue;
        }
        newest = std::max(newest, id);
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        // The first match wins, but newest still covers every new device. Example: newestSeen_ 3
        // with ids 2, 5 and 7, where 5 matches, selects id 5 and sets newest to 7.
        if (found < 0 && std::memcmp(guid.data, guid_.data, sizeof(guid.data)) == 0) {
            found = i;
        }
    }
    if (found < 0) {
        newestSeen_ = newest;
        return false;
    }
    SDL_Joystick* joystick;
    SDL_GameController* controller;
    // On failure newestSeen_ is left alone, so the same device is compared again after the retry
    // delay.
    if (!OpenSdl(found, &joystick, &controller)) {
        retryAfterMs_ = SDL_GetTicks64() + 1000;
        return false;
    }
    // The old handles are closed only once the new ones have opened.
    CloseSdl();
    joystick_ = joystick;
    controller_ = controller;
    newestSeen_ = newest;
    // Relative deltas start over against zero after the swap.
    std::fill(std::begin(lastAbsolute_), std::end(lastAbsolute_), 0);
    return true;
}

ULONG JoystickDevice::AddRef()
{
    return ++refs_;
}

ULONG JoystickDevice::Release()
{
    ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

int JoystickDevice::AxisCount() const
{
    // Capped at six because DIJOYSTATE2 has only six axis fields. A joystick with 8 axes reports
    // 6.
    return controller_ ? kAxes : std::min(kAxes, SDL_JoystickNumAxes(joystick_));
}

int JoystickDevice::ButtonCount() const
{
    // 128 is the size of DIJOYSTATE2's rgbButtons.
    return controller_ ? kControllerButtonCount : std::min(128, SDL_JoystickNumButtons(joystick_));
}

int JoystickDevice::HatCount() const
{
    // 4 is the size of DIJOYSTATE2's rgdwPOV.
    return controller_ ? 1 : std::min(4, SDL_JoystickNumHats(joystick_));
}

Sint16 JoystickDevice::RawAxis(int axis) const
{
    // The caller keeps axis below AxisCount, which bounds the index into kControllerAxes.
    return controller_ ? SDL_GameControllerGetAxis(controller_, kControllerAxes[axis])
                       : SDL_JoystickGetAxis(joystick_, axis);
}

bool JoystickDevice::RawButton(int button) const
{
    return controller_ ? SDL_GameControllerGetButton(controller_, kControllerButtons[button]) != 0
                       : SDL_JoystickGetButton(joystick_, button) != 0;
}

Uint8 JoystickDevice::RawHat(int hat) const
{
    if (!controller_) {
        return SDL_JoystickGetHat(joystick_, hat);
    }
    // The hat is built from the d-pad buttons. With opposite directions both set, PovFromHat
    // reports centred.
    Uint8 v = SDL_HAT_CENTERED;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_UP)) v |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) v |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) v |= SDL_HAT_RIGHT;
    return v;
}

LONG JoystickDevice::Scale(int axis, Sint16 raw) const
{
    // SDL's -32768..32767 spread linearly over the axis range, rounded to nearest.
    const Range& r = ranges_[axis];
    // With the default range 0..65535, raw -32768 gives 0, raw 0 gives 32768 and raw 32767 gives
    // 65535. With -1000..1000, raw 0 gives about 0.015, which rounds to 0.
    double t = (static_cast<double>(raw) + 32768.0) / 65535.0;
    double v = r.min + t * (static_cast<double>(r.max) - r.min);
    // The cast truncates toward zero, so 0.5 is moved away from zero first to round halves
    // outward.
    return static_cast<LONG>(v < 0 ? v - 0.5 : v + 0.5);
}

HRESULT JoystickDevice::GetCapabilities(DIDEVCAPS* caps)
{
    if (!caps || caps->dwSize != sizeof(DIDEVCAPS)) {
        return DIERR_INVALIDPARAM;
    }
    std::memset(caps, 0, sizeof(DIDEVCAPS));
    caps->dwSize = sizeof(DIDEVCAPS);
    caps->dwFlags = SDL_JoystickGetAttached(joystick_) ? DIDC_ATTACHED : 0;
    caps->dwDevType = controller_ ? DI8DEVTYPE_GAMEPAD : DI8DEVTYPE_JOYSTICK;
    caps->dwAxes = static_cast<DWORD>(AxisCount());
    caps->dwButtons = static_cast<DWORD>(ButtonCount());
    caps->dwPOVs = static_cast<DWORD>(HatCount());
    return DI_OK;
}

HRESULT JoystickDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags)
{
    if (!callback) {
        return DIERR_INVALIDPARAM;
    }
    // The low byte holds the object-type bits. DIDFT_ALL, which is zero, asks for every kind.
    DWORD kind = flags & 0xFF;
    auto wants = [&](DWORD type) { return kind == DIDFT_ALL || (kind & type) != 0; };
    // The same instance is reused, and every field the callback reads is rewritten before each
    // call.
    DIDEVICEOBJECTINSTANCEA o{};
    o.dwSize = sizeof(o);
    if (wants(DIDFT_AXIS)) {
        for (int i = 0; i < AxisCount(); ++i) {
            o.dwOfs = kAxisFields[i].offset;
            // The instance number is the axis slot, which SetProperty's DIPH_BYID decodes with
            // DIDFT_GETINSTANCE.
            o.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i));
            std::snprintf(o.tszName, sizeof(o.tszName), "%s", kAxisFields[i].name);
            // DIENUM_STOP ends the whole enumeration, not just the current kind.
            if (callback(&o, context) == DIENUM_STOP) {
                return DI_OK;
            }
        }
    }
    if (wants(DIDFT_BUTTON)) {
        for (int i = 0; i < ButtonCount(); ++i) {
            // Each button takes one byte of rgbButtons.
            o.dwOfs = static_cast<DWORD>(offsetof(DIJOYSTATE2, rgbButtons) + i);
            o.dwType = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i));
            std::snprintf(o.tszName, sizeof(o.tszName), "Button %d", i);
            if (callback(&o, context) == DIENUM_STOP) {
                return DI_OK;
            }
        }
    }
    if (wants(DIDFT_POV)) {
        for (int i = 0; i < HatCount(); ++i) {
            // Each POV takes one DWORD of rgdwPOV.
            o.dwOfs = static_cast<DWORD>(offsetof(DIJOYSTATE2, rgdwPOV) + i * sizeof(DWORD));
            o.dwType = DIDFT_POV | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i));
            std::snprintf(o.tszName, sizeof(o.tszName), "Hat Switch %d", i);
            if (callback(&o, context) == DIENUM_STOP) {
                return DI_OK;
            }
        }
    }
    return DI_OK;
}

HRESULT JoystickDevice::SetProperty(REFGUID property, const DIPROPHEADER* h)
{
    if (!h || h->dwHeaderSize != sizeof(DIPROPHEADER)) {
        return DIERR_INVALIDPARAM;
    }
    if (property == DIPROP_AXISMODE) {
        // The axis mode is accepted only for the whole device.
        if (h->dwSize != sizeof(DIPROPDWORD) || h->dwHow != DIPH_DEVICE || h->dwObj != 0) {
            return DIERR_INVALIDPARAM;
        }
        DWORD mode = reinterpret_cast<const DIPROPDWORD*>(h)->dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL) {
            return DIERR_INVALIDPARAM;
        }
        // This check comes after validation, so a malformed request gets DIERR_INVALIDPARAM even
        // while acquired.
        if (acquired_) {
            return DIERR_ACQUIRED;
        }
        relative_ = mode == DIPROPAXISMODE_REL;
        return DI_OK;
    }
    if (property == DIPROP_RANGE) {
        if (h->dwSize != sizeof(DIPROPRANGE)) {
            return DIERR_INVALIDPARAM;
        }
        const auto* r = reinterpret_cast<const DIPROPRANGE*>(h);
        // Equal bounds are refused too, which keeps Scale's span above zero.
        if (r->lMin >= r->lMax) {
            return DIERR_INVALIDPARAM;
        }
        // DIPH_DEVICE keeps this default and sets every axis.
        int first = 0;
        int last = AxisCount() - 1;
        if (h->dwHow == DIPH_BYID) {
            if ((h->dwObj & DIDFT_AXIS) == 0) {
                return DIERR_OBJECTNOTFOUND;
            }
            first = last = static_cast<int>(DIDFT_GETINSTANCE(h->dwObj));
        } else if (h->dwHow == DIPH_BYOFFSET) {
            auto* end = std::end(kAxisFields);
            auto* found = std::find_if(std::begin(kAxisFields), end, [&](const AxisField& a) { return a.offset == h->dwObj; });
            if (found == end) {
                return DIERR_OBJECTNOTFOUND;
            }
            first = last = static_cast<int>(found - std::begin(kAxisFields));
        } else if (h->dwHow != DIPH_DEVICE || h->dwObj != 0) {
            return DIERR_INVALIDPARAM;
        }
        // Example: a joystick with 2 axes asked for lZ by offset finds slot 2, which is at least
        // 2, so the object is not found.
        if (first < 0 || last >= AxisCount()) {
            return DIERR_OBJECTNOTFOUND;
        }
        // There is no acquired check here, so a range change shows in the next Sample.
        for (int i = first; i <= last; ++i) {
            ranges_[i] = {r->lMin, r->lMax};
        }
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT JoystickDevice::SetDataFormat(const DIDATAFORMAT* format)
{
    if (acquired_) {
        return DIERR_ACQUIRED;
    }
    // The check compares the pointer to c_dfDIJoystick2, so a copy with the same contents is
    // refused.
    if (format != &c_dfDIJoystick2) {
        return DIERR_INVALIDPARAM;
    }
    formatSet_ = true;
    return DI_OK;
}

HRESULT JoystickDevice::SetCooperativeLevel(HWND window, DWORD flags)
{
    // Exactly one flag from each pair must be given.
    bool oneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    bool oneFocus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    // Only foreground cooperation needs a live window; background may pass null.
    if (!oneSharing || !oneFocus || ((flags & DISCL_FOREGROUND) && (!window || !IsWindow(window)))) {
        return DIERR_INVALIDPARAM;
    }
    if (acquired_) {
        return DIERR_ACQUIRED;
    }
    window_ = window;
    cooperation_ = flags;
    return DI_OK;
}

bool JoystickDevice::InForeground() const
{
    // Background cooperation always counts as being in the foreground.
    return !(cooperation_ & DISCL_FOREGROUND) || GetForegroundWindow() == window_;
}

HRESULT JoystickDevice::Acquire()
{
    if (!formatSet_) {
        return DIERR_INVALIDPARAM;
    }
    if (acquired_) {
        return DI_NOEFFECT;
    }
    if (!InForeground()) {
        return DIERR_OTHERAPPHASPRIO;
    }
    // A detached device first tries to take up a re-plugged pad.
    if (!SDL_JoystickGetAttached(joystick_) && !TakeUpAgain()) {
        return DIERR_UNPLUGGED;
    }
    acquired_ = true;
    // Samples at once, so GetDeviceState right after Acquire already holds current input.
    Sample();
    return DI_OK;
}

HRESULT JoystickDevice::Unacquire()
{
    if (!acquired_) {
        return DI_NOEFFECT;
    }
    // state_ is kept, but GetDeviceState refuses until the next Acquire.
    acquired_ = false;
    return DI_OK;
}

void JoystickDevice::Sample()
{
    // Zero-initialised, so fields that are never written stay 0.
    DIJOYSTATE2 s{};
    // A mapped pad's d-pad pushes the x/y axes to their ends, as pads do in their digital mode,
    // so that it steers wherever the stick does.
    Uint8 dpad = controller_ ? RawHat(0) : SDL_HAT_CENTERED;
    for (int i = 0; i < AxisCount(); ++i) {
        Sint16 raw = RawAxis(i);
        if (i == 0 && (dpad & (SDL_HAT_LEFT | SDL_HAT_RIGHT))) {
            // When left and right are both held, left wins and gives -32768.
            raw = (dpad & SDL_HAT_LEFT) ? -32768 : 32767;
        } else if (i == 1 && (dpad & (SDL_HAT_UP | SDL_HAT_DOWN))) {
            raw = (dpad & SDL_HAT_UP) ? -32768 : 32767;
        }
        LONG absolute = Scale(i, raw);
        // In relative mode the change since the last sample is reported. Example: 40000 followed
        // by 40500 reports 500.
        s.*kAxisFields[i].field = relative_ ? absolute - lastAbsolute_[i] : absolute;
        lastAbsolute_[i] = absolute;
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        s.rgbButtons[i] = RawButton(i) ? 0x80 : 0;
    }
    // All four slots are written; those past HatCount read centred.
    for (int i = 0; i < 4; ++i) {
        s.rgdwPOV[i] = i < HatCount() ? PovFromHat(RawHat(i)) : kPovCentred;
    }
    state_ = s;
}

HRESULT JoystickDevice::Poll()
{
    if (!acquired_) {
        return DIERR_NOTACQUIRED;
    }
    // After DIERR_INPUTLOST only a new Acquire, which may reattach the pad, restarts polling.
    if (!InForeground() || !SDL_JoystickGetAttached(joystick_)) {
        // Losing the foreground or the device takes the acquisition away.
        acquired_ = false;
        return DIERR_INPUTLOST;
    }
    if (controller_) {
        // SDL's state is refreshed before Sample reads it.
        SDL_GameControllerUpdate();
    } else {
        SDL_JoystickUpdate();
    }
    Sample();
    return DI_OK;
}

HRESULT JoystickDevice::GetDeviceState(DWORD size, LPVOID data)
{
    // Only DIJOYSTATE2's size fits, matching the one format SetDataFormat accepts.
    if (!data || size != sizeof(DIJOYSTATE2)) {
        return DIERR_INVALIDPARAM;
    }
    if (!acquired_) {
        return DIERR_NOTACQUIRED;
    }
    // This copies the last snapshot and reads no new input; only Acquire and Poll refresh state_.
    std::memcpy(data, &state_, sizeof(DIJOYSTATE2));
    return DI_OK;
}
