/*
 * Moves bodies into and out of a trigger, and flies a ball into a wall, to check what the two
 * handlers do on contact. The fixture opens the scene and hooks listeners onto the gate's enter,
 * stay and exit events; tests then place bodies, advance whole physics steps and compare the
 * counts, the recorded times and the switched objects. Delays are checked by counting steps of
 * 0.02 s, so 50 steps make one second. Handler settings are changed before the body is moved, so
 * that they are in force at the contact.
 */
#include "game/mission/ScriptingFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/mission/CollisionHandler.h"
#include "game/mission/TriggerHandler.h"

using engine::Vector3;
using game::CollisionHandler;
using game::TriggerHandler;

namespace {

// Frames of one physics step each, so steps and frames line up.
constexpr float step = 0.02f;

class TriggerHandlerTest : public testing_support::ScriptingFixture {
protected:
    // The listeners go on before the first frames, so an unwanted contact at the start would show
    // up in the counts. They capture this and write to the fixture's counters.
    void SetUp() override {
        ScriptingFixture::SetUp();
        openTestScene("Triggers");
        gate = &component<TriggerHandler>("/Gate");
        gate->triggerEnterDetails.triggerEvent.addListener([this] { ++entered; });
        gate->triggerStayDetails.triggerEvent.addListener([this] {
            stayTimes.push_back(engine::Time::state().time);
        });
        gate->triggerExitDetails.triggerEvent.addListener([this] { ++exited; });
        frames(2, step);
    }
    // Sets the position outright, so the body is never anywhere between the two places.
    void moveTo(const std::string& path, Vector3 where) { at(path).transform().setPosition(where); }
    void steps(int n) { frames(n, step); }

    TriggerHandler* gate = nullptr;
    int entered = 0;
    int exited = 0;
    std::vector<double> stayTimes;
};

TEST_F(TriggerHandlerTest, AListedTagSwitchesTheObjectsAndInvokesTheEventInTheFrameOfTheContact) {
    moveTo("/Walker", {0, 0, 0});
    steps(1);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(active("/Door"));
    EXPECT_FALSE(active("/Lamp"));
    moveTo("/Walker", {10, 0, 0});
    steps(1);
    EXPECT_EQ(exited, 1);
    EXPECT_TRUE(active("/Lamp"));
}

// Each body is taken out again before the next one comes in, which gives both the enter and the
// exit a chance to act wrongly.
TEST_F(TriggerHandlerTest, AnUnlistedOrWrongCaseTagDoesNothing) {
    for (const char* body : {"/Lowercase", "/Crate"}) {
        moveTo(body, {0, 0, 0});
        steps(3);
        moveTo(body, {0, 30, 0});
        steps(3);
    }
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(exited, 0);
    EXPECT_FALSE(active("/Door"));
    EXPECT_TRUE(active("/Lamp"));
}

// The handler acts once per matching list entry, not once per contact: two of the three entries
// match the walker, so one entry into the gate counts 2.
TEST_F(TriggerHandlerTest, ATagListedTwiceActsTwice) {
    gate->comparingTag = {"Player", "Untagged", "Player"};
    moveTo("/Walker", {0, 0, 0});
    steps(1);
    EXPECT_EQ(entered, 2);
}

TEST_F(TriggerHandlerTest, MomentsWhoseFlagIsOffDoNothing) {
    gate->isTriggerEnter = false;
    gate->isTriggerExit = false;
    moveTo("/Walker", {0, 0, 0});
    steps(3);
    moveTo("/Walker", {10, 0, 0});
    steps(3);
    EXPECT_EQ(entered + exited, 0);
    EXPECT_TRUE(stayTimes.empty());
}

// Standing inside for 3 seconds with a stay delay of 1 second: one event per physics step, each
// 1 second after its step; none is lost when the walker leaves before they are due.
TEST_F(TriggerHandlerTest, AStayWithADelayInvokesOncePerStepEachASecondAfterIt) {
    gate->isTriggerStay = true;
    moveTo("/Walker", {0, 0, 0});
    steps(1); // entry
    // The contact step counts as the entry and brings no stay, so the first stay belongs to the
    // step after it.
    const double firstStay = engine::Time::state().time + step;
    steps(150); // 3 seconds inside
    moveTo("/Walker", {10, 0, 0});
    const double left = engine::Time::state().time;
    steps(1);
    ASSERT_FALSE(stayTimes.empty());
    const std::size_t beforeLeaving = stayTimes.size();
    // 60 steps are 1.2 s, enough for the 1 s delay of the last stay to run out. When the walker
    // left after 3 s, only the stays of about the first 2 s had been delivered, and the rest were
    // still waiting.
    steps(60);
    ASSERT_EQ(stayTimes.size(), 150u);
    EXPECT_LT(beforeLeaving, stayTimes.size()) << "the last ones come after the walker has left";
    EXPECT_NEAR(stayTimes.front(), firstStay + 1.0, step * 1.5);
    EXPECT_NEAR(stayTimes.back(), left + 1.0, step * 1.5);
    for (std::size_t i = 1; i < stayTimes.size(); ++i) EXPECT_NEAR(stayTimes[i] - stayTimes[i - 1], step, 1e-4);
}

// Ten steps are 0.2 s, so the stays made so far are still waiting out their 1 s delay when the
// gate goes inactive. The 2 s that follow would have delivered them.
TEST_F(TriggerHandlerTest, DeactivatingTheHandlerStopsItsPendingActions) {
    gate->isTriggerStay = true;
    moveTo("/Walker", {0, 0, 0});
    steps(10);
    at("/Gate").setActive(false);
    steps(100);
    EXPECT_TRUE(stayTimes.empty());
}

// 0.5 s is 25 steps: the gate has to be there after 20 and gone after 30.
TEST_F(TriggerHandlerTest, DestroysItsOwnObjectAfterTheDestroyTime) {
    gate->triggerEnterDetails.isToDestroyOnTrigger = true;
    gate->triggerEnterDetails.destroyTime = 0.5f;
    moveTo("/Walker", {0, 0, 0});
    steps(20);
    EXPECT_NE(world->find("/Gate"), nullptr);
    steps(10);
    EXPECT_EQ(world->find("/Gate"), nullptr);
}

TEST_F(TriggerHandlerTest, ACollisionWithAListedTagBeginsAndEndsItsActions) {
    auto& wall = component<CollisionHandler>("/Wall");
    int begun = 0;
    int ended = 0;
    // Starts as true so that the check below also fails if the listener never runs.
    bool lampAtContact = true;
    wall.collisionEnterDetails.collisionEvent.addListener([&] {
        ++begun;
        lampAtContact = active("/Lamp");
    });
    wall.collisionExitDetails.collisionEvent.addListener([&] { ++ended; });
    // The ball flies into the wall, and is then taken away.
    at("/Ball").getComponent<engine::Rigidbody>()->setVelocity({0, 0, 10});
    steps(40);
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(lampAtContact) << "the objects are switched before the event";
    moveTo("/Ball", {0, 0, -20});
    // Moving the ball does not stop it; without this it would keep its velocity and could reach
    // the wall again.
    at("/Ball").getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
    steps(3);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(active("/Lamp"));
}

// The "other object" flag destroys the handler's own object, after its own time: the action
// knows only its own component.
TEST_F(TriggerHandlerTest, TheOtherObjectFlagDestroysTheHandlersOwnObject) {
    auto& wall = component<CollisionHandler>("/Wall");
    wall.collisionEnterDetails.isOtherObjectToDestroyOnCollision = true;
    wall.collisionEnterDetails.otherObjectDestroyTime = 0.2f;
    at("/Ball").getComponent<engine::Rigidbody>()->setVelocity({0, 0, 10});
    // 1.2 s covers the flight to the wall and the 0.2 s delay after the contact.
    steps(60);
    EXPECT_EQ(world->find("/Wall"), nullptr);
    EXPECT_NE(world->find("/Ball"), nullptr);
}

} // namespace
