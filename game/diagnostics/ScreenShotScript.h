#pragma once

#include "engine/data/Reflection.h"

#include <span>
#include <string>

namespace game {

// A developer's capture tool on a camera: F saves a screenshot ("Image 1.png", "Image 2.png", ...
// numbered across runs through "ImageName"), I and O start and stop recording frames at
// `VideoRecordingFPS`, P pauses, and with `AllowMovement` the camera flies with W A S D, the
// mouse and the wheel. While it is not recording it keeps the game at full speed.
class ScreenShotScript : public engine::Behaviour {
public:
    enum class RotationAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    std::string ImagePrefix = "Image ";
    int imageName = 0; // the last image's number
    int resolutionX = 4; // the capture is this many times the screen size
    float CurrentTime = 0.0f;
    bool TakingScreenShots = false;
    float VideoRecordingFPS = 12.0f;
    bool StartRecording = false;
    bool inScreenShot = false;
    bool paused = false;
    bool AllowMovement = false;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationY = 0.0f;
    float MoveSpeed = 20.0f;
    float ZoomAmount = 0.0f;
    float MaxZoom = 1e8f;
    float ZoomSpeed = 10.0f;
    bool LockCurser = false;

    static void describe(engine::TypeBuilder<ScreenShotScript>& t);

    // Once before the first frame.
    void start() override;
    // Every physics step.
    void fixedUpdate() override;
    // Every frame.
    void update() override;

    void TakeScreenShot();
    void MoveCamera();

private:
    // F takes one capture per release, whether the frame or a physics step sees it first.
    void captureOnRelease();
    long long lastReleaseCaptured_ = -1;
};

std::span<const engine::EnumMember<ScreenShotScript::RotationAxes>> enumMembers(ScreenShotScript::RotationAxes);

} // namespace game
