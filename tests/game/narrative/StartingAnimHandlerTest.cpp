#include "tests/game/narrative/NarrativeFixture.h"

#include "engine/anim/Animation.h"
#include "game/narrative/CameraPositionController.h"
#include "game/narrative/StartingAnimHandler.h"

using namespace engine;
using game::StartingAnimHandler;

namespace {

class NarrativeIntro : public narrative_test::NarrativeFixture {
protected:
    // The level start with the intro: the intro object and its skip button, both authored
    // hidden, the cutscene camera (on, as the intro leaves it) and the black-out.
    void loadLevel(bool showIntro) {
        loadBuiltScene("Level", [&, showIntro](Scene& s) {
            gameplay = addGameplay(s);
            image = &addBlackOut(s);
            cutsceneCamera = &s.createRoot("CutsceneCamera");
            cutsceneCamera->addComponent<game::CameraLookAtTarget>();
            s.createRoot("CameraShots").addComponent<game::CameraPositionController>().objectiveCam = *cutsceneCamera;
            intro = &s.createRoot("StartingAnimation");
            intro->setActive(false);
            skip = &s.createRoot("SkipButton");
            skip->setActive(false);
            handler = &s.createRoot("Intro").addComponent<StartingAnimHandler>();
            handler->isToShowAnim = showIntro;
            handler->startingAnimation = *intro;
            handler->skipBtn = *skip;
        });
        ended = 0;
        handler->onCompleteAnim.addListener([this] { ++ended; });
    }
    // Whether the intro is over and the player is back in the game.
    void expectBackInGame() {
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(intro->activeSelf());
        EXPECT_FALSE(skip->activeSelf());
        EXPECT_FALSE(cutsceneCamera->activeSelf());
        EXPECT_TRUE(gameplay.mainCamera->activeSelf());
        EXPECT_TRUE(gameplay.miniMap->activeSelf());
    }

    Gameplay gameplay;
    Image* image = nullptr;
    SceneObject* cutsceneCamera = nullptr;
    SceneObject* intro = nullptr;
    SceneObject* skip = nullptr;
    StartingAnimHandler* handler = nullptr;
    int ended = 0;
};

TEST_F(NarrativeIntro, FirstIntroHasNoSkipAndOnceSeenEveryLaterStartOffersIt) {
    EXPECT_EQ(StartingAnimHandler::completedKey(), "FirstTimeUseStartinAnim");
    loadLevel(true);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(skip->activeSelf());
    EXPECT_FALSE(gameplay.miniMap->activeSelf()); // the gameplay interface is hidden

    handler->onAnimComplete(); // the intro's last animation event
    expectBackInGame();
    EXPECT_EQ(Prefs::getInt("FirstTimeUseStartinAnim"), 1);
    EXPECT_EQ(problems(), "");

    for (int start = 0; start < 2; ++start) {
        loadLevel(true);
        EXPECT_TRUE(intro->activeSelf());
        EXPECT_TRUE(skip->activeSelf());
    }
}

TEST_F(NarrativeIntro, SkipEndsTheIntroBehindTheBlackScreenWhichThenClears) {
    Prefs::setInt("FirstTimeUseStartinAnim", 1);
    loadLevel(true);
    frames(150); // the scene's opening fade is over
    handler->skipBtnPressed();
    EXPECT_TRUE(image->enabled());

    // Frames of 0.015 s: the intro ends in the frame that crosses 2 s (2.01), the screen clears in
    // the one that crosses 4.1 s (4.11).
    const float dt = 0.015f;
    EXPECT_EQ(framesUntil([&] { return ended > 0; }, 1000, dt), 134);
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 1.0f); // black while the intro ends
    expectBackInGame();

    EXPECT_EQ(framesUntil([&] { return !image->enabled(); }, 1000, dt), 274 - 134);
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(problems(), "");
}

TEST_F(NarrativeIntro, TheIntroClipsLastEventEndsTheIntro) {
    // As a level authors it: the handler sits on the intro object itself, whose clip player
    // sends the clip's last event to it.
    loadLevel(true);
    handler->startingAnimation = handler->sceneObject();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 3.0f;
    AnimationEvent last;
    last.time = 3.0f;
    last.function = "onAnimComplete";
    clip->events.push_back(last);
    auto& player = handler->sceneObject().addComponent<Animation>();
    player.clip = clip;
    player.play();

    EXPECT_EQ(framesUntil([&] { return ended > 0; }, 1000, 0.25f), 12);
    EXPECT_FALSE(handler->sceneObject().activeSelf());
    EXPECT_TRUE(gameplay.miniMap->activeSelf());
    EXPECT_EQ(Prefs::getInt("FirstTimeUseStartinAnim"), 1);
    EXPECT_EQ(problems(), "");
}

TEST_F(NarrativeIntro, ALevelWithoutTheIntroStartsUntouched) {
    Prefs::setInt("FirstTimeUseStartinAnim", 1);
    loadLevel(false);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_FALSE(skip->activeSelf());
    EXPECT_TRUE(gameplay.miniMap->activeSelf());
}

} // namespace
