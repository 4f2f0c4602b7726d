#pragma once

namespace engine {

// The hands an input came from: a finger on the screen, or a desktop device.
enum class InputKind { Touch, Keyboard, Mouse, Gamepad };

// Whether the player's last input was a finger, and how far the touch controls have faded in or
// out since that changed, on the world's clock (so a headless run fades frame by frame alike).
// Before any input the touch controls show on a device with a touch screen; a run without a
// window counts as one (it stands for the phone).
class InputModality {
public:
    static constexpr float fadeSeconds = 0.2f;

    // What shows before any input arrives; changes nothing once one has.
    void setTouchScreen(bool present);
    void note(InputKind kind, double now);
    bool touchLast() const { return touch_; }
    // 1: the touch controls fully shown, 0: faded out; a change fades from where the last one was.
    float touchShown(double now) const;

private:
    bool touch_ = true;
    bool noted_ = false;
    bool fading_ = false;
    float from_ = 1.0f;
    double since_ = 0.0;
};

} // namespace engine
