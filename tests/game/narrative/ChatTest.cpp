/*
 * Checks the timing and visibility of typed chat lines, first for single lines and then for
 * conversations between two persons with a box each. Text appears one character per 0.04 s while a
 * looping sound plays; the end of typing stops the sound and starts a linger or a pause. Tests
 * step small frames until a visible change and compare the elapsed unscaled time with the sum of
 * gaps and waits. The conversation tests record the completion event through a listener that must
 * be in place before the conversation starts.
 */
#include "tests/game/narrative/NarrativeFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/narrative/ChatHandler.h"
#include "game/narrative/ChatingSystem.h"
#include "game/narrative/Typer.h"

using namespace engine;
using game::ChatHandler;
using game::ChatingSystem;
using game::Chats_Person_Type;
using game::Typer;

namespace {

// Four frames fit in one 0.04 s typing gap, and the time tolerances below are written as one or
// more of these frames.
constexpr float dt = 0.01f;

// A text with its typewriter and the looping typing sound beside it.
Typer& addTyper(SceneObject& object) {
    object.addComponent<Text>();
    auto& sound = object.addComponent<AudioSource>();
    sound.setPlayOnAwake(false);
    // A looping clip does not run out by itself, so isPlaying turning false marks the moment
    // typing ended; the tests wait on that.
    sound.setLoop(true);
    sound.setClip(AudioClip::tone("Typing", 0.1f, 900.0f, 0.3f));
    return object.addComponent<Typer>();
}

class NarrativeChatLine : public narrative_test::NarrativeFixture {
protected:
    void SetUp() override {
        NarrativeFixture::SetUp();
        loadBuiltScene("Chat", [&](Scene& s) {
            addGameplay(s);
            label = &s.createRoot("ChatText");
            label->setActive(false);
            typer = &addTyper(*label);
            handler = &s.createRoot("ChatHandler").addComponent<ChatHandler>();
            handler->chatText = label->getComponent<Text>();
            // Each entry is the linger in seconds followed by the text. The differing lingers of
            // 2, 3 and 0.5 s let a test tell whose linger hid the label.
            handler->chats = {{2.0f, std::string(25, 'a')}, {3.0f, "Over."}, {0.5f, "Go."}};
        });
    }
    std::string shown() const { return label->getComponent<Text>()->text(); }
    double now() const { return Time::state().unscaledTime; }

    SceneObject* label = nullptr;
    Typer* typer = nullptr;
    ChatHandler* handler = nullptr;
};

TEST_F(NarrativeChatLine, TwentyFiveCharactersTypeInTwentyFourGapsAndTheEndComesOneGapLater) {
    const double started = now();
    handler->showChat(0);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(shown(), "a");
    EXPECT_TRUE(label->getComponent<AudioSource>()->isPlaying());

    framesUntil([&] { return shown().size() == 25; }, 1000, dt);
    // The first character shows at once, so 25 characters need 24 gaps: 0.96 s.
    EXPECT_NEAR(now() - started, 24 * 0.04, dt + 1e-6);
    // The end: the typing sound stops, the linger (2 s) begins.
    framesUntil([&] { return !label->getComponent<AudioSource>()->isPlaying(); }, 100, dt);
    // The end is reported one gap after the last character, at 25 x 0.04 = 1.0 s, and the linger
    // counts from there.
    EXPECT_NEAR(now() - started, 25 * 0.04, dt + 1e-6);
    framesUntil([&] { return !label->activeSelf(); }, 1000, dt);
    // Two waits follow one another here, typing and linger, and each can overrun by up to a frame,
    // hence the tolerance of two frames.
    EXPECT_NEAR(now() - started, 25 * 0.04 + 2.0, 2 * dt + 1e-6);
    EXPECT_EQ(problems(), "");
}

TEST_F(NarrativeChatLine, ASecondLineWhileTheFirstLingersKeepsItsOwnFullLinger) {
    handler->showChat(2); // "Go." lingers 0.5 s
    framesUntil([&] { return !label->getComponent<AudioSource>()->isPlaying(); }, 1000, dt);
    // About 0.3 s of the first linger is left when the second line starts; a hide still pending
    // from it would remove the label long before the 3.2 s expected below.
    frames(20, dt); // 0.2 s into the first line's linger
    const double second = now();
    handler->showChat(1); // "Over." types 5 x 0.04 s, then lingers 3 s
    framesUntil([&] { return !label->activeSelf(); }, 10000, dt);
    EXPECT_NEAR(now() - second, 5 * 0.04 + 3.0, 2 * dt + 1e-6);
    EXPECT_EQ(shown(), "Over.");
}

TEST_F(NarrativeChatLine, TurningOffDuringTheLingerHidesAtOnceAndNothingHappensLater) {
    handler->showChat(1);
    framesUntil([&] { return !label->getComponent<AudioSource>()->isPlaying(); }, 1000, dt);
    frames(10, dt);
    handler->turnOffChat();
    EXPECT_FALSE(label->activeSelf());
    // Showing the label again makes a late hide visible. The 500 frames cover 5 s, well beyond the
    // 3 s linger that was cut short.
    label->setActive(true); // shown by something else: no stale hide comes for it
    frames(500, dt);
    EXPECT_TRUE(label->activeSelf());
}

TEST_F(NarrativeChatLine, TwoRequestsInARowTypeSideBySideAndBothReportTheirEnd) {
    // These requests go to the typer directly instead of through showChat, so the label has to be
    // switched on by hand.
    label->setActive(true);
    typer->showObjective("abcdef");
    typer->showObjective("xy");
    EXPECT_EQ(shown(), "x");
    frames(1, 0.04f);
    // Each routine writes its own text so far; the later writer of the frame wins.
    frames(1, 0.04f);
    // The words field holds the latest request, even though the routine of the earlier one is
    // still typing.
    EXPECT_EQ(typer->words, "xy");
    // Twelve frames, 0.48 s, have now passed. The two-character text finished early, so the
    // six-character routine wrote last and its full text remains.
    frames(10, 0.04f);
    EXPECT_EQ(shown(), "abcdef");
    // Both ends reached the handler: its hide is pending, the line goes after the linger.
    frames(int(2.0f / 0.04f) + 2, 0.04f);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(NarrativeChatLine, StopTypingKeepsTheTextSoFarAndTheSound) {
    label->setActive(true);
    typer->showObjective("abcdef");
    frames(2, 0.04f);
    typer->stopTyping();
    const std::string soFar = shown();
    frames(20, 0.04f);
    EXPECT_EQ(shown(), soFar);
    // Two gaps have passed out of the five that six characters need, so the text is still
    // incomplete when typing is stopped.
    EXPECT_LT(soFar.size(), 6u);
    EXPECT_TRUE(label->getComponent<AudioSource>()->isPlaying());
}

TEST_F(NarrativeChatLine, CharactersOfSeveralBytesAreTypedWhole) {
    label->setActive(true);
    // In UTF-8 these characters take two and three bytes; a typer stepping by bytes would show a
    // broken character after the first step.
    typer->showObjective("é€");
    EXPECT_EQ(shown(), "é");
    frames(1, 0.05f);
    EXPECT_EQ(shown(), "é€");
}

TEST_F(NarrativeChatLine, AWrongLineIndexIsReportedWithTheListNamed) {
    EXPECT_THROW(
        {
            try {
                handler->showChat(3);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "chat line 3 does not exist (there are 3)");
                // The inner catch is there to check the message; throwing again lets the
                // surrounding EXPECT_THROW see the exception type as well.
                throw;
            }
        },
        std::out_of_range);
}

class NarrativeConversation : public narrative_test::NarrativeFixture {
protected:
    void SetUp() override {
        NarrativeFixture::SetUp();
        loadBuiltScene("Talk", [&](Scene& s) {
            gameplay = addGameplay(s);
            // Looping over the addresses of the two members lets one body create both boxes and
            // store them, with the address also choosing the name.
            for (SceneObject** box : {&firstBox, &secondBox}) {
                *box = &s.createRoot(box == &firstBox ? "FirstBox" : "SecondBox");
                (*box)->addComponent<Image>();
                (*box)->setActive(false);
                // The text must be the box's first child, because textOf reads child 0.
                addTyper((*box)->createChild("Text"));
            }
            system = &s.createRoot("Chating").addComponent<ChatingSystem>();
            system->firstPersonBox = firstBox->getComponent<Image>();
            system->secondPersonBox = secondBox->getComponent<Image>();
            system->chatsPersonDetails = {{Chats_Person_Type::Player, "ui/ChatPlayer"},
                                          {Chats_Person_Type::Girl, "ui/ChatGirl"},
                                          {Chats_Person_Type::Boy, "ui/ChatBoy"}};
        });
    }
    std::string textOf(SceneObject* box) const {
        return box->transform().child(0).sceneObject().getComponent<Text>()->text();
    }
    game::ChatingManager talk(Chats_Person_Type first, Chats_Person_Type second, std::vector<game::Chats> lines) {
        game::ChatingManager m;
        m.firstPersonType = first;
        m.secondPersonType = second;
        m.chats = std::move(lines);
        return m;
    }
    // The conversation system plays `m` as its only conversation; its end is recorded here.
    void play(game::ChatingManager m) {
        system->chatingManager = {std::move(m)};
        // Run-time listeners are not copied with the record: added where it lives.
        system->chatingManager[0].onChatCompletion.addListener([this] {
            completions.push_back(Time::state().unscaledTime);
            // Sampled inside the event, since both boxes are already hidden by the time a test can
            // look after the completing frame.
            boxesShownAtCompletion = firstBox->activeSelf() || secondBox->activeSelf();
        });
        // Started after the listener is added: an empty conversation completes inside this very
        // call, and its event would otherwise go unrecorded.
        system->showChat(0);
    }

    Gameplay gameplay;
    SceneObject* firstBox = nullptr;
    SceneObject* secondBox = nullptr;
    ChatingSystem* system = nullptr;
    std::vector<double> completions;
    bool boxesShownAtCompletion = false;
};

TEST_F(NarrativeConversation, PlayerGirlPlayerEachInTheirBoxThenTheEventAndBothBoxesGo) {
    const double started = Time::state().unscaledTime;
    play(talk(Chats_Person_Type::Player, Chats_Person_Type::Girl,
              {{Chats_Person_Type::Player, "Hi."}, {Chats_Person_Type::Girl, "Hello."}, {Chats_Person_Type::Player, "Bye."}}));
    // The gameplay interface goes away and is not brought back here.
    EXPECT_FALSE(gameplay.miniMap->activeSelf());
    EXPECT_TRUE(firstBox->activeSelf());
    EXPECT_FALSE(secondBox->activeSelf());
    EXPECT_EQ(firstBox->getComponent<Image>()->sprite(), "ui/ChatPlayer");
    EXPECT_EQ(secondBox->getComponent<Image>()->sprite(), "ui/ChatGirl");

    // Line 1: 3 characters, typed after 3 gaps, then 1 s of pause.
    framesUntil([&] { return secondBox->activeSelf(); }, 1000, dt);
    // The second speaker's box opens after 0.12 s of typing and 1 s of pause, 1.12 s in all.
    EXPECT_NEAR(Time::state().unscaledTime - started, 3 * 0.04 + 1.0, 2 * dt + 1e-6);
    EXPECT_EQ(textOf(firstBox), "Hi.");
    EXPECT_EQ(textOf(secondBox), "H");

    // The third line goes back to the first box and replaces "Hi." there, while the second box
    // keeps its finished text on screen.
    framesUntil([&] { return textOf(firstBox) == "B"; }, 1000, dt);
    EXPECT_TRUE(secondBox->activeSelf());
    EXPECT_EQ(textOf(secondBox), "Hello.");

    ASSERT_GT(framesUntil([&] { return !completions.empty(); }, 1000, dt), 0);
    // The lines have 3, 6 and 4 characters, so typing takes 13 x 0.04 = 0.52 s; with three pauses
    // of 1 s, the last line's included, the total is 3.52 s.
    const double total = (3 + 6 + 4) * 0.04 + 3 * 1.0;
    EXPECT_NEAR(completions[0] - started, total, 4 * dt + 1e-6);
    EXPECT_TRUE(boxesShownAtCompletion); // the event runs, then the boxes go
    EXPECT_FALSE(firstBox->activeSelf());
    EXPECT_FALSE(secondBox->activeSelf());
    EXPECT_FALSE(system->isTalkComplete);
    EXPECT_FALSE(gameplay.miniMap->activeSelf());
}

TEST_F(NarrativeConversation, AnEmptyConversationCompletesAtOnce) {
    // Switched on beforehand so that the hiding done at completion can be observed, as no line of
    // this conversation would open the box.
    firstBox->setActive(true);
    play(talk(Chats_Person_Type::Player, Chats_Person_Type::Boy, {}));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(firstBox->activeSelf());
    EXPECT_FALSE(secondBox->activeSelf());
}

TEST_F(NarrativeConversation, TheFirstBoxTakesTheFirstPersonsPictureWhoeverSpeaksFirst) {
    play(talk(Chats_Person_Type::Girl, Chats_Person_Type::Boy, {{Chats_Person_Type::Boy, "Yo."}}));
    EXPECT_EQ(firstBox->getComponent<Image>()->sprite(), "ui/ChatGirl");
    EXPECT_EQ(secondBox->getComponent<Image>()->sprite(), "ui/ChatBoy");
    // The pictures follow the roles of first and second person, whereas the open box follows the
    // speaker, here the second person.
    EXPECT_FALSE(firstBox->activeSelf());
    EXPECT_TRUE(secondBox->activeSelf());
}

TEST_F(NarrativeConversation, BothPersonsOfOneTypeSpeakInTheFirstBox) {
    play(talk(Chats_Person_Type::Boy, Chats_Person_Type::Boy, {{Chats_Person_Type::Boy, "Me."}}));
    EXPECT_TRUE(firstBox->activeSelf());
    EXPECT_FALSE(secondBox->activeSelf());
}

TEST_F(NarrativeConversation, ALineOfAThirdPersonIsSkippedAndTheConversationStillEnds) {
    play(talk(Chats_Person_Type::Player, Chats_Person_Type::Girl,
              {{Chats_Person_Type::Boy, "Who?"}, {Chats_Person_Type::Girl, "Me."}}));
    // No frame has been stepped yet, so the unknown speaker's line costs no typing time or pause;
    // the next line opens its box within the same call.
    EXPECT_FALSE(firstBox->activeSelf());
    EXPECT_TRUE(secondBox->activeSelf());
    EXPECT_EQ(framesUntil([&] { return !completions.empty(); }, 1000, dt) > 0, true);
    EXPECT_TRUE(logged("neither person of the conversation"));
}

} // namespace
