/*
 * Drives an SDL virtual game controller for tests. The constructor fills in the device
 * description. PlugIn initialises SDL's game-controller subsystem when needed, then replaces any
 * earlier device with a newly attached and opened one. Set writes the left stick's x axis and the
 * A button on the open handle. Unplug finds the device's current index by instance ID, detaches it
 * and closes the handle; the destructor unplugs.
 */
#include "tests/support/VirtualPad.h"

VirtualPad::VirtualPad(Uint16 product)
{
    desc_.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc_.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis and one button for each of SDL's game-controller axes and buttons.
    desc_.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc_.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc_.vendor_id = 0x7e57;
    desc_.product_id = product;
    desc_.name = "Test pad";
}

VirtualPad::~VirtualPad()
{
    Unplug();
}

bool VirtualPad::PlugIn()
{
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    // A second PlugIn first detaches the earlier device, so each plug-in yields a new device.
    Unplug();
    int index = SDL_JoystickAttachVirtualEx(&desc_);
    if (index < 0) {
        return false;
    }
    handle_ = SDL_JoystickOpen(index);
    if (!handle_) {
        // Detaches the device when opening it fails, so no unopened pad stays attached.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    return true;
}

void VirtualPad::Set(Sint16 stickX, bool button0)
{
    // Does nothing while the pad is unplugged.
    if (handle_) {
        SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_LEFTX, stickX);
        SDL_JoystickSetVirtualButton(handle_, SDL_CONTROLLER_BUTTON_A, button0 ? 1 : 0);
    }
}

void VirtualPad::Unplug()
{
    if (!handle_) {
        return;
    }
    // Device indices shift as devices come and go, so the index is looked up by instance ID, not
    // kept from PlugIn.
    SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
}
