/*
 * Checks that curves written in animator states and clips reach the component fields of child
 * objects. The animator tests build a rig from inline YAML, step it by hand with advance() and
 * read the fields back, covering key interpolation, cross-fades, layer weights and the rest value
 * a field returns to. One test sends the same kind of curve through a clip player. The last two
 * cover authoring errors: a badly described field is refused when the controller is read, while a
 * path or component the scene lacks is refused when the scene loads.
 */
#include "AnimatorTestSupport.h"
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/YamlDocument.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::HasSubstr;

namespace {

class AnimatedPropertyTest : public testing_support::AssetFolderOver<anim_testing::AnimatorFixture> {
protected:
    AnimatedPropertyTest() : AssetFolderOver({"scenes", "controllers", "clips"}) {}
    void SetUp() override {
        // The base fixture goes first. The engine types must be registered before a test reads
        // YAML, because curves name their targets as text such as "CanvasGroup.alpha".
        AssetFolderOver::SetUp();
        registerEngineTypes(TypeRegistry::instance());
    }
    // An animator on "Rig" with a child "Arm" carrying the components the curves write.
    Animator& rig(const std::string& yaml) {
        // The animator exists before its child does, so the path "Arm" has nothing to match until
        // the lines below have run. Tests step the animator only after rig() returns.
        Animator& a = animated(yaml, "Rig");
        SceneObject& arm = world->createObject("Arm");
        arm.transform().setParent(&a.transform());
        arm.addComponent<CanvasGroup>();
        return a;
    }
    // Looks the child up on each call and does not check for null, so it is usable only on an
    // animator that came from rig().
    float armX(Animator& a) { return a.sceneObject().findChild("Arm")->transform().localPosition().x; }
    float alpha(Animator& a) { return a.sceneObject().findChild("Arm")->getComponent<CanvasGroup>()->alpha(); }
};

// Two states that hold the arm at x = 10 and x = 20, and a second layer holding the group's alpha at 0.
const char* const twoStates = R"(
layers:
  - name: Base Layer
    states:
      - name: Near
        loop: true
        properties: [{ path: Arm, field: Transform.localPosition, x: [[0, 10]] }]
      - name: Far
        loop: true
        properties: [{ path: Arm, field: Transform.localPosition.x, keys: [[0, 20]] }]
      - name: Still
        loop: true
  - name: Fade
    weight: 0.5
    states:
      - name: Hidden
        loop: true
        properties: [{ path: Arm, field: CanvasGroup.alpha, keys: [[0, 0]] }]
)";

TEST_F(AnimatedPropertyTest, StateCurveMovesAChildAlongItsKeys) {
    Animator& a = rig(R"(
layers:
  - name: Base Layer
    states:
      - name: Slide
        length: 2
        properties: [{ path: Arm, field: Transform.localPosition, x: [[0, 0], [2, 4]], y: [[0, 1]] }]
)");
    // Sets all three channels to 7 so that a channel the curves write can be told from one they
    // leave alone. The state has curves for x and y but none for z.
    a.sceneObject().findChild("Arm")->transform().setLocalPosition({7, 7, 7});
    // A quarter of the 2 s state. Straight-line interpolation would give x = 1.0 here, so the
    // 0.625 below also proves that the keys are eased.
    a.advance(0.5f);
    const Vector3 p = a.sceneObject().findChild("Arm")->transform().localPosition();
    EXPECT_NEAR(p.x, 0.625f, 1e-4f); // flat tangents: 4 * (3s^2 - 2s^3) at s = 1/4
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f); // a channel no curve names is left alone
    // Brings the total to 5.5 s in a state of 2 s that does not loop, so x stays on its last key
    // instead of wrapping to 0.
    a.advance(5.0f);
    EXPECT_FLOAT_EQ(a.sceneObject().findChild("Arm")->transform().localPosition().x, 4.0f); // held at the end
}

TEST_F(AnimatedPropertyTest, CrossFadeHandsTheValueOverAndLayerWeightBlendsIntoTheBase) {
    Animator& a = rig(twoStates);
    a.advance(0.1f);
    EXPECT_FLOAT_EQ(armX(a), 10.0f);
    EXPECT_FLOAT_EQ(alpha(a), 0.5f); // rest 1, layer value 0, weight 0.5
    // The fade length is in seconds, so the steps that follow are direct fractions of it: after
    // 0.25 s the blend is 0.75 * 10 + 0.25 * 20 = 12.5, and after 0.5 s it is 15.
    a.crossFadeInFixedTime("Far", 1.0f);
    a.advance(0.25f);
    EXPECT_NEAR(armX(a), 12.5f, 1e-4f);
    a.advance(0.25f);
    EXPECT_NEAR(armX(a), 15.0f, 1e-4f);
    // 1.5 s after the request the 1 s fade is over and Far alone supplies the value.
    a.advance(1.0f);
    EXPECT_FLOAT_EQ(armX(a), 20.0f);
    // The new weight blends from the rest value again, not from the last result: 1 * 0.75 + 0 *
    // 0.25 = 0.75. Blending from the 0.5 already written would give 0.375.
    a.setLayerWeight(1, 0.25f);
    a.advance(0.1f);
    EXPECT_FLOAT_EQ(alpha(a), 0.75f);
}

TEST_F(AnimatedPropertyTest, FadingIntoAStateWithoutTheFieldLeadsItBackToItsRestValue) {
    Animator& a = rig(twoStates);
    // Has to come before the first advance. From then on the curve writes x = 10, and 2 could no
    // longer be found on the transform as the value to return to.
    a.sceneObject().findChild("Arm")->transform().setLocalPosition({2, 0, 0}); // rest x = 2
    a.advance(0.1f);
    a.crossFadeInFixedTime("Still", 1.0f);
    a.advance(0.5f);
    EXPECT_NEAR(armX(a), 6.0f, 1e-4f); // halfway from 10 to 2
    // This step finishes the fade, 1.5 s after it was requested. The next one runs with Still
    // alone, so the settled value is read when no fade is left to influence it.
    a.advance(1.0f);
    a.advance(0.1f);
    const float settled = armX(a);
    EXPECT_NEAR(settled, 2.0f, 1e-4f);
    // No playing state animates it now: what others write stays.
    a.sceneObject().findChild("Arm")->transform().setLocalPosition({-3, 0, 0});
    // Were the rest value still written in each step, this one would pull x back from -3 to 2.
    a.advance(0.1f);
    EXPECT_FLOAT_EQ(armX(a), -3.0f);
}

TEST_F(AnimatedPropertyTest, EachKindOfFieldIsWritten) {
    Animator& a = rig(R"(
layers:
  - name: Base Layer
    states:
      - name: All
        length: 1
        properties:
          - { path: Arm, field: Transform.localEulerAngles, y: [[0, 0], [1, 90]] }
          - { path: Arm, field: Transform.localScale, x: [[0, 2]], y: [[0, 2]], z: [[0, 2]] }
          - { path: Lamp, field: Light.intensity, keys: [[0, 3]] }
          - { path: Lamp, field: Light.color.g, keys: [[0, 0.25]] }
          - { path: Panel, field: Image.color, a: [[0, 0.5]] }
          - { path: Door, field: MeshRenderer.material._Cutoff, keys: [[0, 0.7]] }
          - { path: Door, field: MeshRenderer.material.color.r, keys: [[0, 0]] }
          - { path: Sign, field: SceneObject.active, keys: [[0, 1], [0.5, 1], [0.5, 0]] }
)");
    // Makes a named object under the animator, so that the name works as a curve path. The objects
    // are created after the controller is given but before the first step.
    auto child = [&](const char* name) -> SceneObject& {
        SceneObject& o = world->createObject(name);
        o.transform().setParent(&a.transform());
        return o;
    };
    Light& lamp = child("Lamp").addComponent<Light>();
    Image& panel = child("Panel").addComponent<Image>();
    // A material the test also holds itself, so that it can tell afterwards whether the animation
    // wrote to this object or to the door's own copy.
    auto shared = std::make_shared<Material>("Paint");
    MeshRenderer& door = child("Door").addComponent<MeshRenderer>();
    door.setSharedMaterial(shared);
    SceneObject& sign = child("Sign");
    // One step lands exactly on the end of the 1 s state. The rotation is then at its last key of
    // 90 degrees. The Sign curve has two keys at 0.5, which make a sudden step from 1 to 0, so at
    // time 1 the object is inactive.
    a.advance(1.0f);
    const Transform& t = a.sceneObject().findChild("Arm")->transform();
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.localScale().z, 2.0f);
    EXPECT_FLOAT_EQ(lamp.intensity, 3.0f);
    EXPECT_FLOAT_EQ(lamp.color.g, 0.25f);
    // The curve names the green channel alone, so red keeps its value of 1.
    EXPECT_FLOAT_EQ(lamp.color.r, 1.0f);
    EXPECT_FLOAT_EQ(panel.color().a, 0.5f);
    EXPECT_FLOAT_EQ(door.material().getFloat("_Cutoff"), 0.7f);
    EXPECT_FLOAT_EQ(door.material().color().r, 0.0f);
    EXPECT_FLOAT_EQ(shared->color().r, 1.0f); // the renderer's own copy changes, not the shared material
    EXPECT_FALSE(sign.activeSelf());
}

TEST_F(AnimatedPropertyTest, ClipPlayerWritesItsClipAndEndsOnTheLastValues) {
    std::vector<LoadError> errors;
    LoadContext ctx("clips/Drop.yaml");
    const YamlDocument doc = YamlDocument::parse(R"(
length: 0.5
properties: [{ path: Board, field: Transform.localEulerAngles, x: [[0, 0], [0.5, -60]] }]
)",
                                                 ctx);
    auto clip = AnimationClip::read(doc.root(), ctx);
    ASSERT_TRUE(clip) << (ctx.errors().empty() ? "" : ctx.errors()[0].text());
    // The YAML gives no name, and play("Drop") below finds the clip by this one.
    clip->setName("Drop");
    SceneObject& target = world->createObject("Target");
    SceneObject& board = world->createObject("Board");
    board.transform().setParent(&target.transform());
    auto& player = target.addComponent<Animation>();
    // Turned off before the first frame, so that the explicit play() is what starts the clip.
    player.playAutomatically = false;
    player.addClip(clip);
    frames(1);
    player.play("Drop");
    // Twice the length of the clip. The player must have stopped by then, yet the board has to
    // show the last key, so stopping may not skip the final write or restore the earlier rotation.
    run(1.0f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(board.transform().localEulerAngles().x, 300.0f, 1e-2f); // -60 reads back as 300
}

TEST_F(AnimatedPropertyTest, AuthoringMistakesAreReportedWhereTheyAre) {
    // The property text is one entry of a state's properties list. The message is a part of the
    // error expected for it.
    struct Case {
        const char* property;
        const char* message;
    };
    const Case cases[] = {
        {"{ field: Nothing.alpha, keys: [[0, 1]] }", "unknown component type 'Nothing'"},
        {"{ field: CanvasGroup.alfa, keys: [[0, 1]] }", "CanvasGroup has no field 'alfa'"},
        {"{ field: localPosition, keys: [[0, 1]] }", "expected a field as Type.field"},
        {"{ field: Transform.localPosition, keys: [[0, 1]] }", "takes one curve per channel (xyz)"},
        {"{ field: Transform.localPosition.r, keys: [[0, 1]] }", "has channels xyz"},
        {"{ field: Image.color.x, keys: [[0, 1]] }", "has channels rgba"},
        {"{ field: Transform.localScale, w: [[0, 1]] }", "unknown key 'w'"},
        {"{ field: Light.intensity }", "needs its curve"},
        {"{ field: CanvasGroup.alpha, keys: [[0]] }", "a key [time, value"},
        {"{ field: Light.material._Cutoff, keys: [[0, 1]] }", "Light has no material"},
        {"{ field: SceneObject.layer, keys: [[0, 1]] }", "SceneObject animates only 'active'"},
        {"{ path: /Arm, field: CanvasGroup.alpha, keys: [[0, 1]] }", "relative to the animated object"},
        {"{ field: Animator.state, keys: [[0, 1]] }", "cannot be written"},
    };
    for (const Case& c : cases) {
        std::vector<LoadError> errors;
        const std::string yaml = std::string("layers: [{ name: L, states: [{ name: S, properties: [") + c.property + "] }] }]";
        EXPECT_FALSE(AnimatorControllerReader::fromText(yaml, "controllers/Bad.yaml", &errors)) << c.property;
        ASSERT_FALSE(errors.empty()) << c.property;
        // The first error must already be the one expected. An unrelated complaint ahead of it
        // would fail the case, even if the right message followed.
        EXPECT_THAT(errors[0].text(), HasSubstr(c.message)) << c.property;
        EXPECT_THAT(errors[0].text(), HasSubstr("controllers/Bad.yaml:1:")) << c.property;
    }
    std::vector<LoadError> errors;
    // Each entry is valid alone. The pair is refused because two curves in one state would write
    // the same field.
    EXPECT_FALSE(AnimatorControllerReader::fromText(
        "layers: [{ name: L, states: [{ name: S, properties: [{ field: Light.intensity, keys: [[0, 1]] },"
        " { field: Light.intensity, keys: [[0, 2]] }] }] }]",
        "c.yaml", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0].text(), HasSubstr("Light.intensity is animated twice here"));
}

TEST_F(AnimatedPropertyTest, SceneWithACurveOnAMissingChildOrComponentDoesNotLoad) {
    write("controllers/Wave.yaml", R"(
layers:
  - name: Base Layer
    states:
      - name: Wave
        properties:
          - { path: Hand, field: Transform.localPosition, y: [[0, 1]] }
          - { path: Flag, field: CanvasGroup.alpha, keys: [[0, 1]] }
)");
    write("clips/Blink.yaml", "length: 1\nproperties: [{ path: Eye, field: Light.intensity, keys: [[0, 1]] }]\n");
    std::vector<LoadError> errors;
    // The scene has three separate faults: no Hand at all, a Flag without a CanvasGroup and an Eye
    // without a Light. Loading has to report all three together, from both the animator's
    // controller and the player's clip.
    EXPECT_FALSE(loadScene(R"(
objects:
  - name: Waver
    components:
      - { type: Animator, runtimeAnimatorController: controllers/Wave.yaml }
      - { type: Animation, clip: clips/Blink.yaml }
    children:
      - name: Flag
      - name: Eye
)",
                           errors));
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.text());
    // Compared without order, so the test does not depend on which component is checked first. A
    // fourth error would still fail it.
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre(
                           HasSubstr("Wave.yaml:7:13: Transform.localPosition.y: no object 'Hand' below '/Waver'"),
                           HasSubstr("Wave.yaml:8:13: CanvasGroup.alpha: no CanvasGroup on '/Waver/Flag'"),
                           HasSubstr("Blink.yaml:2:14: Light.intensity: no Light on '/Waver/Eye'")));

    // The same vector is used for the second load, and what it still held would be reported as
    // failures at the end.
    errors.clear();
    // The controller file stays as it was and the scene is what changes. Hand needs no component
    // listed, since its curve writes the transform, while Flag now has its CanvasGroup.
    write("scenes/Fixed.yaml", R"(
objects:
  - name: Waver
    components: [{ type: Animator, runtimeAnimatorController: controllers/Wave.yaml }]
    children:
      - name: Hand
      - { name: Flag, components: [{ type: CanvasGroup }] }
)");
    EXPECT_TRUE(SceneLoader(*db).loadFile(root / "scenes/Fixed.yaml", errors));
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

} // namespace
