/*
 * Runs the input path from injected keys, axes, on-screen controls and actions, through
 * InputRouter, to methods called by name on a component. Pilot is the receiver: it writes each
 * callback as a line of text, so a test compares the whole sequence in order. Tests build a scene,
 * inject input and then advance frames, because routes are served when a frame runs. The input
 * bindings and the asset database are reached through shared current objects, so a test that sets
 * them clears them again. The last test needs no world and only checks the errors for bad assets.
 */
#include "support/AssetFolderFixture.h"
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRouter.h"
#include "engine/input/RegisterInput.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Vectors are rounded to two decimals, so a diagonal reads (0.71,0.71). With %g a plain 1 prints
// as "1", without trailing zeros.
std::string show(const CallbackContext& c) {
    char value[48];
    if (c.isVector()) std::snprintf(value, sizeof value, "(%.2f,%.2f)", c.vectorValue.x, c.vectorValue.y);
    else std::snprintf(value, sizeof value, "%g", c.floatValue);
    return c.action + " " + inputActionPhaseName(c.phase) + " " + value;
}

// Stands in for the character: records every callback it gets.
class Pilot : public Behaviour {
public:
    std::vector<std::string> calls;
    void OnTryFire(const CallbackContext& c) { calls.push_back(show(c)); }
    void OnMove(const CallbackContext& c) { calls.push_back(show(c)); }
    // Records the frame as well, since the hold test is about when each phase arrives.
    void OnTryHolster(const CallbackContext& c) {
        calls.push_back(show(c) + " at frame " + std::to_string(Time::frameCount()));
    }
    // Takes no context, so a route to it is called for Performed only; Started and Cancelled do
    // not reach it.
    void Jump() { calls.push_back("Jump"); }
    // Routes find operations by these names: "Pilot.OnTryFire" is looked up as the type Pilot and
    // the method registered as OnTryFire. A method left out here cannot be routed to.
    static void describe(TypeBuilder<Pilot>& t) {
        t.method("OnTryFire", &Pilot::OnTryFire)
            .method("OnMove", &Pilot::OnMove)
            .method("OnTryHolster", &Pilot::OnTryHolster)
            .method("Jump", &Pilot::Jump);
    }
};

// Fire and Move also accept an on-screen control of the same name. The hold of 0.45 s differs from
// the default of 0.4 s, so the hold test can tell whether the authored duration is used.
const char* const playerActions = R"(
actions:
  - name: Fire
    kind: button
    bindings: [Mouse0, {onScreen: Fire}]
  - name: Move
    kind: vector2
    bindings:
      - {composite: 2d, up: W, down: S, left: A, right: D}
      - {onScreen: Move}
  - name: Holster
    interaction: {type: hold, duration: 0.45}
    bindings: [H]
  - name: Jump
    bindings: [Space]
)";

class InputRouterTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the types are registered, since scenes and routes
        // look components up by type name.
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        registerInputTypes(TypeRegistry::instance());
        TypeRegistry::instance().add<Pilot>();
    }

    std::shared_ptr<const InputActionAsset> asset(const char* yaml) {
        LoadContext ctx("input/Player.yaml");
        auto a = InputActionAsset::read(YamlDocument::parse(yaml, ctx).root(), ctx);
        // Assets read here are meant to be valid, so each load error fails the test with its text.
        for (const LoadError& e : ctx.errors()) ADD_FAILURE() << e.text();
        return a;
    }

    // A player object with a router and a pilot, built in code.
    Pilot& player(std::vector<InputRoute> routes, const char* actions = playerActions) {
        loadBuiltScene("S", [](Scene& s) { s.createRoot("Player"); });
        SceneObject& p = *world->find("Player");
        auto& router = p.addComponent<InputRouter>();
        router.actions = actions ? asset(actions) : nullptr;
        router.routes = std::move(routes);
        return p.addComponent<Pilot>();
    }
};

TEST_F(InputRouterTest, RouteCallsTheOperationWithPhaseValueAndKind) {
    // The empty braces are the target: left empty, the route calls a component on the router's own
    // object.
    Pilot& pilot = player({{"Fire", "Pilot.OnTryFire", {}}, {"Move", "Pilot.OnMove", {}}});
    Input::injectMouseButton(0, true);
    frames(1);
    Input::injectKey("W", true);
    // W and D arrive in one frame but are handled one after the other, so Move first reports (0,1)
    // and then the diagonal.
    Input::injectKey("D", true);
    frames(1);
    Input::injectMouseButton(0, false);
    // Releasing W while D is still down leaves (1,0), which is a change and so a Performed. Only
    // when D is released too does Move reach zero and cancel.
    Input::injectKey("W", false);
    Input::injectKey("D", false);
    frames(1);
    // Two keys together are scaled back to length 1, so each axis of the diagonal is 0.71 and not
    // 1.
    EXPECT_THAT(pilot.calls, ElementsAre("Fire Started 1", "Fire Performed 1",                //
                                         "Move Started (0.00,1.00)", "Move Performed (0.00,1.00)", // W
                                         "Move Performed (0.71,0.71)",                        // W+D
                                         "Fire Cancelled 0",                                  //
                                         "Move Performed (1.00,0.00)", "Move Cancelled (0.00,0.00)"));
}

// A rebinding reaches a router that is already reading: the next frame reads the new key only.
TEST_F(InputRouterTest, ARebindingAppliesAtTheNextFrame) {
    Pilot& pilot = player({{"Jump", "Pilot.Jump", {}}});
    Input::injectKey("Space", true);
    frames(1);
    Input::injectKey("Space", false);
    frames(1);
    std::string why;
    // The asset given here is parsed anew and is not the router's own object. The change still
    // reaches the router, because the router reads the current bindings and the action is found by
    // its name.
    ASSERT_TRUE(InputBindings::current().rebind(*asset(playerActions), {"Jump", "", BindingDevice::Keyboard}, Key::K, &why))
        << why;
    // Both keys are pressed and released after the rebind, each step in its own frame. Space must
    // now do nothing, and K must call Jump.
    for (const char* key : {"Space", "K"}) {
        Input::injectKey(key, true);
        frames(1);
        Input::injectKey(key, false);
        frames(1);
    }
    EXPECT_THAT(pilot.calls, ElementsAre("Jump", "Jump")); // Space once before, K once after
    // These bindings are shared, so they are cleared to give the next test the authored keys.
    InputBindings::current().clear();
}

TEST_F(InputRouterTest, HoldGivesStartedThenPerformedAfterItsDurationThenCancelled) {
    Pilot& pilot = player({{"Holster", "Pilot.OnTryHolster", {}}});
    frames(1); // frame 2
    Input::injectKey("H", true);
    frames(1); // frame 3: pressed at 0.0 s of holding
    // These six steps are frames 4 to 9, so the release injected after them is seen in frame 10.
    frames(6, 0.1f);
    Input::injectKey("H", false);
    frames(1);
    // 0.45 s of real time after the press passes in frame 8 (frames of 0.1 s from frame 4); the
    // default hold of 0.4 s would have performed in frame 7.
    EXPECT_THAT(pilot.calls, ElementsAre("Holster Started 1 at frame 3", "Holster Performed 1 at frame 8",
                                         "Holster Cancelled 0 at frame 10"));
}

TEST_F(InputRouterTest, InjectedActionsAndOnScreenControlsReachTheirRoutes) {
    Pilot& pilot = player({{"Fire", "Pilot.OnTryFire", {}}, {"Move", "Pilot.OnMove", {}}, {"Jump", "Pilot.Jump", {}}});
    // An injected action goes to its routes in exactly the phase given, so no Started comes before
    // this Performed. Without a value, Performed carries 1.
    Input::injectAction("Fire", InputActionPhase::Performed);
    Input::injectAction("Move", InputActionPhase::Performed, Vector2{0.25f, -1.0f});
    Input::injectAction("Jump", InputActionPhase::Started); // no context form: performed only
    Input::injectAction("Jump", InputActionPhase::Performed);
    frames(1);
    EXPECT_TRUE(Input::hasAction("Jump"));
    // Crouch is not among the player's actions, so it is unknown here even though other assets may
    // define it.
    EXPECT_FALSE(Input::hasAction("Crouch"));
    // An on-screen control acts like a held button and goes through the interaction, so it gives
    // both Started and Performed, unlike the injected action above.
    Input::setOnScreenControl("Fire", 1.0f);
    frames(1);
    EXPECT_THAT(pilot.calls, ElementsAre("Fire Performed 1", "Move Performed (0.25,-1.00)", "Jump",
                                         "Fire Started 1", "Fire Performed 1"));
}

TEST_F(InputRouterTest, RouteToAnotherObjectByTarget) {
    loadBuiltScene("S", [](Scene& s) {
        s.createRoot("Player");
        s.createRoot("Arms");
    });
    SceneObject& arms = *world->find("Arms");
    Pilot& pilot = arms.addComponent<Pilot>();
    auto& router = world->find("Player")->addComponent<InputRouter>();
    // The router sits on Player but the Pilot only on Arms, so the call can arrive only through
    // the target. No actions asset is set, which shows that an injected action reaches its route
    // without one.
    router.routes = {{"Fire", "Pilot.OnTryFire", Ref<SceneObject>(&arms)}};
    Input::injectAction("Fire", InputActionPhase::Cancelled);
    frames(1);
    // An injected Cancelled without a value carries 0, where Performed carries 1.
    EXPECT_THAT(pilot.calls, ElementsAre("Fire Cancelled 0"));
}

TEST_F(InputRouterTest, UnresolvableRoutesAreReportedAndSkipped) {
    // The first four routes each fail at a different step: an unknown component type, a known type
    // without that operation, a call with no type before a dot, and an action the asset does not
    // define. Each has its own message below.
    player({{"Fire", "Character.OnTryFire", {}},
            {"Fire", "Pilot.OnFly", {}},
            {"Fire", "OnTryFire", {}},
            {"Reload", "Pilot.OnTryFire", {}},
            {"Fire", "InputRouter.Ping", {}}});
    Input::injectAction("Fire", InputActionPhase::Performed);
    frames(1);
    EXPECT_TRUE(logged("InputRouter on 'Player': route 'Fire -> Character.OnTryFire': no component type named 'Character'"));
    EXPECT_TRUE(logged("route 'Fire -> Pilot.OnFly': Pilot has no operation 'OnFly' taking a CallbackContext"));
    EXPECT_TRUE(logged("route 'Fire -> OnTryFire': the call must be written Type.operation"));
    EXPECT_TRUE(logged("route 'Reload -> Pilot.OnTryFire': the actions asset has no action 'Reload'"));
}

TEST_F(InputRouterTest, MissingTargetComponentIsReportedOnce) {
    loadBuiltScene("S", [](Scene& s) { s.createRoot("Player"); });
    auto& router = world->find("Player")->addComponent<InputRouter>();
    router.routes = {{"Fire", "Pilot.OnTryFire", {}}};
    // The action comes in three frames running, but the missing Pilot may be logged only once.
    // Otherwise a held or repeated input would fill the log.
    for (int i = 0; i < 3; ++i) {
        Input::injectAction("Fire", InputActionPhase::Performed);
        frames(1);
    }
    EXPECT_EQ(capture->count("route 'Fire -> Pilot.OnTryFire': no Pilot on 'Player'"), 1);
}

// The whole authored path: an asset under assets/input, a scene naming it and the routes.
TEST_F(InputRouterTest, RouterAndAssetLoadFromYaml) {
    const TempDirectory root;
    // Opening a file for writing does not create its folder, so both folders must exist before the
    // streams below.
    std::filesystem::create_directories(root / "input");
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the database reads it.
    std::ofstream(root / "input/Player.yaml") << playerActions;
    // The Jump route names no target and so uses the router's own object, while Fire names the
    // same object by its path.
    std::ofstream(root / "scenes/Test.yaml") << R"(
objects:
  - name: Player
    components:
      - type: InputRouter
        actions: input/Player.yaml
        routes:
          - {action: Jump, call: Pilot.Jump}
          - {action: Fire, call: Pilot.OnTryFire, target: /Player}
      - type: Pilot
)";
    AssetDatabase db(root.path());
    // The scene's asset path is resolved through the current database, so it must be set before
    // the scene runs. It points at a local object and is set back to null before that object is
    // destroyed.
    AssetDatabase::setCurrent(&db);
    testing_support::runSceneFile(*world, db, root / "scenes/Test.yaml");
    Input::injectKey("Space", true);
    frames(1);
    Pilot* pilot = world->find("Player")->getComponent<Pilot>();
    // Stops here if the scene did not create the Pilot, because the next line reads through the
    // pointer.
    ASSERT_NE(pilot, nullptr);
    EXPECT_THAT(pilot->calls, ElementsAre("Jump"));
    AssetDatabase::setCurrent(nullptr);
}

TEST_F(InputRouterTest, GamepadStickAndButtonsDriveTheirActions) {
    Pilot& pilot = player({{"Move", "Pilot.OnMove", {}}, {"Fire", "Pilot.OnTryFire", {}}}, R"(
actions:
  - name: Move
    kind: vector2
    bindings: [{composite: 2d, up: W, down: S, left: A, right: D}, {gamepad: leftStick}]
  - name: Fire
    bindings: [Mouse0, GamepadRightTrigger]
)");
    // A frame with nothing pressed must call nothing; the list below would show any extra call.
    frames(1);
    // The front end writes a stick's two axes; a full diagonal counts as full deflection.
    Input::setAxis("Gamepad Left X", 1.0f);
    // Both axes are set before the frame and read as one stick, so Move starts once with the
    // diagonal. W and D, being separate keys, give one call each. The pair (1,1) is longer than 1
    // and is scaled back to (0.71,0.71).
    Input::setAxis("Gamepad Left Y", 1.0f);
    // The trigger is never released in this test, so no Fire Cancelled is expected.
    Input::injectKey(Key::GamepadRightTrigger, true);
    frames(1);
    Input::setAxis("Gamepad Left X", 0.0f);
    Input::setAxis("Gamepad Left Y", 0.0f);
    frames(1);
    EXPECT_THAT(pilot.calls, ElementsAre("Move Started (0.71,0.71)", "Move Performed (0.71,0.71)",
                                         "Fire Started 1", "Fire Performed 1", "Move Cancelled (0.00,0.00)"));
}

TEST(InputActionAssetErrors, BadAssetsNameTheProblemAndWhere) {
    struct Case {
        const char* yaml;
        const char* message;
    };
    const Case cases[] = {
        {"actions:\n  - name: Fire\n    bindings: [Spacebar]\n", "3:16: action 'Fire', binding 1: unknown key 'Spacebar'"},
        {"actions:\n  - name: Lean\n    kind: value\n    bindings: [{mouse: delta}]\n",
         "'mouse delta' gives a 2D value but action 'Lean' is a value of one axis"},
        {"actions:\n  - name: Move\n    kind: vector2\n    bindings: [W]\n", "'W' gives one axis but action 'Move' is a vector2"},
        {"actions:\n  - name: Look\n    kind: vector2\n    interaction: hold\n",
         "action 'Look': only button actions take an interaction"},
        {"actions:\n  - name: Fire\n    interaction: {type: squeeze}\n", "unknown type 'squeeze' (expected press, hold or tap)"},
        {"actions:\n  - name: Fire\n  - name: Fire\n", "action 'Fire' is defined twice"},
        {"actions:\n  - name: Fire\n    bindings: [{composite: 2d, up: W}]\n", "needs up, down, left and right keys"},
        {"actions:\n  - name: Fire\n    button: yes\n", "unknown entry 'button'"},
        {"- Fire\n", "a map with an 'actions' list"},
        {"actions:\n  - name: Jump\n    bindings: [Space]\n  - name: Fire\n    bindings: [Mouse0, space]\n",
         "5:24: action 'Fire', binding 2: key Space is already bound (action 'Jump', line 3)"},
        {"actions:\n  - name: Fire\n    bindings: [Mouse0, {mouse: left}]\n", "key Mouse0 is already bound"},
        {"actions:\n  - name: Move\n    kind: vector2\n    bindings: [{composite: 2d, up: W, down: S, left: A, right: D}]\n"
         "  - name: Run\n    bindings: [D]\n",
         "action 'Run', binding 1: key D is already bound (action 'Move', line 4)"},
        {"actions:\n  - name: Look\n    kind: vector2\n    bindings: [{gamepad: leftStick}, {gamepad: leftStick}]\n",
         "gamepad leftStick is already bound"},
        {"actions:\n  - name: Move\n    kind: vector2\n    bindings: [{gamepad: middleStick}]\n",
         "unknown gamepad control 'middleStick' (expected leftStick or rightStick"},
        {"actions:\n  - name: Lean\n    kind: value\n    bindings: [{gamepad: rightStick}]\n",
         "'gamepad rightStick' gives a 2D value but action 'Lean' is a value of one axis"},
    };
    for (const Case& c : cases) {
        LoadContext ctx("input/Bad.yaml");
        InputActionAsset::read(YamlDocument::parse(c.yaml, ctx).root(), ctx);
        // Stops before front() is called on an empty list, and prints the YAML that was wrongly
        // accepted.
        ASSERT_FALSE(ctx.ok()) << c.yaml;
        // Only the first error is compared, so each text must raise the expected error before any
        // other.
        EXPECT_THAT(ctx.errors().front().text(), HasSubstr(c.message)) << c.yaml;
    }
}

} // namespace
