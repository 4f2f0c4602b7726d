/*
 * Checks how a player's own keys are laid over an authored actions asset: which slots can be
 * rebound, when a rebind is taken or refused, and what the merged actions look like. The fixture
 * parses the same YAML into a new asset for each test and starts with no rebindings. Rebinding
 * records changes in InputBindings, and keyOf and apply combine them with the asset, which stays
 * as it was read. Listening also depends on the frame count in the global Time state.
 */
#include "engine/data/YamlDocument.h"
#include "engine/input/InputBindings.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The order matters, since tests below read actions by index: Move is 0, Jump 2 and Crouch 3. Lean
// has one key pair for the keyboard and one for the gamepad, so each device has its own negative
// and positive slot.
const char* const actions = R"(
actions:
  - name: Move
    kind: vector2
    bindings:
      - {composite: 2d, up: W, down: S, left: A, right: D}
      - {composite: 2d, up: UpArrow, down: DownArrow, left: LeftArrow, right: RightArrow}
      - {gamepad: leftStick}
  - name: Look
    kind: vector2
    bindings: [{mouse: delta}, {gamepad: rightStick}]
  - name: Jump
    bindings: [Space, GamepadSouth]
  - name: Crouch
    bindings: [C, LeftControl, GamepadEast]
  - name: Lean
    kind: value
    bindings:
      - {composite: 1d, negative: Q, positive: E}
      - {composite: 1d, negative: GamepadDpadLeft, positive: GamepadDpadRight}
)";

class InputBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadContext ctx("input/Player.yaml");
        asset = InputActionAsset::read(YamlDocument::parse(actions, ctx).root(), ctx);
        // A fault in the YAML above shows up as a failure with its own message, not as an odd
        // result later.
        for (const LoadError& e : ctx.errors()) ADD_FAILURE() << e.text();
    }
    // The part is empty for a single key and names the direction within a key set. A slot without
    // a key reads "none".
    std::string keyOf(const char* action, const char* part, BindingDevice device = BindingDevice::Keyboard) {
        const auto key = bindings.keyOf(*asset, {action, part, device});
        return key ? keyName(*key) : "none";
    }
    std::shared_ptr<InputActionAsset> asset;
    InputBindings bindings;
};

// The id is the same for both devices, as with Jump, so the suffix tells the two slots apart.
std::string show(const BindingSlot& s) { return s.id() + (s.device == BindingDevice::Gamepad ? " pad" : ""); }

// The first single key or key set of each device; sticks, the mouse and second bindings are not slots.
TEST_F(InputBindingsTest, SlotsAreTheFirstKeyOrKeySetOfEachDevice) {
    std::vector<std::string> slots;
    for (const BindingSlot& s : InputBindings::slotsOf(*asset)) slots.push_back(show(s));
    EXPECT_THAT(slots, ElementsAre("Move/up", "Move/down", "Move/left", "Move/right", "Jump", "Jump pad", "Crouch",
                                   "Crouch pad", "Lean/negative", "Lean/positive", "Lean/negative pad",
                                   "Lean/positive pad"));
}

TEST_F(InputBindingsTest, RebindingSwapsWithTheSlotThatHeldTheKeyOrRefusesWithTheReason) {
    struct Case {
        const char* action;
        const char* part;
        BindingDevice device;
        Key key;
        bool taken;
        const char* why;
    };
    // The rows run in order on the same bindings, so each one sees the swaps made before it. Jump
    // first takes Mouse0, then takes C from Crouch, which leaves Crouch with Mouse0. LeftControl
    // and UpArrow are refused because they are second bindings and not slots, so there is nothing
    // to swap with.
    const Case cases[] = {
        {"Jump", "", BindingDevice::Keyboard, Key::Mouse0, true, ""},  // a mouse button is the keyboard's side
        {"Jump", "", BindingDevice::Keyboard, Key::GamepadNorth, false, "press a key or a mouse button"},
        {"Jump", "", BindingDevice::Gamepad, Key::K, false, "press a gamepad button"},
        {"Jump", "", BindingDevice::Keyboard, Key::Escape, false, "Escape is the back key"},
        {"Jump", "", BindingDevice::Keyboard, Key::LeftControl, false, "LeftControl is bound to Crouch"},
        {"Jump", "", BindingDevice::Keyboard, Key::UpArrow, false, "UpArrow is bound to Move"},
        {"Look", "", BindingDevice::Keyboard, Key::K, false, "there is no Look to rebind"},
        {"Move", "up", BindingDevice::Keyboard, Key::S, true, ""}, // within a key set
        {"Jump", "", BindingDevice::Keyboard, Key::C, true, ""},   // across actions
        {"Lean", "negative", BindingDevice::Gamepad, Key::GamepadSouth, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + "/" + c.part + " <- " + keyName(c.key));
        std::string why;
        EXPECT_EQ(bindings.rebind(*asset, {c.action, c.part, c.device}, c.key, &why), c.taken);
        // A rebind that is taken leaves the reason empty, so this comparison holds for both
        // outcomes.
        EXPECT_EQ(why, c.why);
    }
    // Each swap gave the other slot the old key: no key drives two actions.
    EXPECT_EQ(keyOf("Move", "up"), "S");
    EXPECT_EQ(keyOf("Move", "down"), "W");
    EXPECT_EQ(keyOf("Jump", ""), "C");
    EXPECT_EQ(keyOf("Crouch", ""), "Mouse0"); // Jump had Mouse0 when it took C
    EXPECT_EQ(keyOf("Lean", "negative", BindingDevice::Gamepad), "GamepadSouth");
    // Lean took GamepadSouth from Jump, so Jump received the key Lean held until then.
    EXPECT_EQ(keyOf("Jump", "", BindingDevice::Gamepad), "GamepadDpadLeft");

    // The router's view: the asset's actions with the keys in place, the rest as authored.
    const auto applied = bindings.apply(*asset);
    EXPECT_EQ(applied[0].bindings[0].up, Key::S);
    // The arrow keys are Move's second key set, which rebinding does not touch.
    EXPECT_EQ(applied[0].bindings[1].up, Key::UpArrow);
    EXPECT_EQ(applied[3].bindings[0].key, Key::Mouse0);
    EXPECT_EQ(applied[3].bindings[1].key, Key::LeftControl);
    EXPECT_EQ(asset->actions[2].bindings[0].key, Key::Space); // the asset itself is never changed
}

TEST_F(InputBindingsTest, ListeningCoversTheFrameItEnded) {
    EXPECT_FALSE(bindings.isListening());
    bindings.setListening(true);
    EXPECT_TRUE(bindings.isListening());
    bindings.setListening(false);
    EXPECT_TRUE(bindings.isListening()); // the back key read later in this frame is the cancel's
    Time::state().frameCount += 1;
    EXPECT_FALSE(bindings.isListening());
    // The frame count is shared by the whole process, so it is put back for the tests that follow.
    Time::state().frameCount -= 1;
}

} // namespace
