#pragma once
// A game pad of a test's making, plugged in and out through SDL's virtual joysticks. Each plug-in
// is a new SDL device of the same product, as a real pad is when it is plugged in again.
#include <SDL.h>

class VirtualPad {
public:
    // A pad with a game-controller mapping (left stick x/y, face buttons); product tells pads apart.
    explicit VirtualPad(Uint16 product);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Plugs the pad in, stick centred and buttons up; false with SDL's error when it cannot.
    bool PlugIn();
    // Puts the stick's x axis (SDL's -32768 full left to 32767 full right) and button 0 (the
    // south face button).
    void Set(Sint16 stickX, bool button0);
    // Pulls the pad out, leaving its stick and button as they were.
    void Unplug();

private:
    SDL_VirtualJoystickDesc desc_{};
    SDL_Joystick* handle_ = nullptr;
};
