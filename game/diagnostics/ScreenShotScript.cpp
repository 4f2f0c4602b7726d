/*
 * Turns key releases into numbered image captures and can fly the object it sits on. fixedUpdate
 * sets the recording flags that update reads to decide when a frame is due, while a release of F
 * can be picked up by either of them. Both ways of capturing end in TakeScreenShot, which owns the
 * image number and its stored copy.
 */
#include "game/diagnostics/ScreenShotScript.h"

#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Read by start and written by TakeScreenShot; numbering continues across runs because both use
// this one key.
constexpr const char* imageNameKey = "ImageName";

} // namespace

// The argument only selects the overload by its type. The table is static, so the returned span
// stays valid after the call.
std::span<const engine::EnumMember<ScreenShotScript::RotationAxes>> enumMembers(ScreenShotScript::RotationAxes) {
    using R = ScreenShotScript::RotationAxes;
    static constexpr engine::EnumMember<R> m[] = {
        {"MouseXAndY", R::MouseXAndY}, {"MouseX", R::MouseX}, {"MouseY", R::MouseY}};
    return m;
}

// The name "TakeScreenShot" is repeated in the invoke and cancelInvoke calls, so a rename has to
// reach all three.
void ScreenShotScript::describe(engine::TypeBuilder<ScreenShotScript>& t) {
    t.field("ImagePrefix", &ScreenShotScript::ImagePrefix)
        .field("imageName", &ScreenShotScript::imageName)
        .field("resolutionX", &ScreenShotScript::resolutionX)
        .field("CurrentTime", &ScreenShotScript::CurrentTime)
        .field("TakingScreenShots", &ScreenShotScript::TakingScreenShots)
        .field("VideoRecordingFPS", &ScreenShotScript::VideoRecordingFPS)
        .field("StartRecording", &ScreenShotScript::StartRecording)
        .field("inScreenShot", &ScreenShotScript::inScreenShot)
        .field("paused", &ScreenShotScript::paused)
        .field("AllowMovement", &ScreenShotScript::AllowMovement)
        .field("axes", &ScreenShotScript::axes)
        .field("sensitivityX", &ScreenShotScript::sensitivityX)
        .field("sensitivityY", &ScreenShotScript::sensitivityY)
        .field("minimumY", &ScreenShotScript::minimumY)
        .field("maximumY", &ScreenShotScript::maximumY)
        .field("rotationY", &ScreenShotScript::rotationY)
        .field("MoveSpeed", &ScreenShotScript::MoveSpeed)
        .field("ZoomAmount", &ScreenShotScript::ZoomAmount)
        .field("MaxZoom", &ScreenShotScript::MaxZoom)
        .field("ZoomSpeed", &ScreenShotScript::ZoomSpeed)
        .field("LockCurser", &ScreenShotScript::LockCurser)
        .method("TakeScreenShot", &ScreenShotScript::TakeScreenShot)
        .method("MoveCamera", &ScreenShotScript::MoveCamera);
}

// With nothing stored the number is 0, and since TakeScreenShot increments first, the first image
// is number 1.
void ScreenShotScript::start() { imageName = engine::Prefs::getInt(imageNameKey, 0); }

// update and fixedUpdate can both see the same release within one frame. If a physics step
// captures in frame 120, update finds 120 already stored and returns. The initial -1 matches no
// frame.
void ScreenShotScript::captureOnRelease() {
    if (!engine::Input::getKeyUp("f") || lastReleaseCaptured_ == engine::Time::frameCount()) return;
    lastReleaseCaptured_ = engine::Time::frameCount();
    TakeScreenShot();
}

void ScreenShotScript::fixedUpdate() {
    // Applied again at each step, so a change to LockCurser needs no other call to take effect.
    engine::Platform::current().setCursorLockState(LockCurser ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    captureOnRelease();
    if (engine::Input::getKeyUp("i")) StartRecording = true;
    if (engine::Input::getKeyUp("o")) {
        StartRecording = false;
        // Drops a capture that update has queued but that has not run yet.
        cancelInvoke("TakeScreenShot");
    }
    // TakingScreenShots is derived from StartRecording here at each step, so setting it directly
    // lasts only until the next one.
    if (!StartRecording) {
        TakingScreenShots = false;
        engine::Time::setTimeScale(1.0f);
    } else {
        TakingScreenShots = true;
    }
}

void ScreenShotScript::update() {
    if (AllowMovement) MoveCamera();
    captureOnRelease();
    if (engine::Input::getKeyUp("p")) {
        if (paused) {
            paused = false;
            engine::Time::setTimeScale(1.0f);
            engine::Console::log("Resume");
        } else {
            engine::Console::log("Pause");
            paused = true;
            engine::Time::setTimeScale(0.0f);
        }
    }
    if (TakingScreenShots) {
        CurrentTime += engine::Time::deltaTime();
        engine::Console::log("Current time" + std::to_string(CurrentTime));
        // At 12 frames per second the limit is about 0.083 s: with deltas of 0.02 s the fourth
        // sum, 0.08, is too small and the fifth, 0.10, is due. The reset drops the excess.
        if (CurrentTime > 1.0f / VideoRecordingFPS) {
            CurrentTime = 0.0f;
            engine::Time::setTimeScale(0.0f);
            invoke("TakeScreenShot", 0.0f);
        }
    }
    // Cleared at the end of update, so a capture taken by captureOnRelease above has its flag
    // lowered in the same call, while one from a physics step keeps it up until here.
    if (inScreenShot) {
        engine::Console::log("Out of Screen Shot");
        inScreenShot = false;
    }
}

// The number is raised and stored before the capture is requested, so it is used up whatever
// becomes of the request. From imageName 4 this stores 5 and asks for "Image 5.png".
void ScreenShotScript::TakeScreenShot() {
    inScreenShot = true;
    engine::Console::log("Taking Screen Shot");
    ++imageName;
    engine::Prefs::setInt(imageNameKey, imageName);
    engine::Console::log("Capturing Screen Shot");
    // The platform keeps the file inside its capture folder.
    engine::Platform::current().requestScreenCapture(ImagePrefix + std::to_string(imageName) + ".png", resolutionX);
    engine::Console::log("Done Screen Shot Capture");
}

// Key movement is scaled by the frame time, mouse and wheel input is not. Opposite keys cancel
// out, and two keys at right angles add up to a longer diagonal step.
void ScreenShotScript::MoveCamera() {
    engine::Transform& t = transform();
    const float step = MoveSpeed * engine::Time::deltaTime();
    // In the camera's own axes.
    if (engine::Input::getKey("w")) t.translate({0.0f, 0.0f, step});
    if (engine::Input::getKey("s")) t.translate({0.0f, 0.0f, -step});
    if (engine::Input::getKey("a")) t.translate({-step, 0.0f, 0.0f});
    if (engine::Input::getKey("d")) t.translate({step, 0.0f, 0.0f});

    const float mouseX = engine::Input::getAxis("Mouse X");
    const float mouseY = engine::Input::getAxis("Mouse Y");
    if (axes == RotationAxes::MouseX) {
        t.rotate({0.0f, mouseX * sensitivityX, 0.0f});
    } else {
        // Pitch accumulates in rotationY so that it can be clamped, while yaw is read back from
        // the transform. From 59, a mouse move of 0.2 at sensitivity 15 gives 62, clamped to 60
        // and written as -60. Roll is reset to 0.
        rotationY = engine::mathf::clamp(rotationY + mouseY * sensitivityY, minimumY, maximumY);
        const float yaw = t.localEulerAngles().y + (axes == RotationAxes::MouseXAndY ? mouseX * sensitivityX : 0.0f);
        t.setLocalEulerAngles({-rotationY, yaw, 0.0f});
    }

    const float wheel = engine::Input::getAxis("Mouse ScrollWheel");
    engine::Console::log("Zoom Value " + std::to_string(wheel));
    if (wheel != 0.0f) {
        ZoomAmount = engine::mathf::clamp(ZoomAmount + wheel, -MaxZoom, MaxZoom);
        // The move is limited by the room left after ZoomAmount has been updated. With MaxZoom 1,
        // ZoomAmount 0.5 and wheel 0.3, the amount becomes 0.8, the room 0.2 and the move 2 units
        // at ZoomSpeed 10.
        const float distance = std::min(std::abs(wheel), MaxZoom - std::abs(ZoomAmount)) * ZoomSpeed;
        t.translate({0.0f, 0.0f, wheel > 0.0f ? distance : -distance});
    }
}

} // namespace game
