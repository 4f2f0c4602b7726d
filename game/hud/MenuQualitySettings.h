#pragma once

#include <memory>

#include "game/hud/Element.h"

namespace engine {
class Animation;
class AnimationClip;
class PostProcessVolume;
class SceneObject;
struct DepthOfField;
} // namespace engine

namespace game {

// The quality menu: shown while the character's cursor is free and hidden while it is locked, by
// its show and hide clips, with the depth of field of the post-processing volume blurring the view
// behind it. Its buttons set the quality level (post-processing off on the two lowest), restart
// the scene and quit.
class MenuQualitySettings : public Element {
public:
    engine::Ref<engine::SceneObject> animatedCanvas;
    std::shared_ptr<const engine::AnimationClip> animationShow;
    std::shared_ptr<const engine::AnimationClip> animationHide;
    engine::Ref<engine::Animation> animationComponent;
    bool menuIsEnabled = false;
    engine::Ref<engine::PostProcessVolume> postProcessingVolume;
    engine::Ref<engine::PostProcessVolume> postProcessingVolumeScope;

    // Once before the first frame.
    void start() override;
    void Tick() override;

    void Show();
    void Hide();
    void SetPostProcessingState(bool value);
    void SetQualityVeryLow() { setQuality(0, false); }
    void SetQualityLow() { setQuality(1, false); }
    void SetQualityMedium() { setQuality(2, true); }
    void SetQualityHigh() { setQuality(3, true); }
    void SetQualityVeryHigh() { setQuality(4, true); }
    void SetQualityUltra() { setQuality(5, true); }
    void Restart();
    void Quit();

    // The depth-of-field effect of the first volume; nullptr without that volume.
    engine::DepthOfField* depthOfField() const;

    static void describe(engine::TypeBuilder<MenuQualitySettings>& t);

private:
    void setQuality(int level, bool postProcessing);
    void play(const std::shared_ptr<const engine::AnimationClip>& clip);
    void setDepthOfField(bool enabled);
};

} // namespace game
