/*
 * Loads scenes, templates and data files from YAML and checks the objects, references and authored
 * calls that result, as well as the errors for bad input. The small types at the top describe
 * their fields and methods to the type registry, which is how the loader finds them by name. SetUp
 * registers them; a test then either loads text into a detached scene and collects errors, or runs
 * it live in the world. Data files have to be written before the scene that names them is loaded.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// The gap before Fly means that its value cannot be mistaken for its position in the list.
enum class Mode { Walk, Drive, Fly = 5 };
// The parameter is unnamed and serves only to select this overload for the enum. The table is
// static, so the returned span stays valid after the call.
inline std::span<const EnumMember<Mode>> enumMembers(Mode) {
    static constexpr EnumMember<Mode> m[] = {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}, {"Fly", Mode::Fly}};
    return m;
}

struct Step {
    float at = 0;
    std::string label;
    static void describe(TypeBuilder<Step>& t) { t.field("at", &Step::at).field("label", &Step::label); }
};

class Settings : public DataAsset {
public:
    // Differs from the 7 in the test's data file, so a file that was not read would show.
    int lives = 3;
    static void describe(TypeBuilder<Settings>& t) { t.field("lives", &Settings::lives); }
};

class Target : public Behaviour {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    // Three overloads under one name. The text written by each tells which one an authored
    // argument selected.
    void Set(int v) { calls.push_back("int " + std::to_string(v)); }
    void Set(float v) { calls.push_back("float " + std::to_string(v)); }
    void Set(std::string v) { calls.push_back("string " + v); }
    void Boom() { throw std::runtime_error("target exploded"); }
    // An empty reference is a valid argument here and is checked before use.
    void Aim(Ref<Transform> at) { calls.push_back("aim " + (at ? at->sceneObject().name() : std::string("nothing"))); }
    // Each overload of Set is registered separately under the same name. The casts are needed
    // because the address of an overloaded method is ambiguous without them.
    static void describe(TypeBuilder<Target>& t) {
        t.method("Ping", &Target::Ping)
            .method("Set", static_cast<void (Target::*)(int)>(&Target::Set))
            .method("Set", static_cast<void (Target::*)(float)>(&Target::Set))
            .method("Set", static_cast<void (Target::*)(std::string)>(&Target::Set))
            .method("Boom", &Target::Boom)
            .method("Aim", &Target::Aim);
    }
};

// Holds one field for each kind of value that the tests load. The names given in describe are the
// keys used in the YAML, and a key that is not described is an error, so a new field has to be
// added in both places.
class Everything : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Mode mode = Mode::Walk;
    Vector2 size;
    Vector3 offset;
    Color tint;
    Quaternion turn;
    Ref<SceneObject> other;
    Ref<Transform> spot;
    Ref<Target> target;
    std::shared_ptr<const Settings> settings;
    AnimationCurve curve;
    std::vector<int> numbers;
    std::vector<Step> steps;
    AuthoredEvent onDone;
    LayerMask mask;
    static void describe(TypeBuilder<Everything>& t) {
        t.field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("label", &Everything::label)
            .field("mode", &Everything::mode)
            .field("size", &Everything::size)
            .field("offset", &Everything::offset)
            .field("tint", &Everything::tint)
            .field("turn", &Everything::turn)
            .field("other", &Everything::other)
            .field("spot", &Everything::spot)
            .field("target", &Everything::target)
            .field("settings", &Everything::settings)
            .field("curve", &Everything::curve)
            .field("numbers", &Everything::numbers)
            .field("steps", &Everything::steps)
            .field("onDone", &Everything::onDone)
            .field("mask", &Everything::mask);
    }
};

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
    static void describe(TypeBuilder<Ticker>& t) { t.field("ticks", &Ticker::ticks).method("Tick", &Ticker::Tick); }
};

class SceneLoadingTest : public testing_support::AssetFolderFixture {
protected:
    SceneLoadingTest() : AssetFolderFixture({"scenes", "data", "templates"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        // One registry instance is shared, and SetUp runs for every test, so the same types are
        // added to it repeatedly.
        auto& r = TypeRegistry::instance();
        registerEngineTypes(r);
        r.add<Settings>();
        r.add<Target>();
        r.add<Everything>();
        r.add<Ticker>();
    }
    // Every scene is read afresh, with the data files as they are now.
    std::unique_ptr<Scene> load(const std::string& text, std::vector<LoadError>& errors) {
        db->clearCache();
        // Builds the scene apart from the world and returns null if there are errors, which are
        // left in the caller's list.
        return loadScene(text, errors);
    }
    // Loads the scene into the world (live) and returns it.
    Scene& run(const std::string& text) {
        db->clearCache();
        return runScene(text);
    }
};

TEST_F(SceneLoadingTest, EveryFieldKindLoads) {
    write("data/Settings.yaml", "type: Settings\nlives: 7\n");
    // Holder refers to Child, which comes later in the text and is inactive, so references can be
    // resolved only once all objects exist. The offset leaves out y on purpose, to show that it
    // keeps its default.
    Scene& scene = run(R"(
objects:
  - name: Holder
    layer: UI
    tag: Player
    transform: { position: [1, 2, 3], rotation: [0, 90, 0], scale: [2, 2, 2] }
    components:
      - type: Everything
        flag: true
        count: -4
        speed: 2.5
        label: hello
        mode: Fly
        size: [1, 2]
        offset: { x: 1, z: 3 }
        tint: "#ff000080"
        turn: [0, 45, 0]
        other: /Holder/Child
        spot: /Holder/Child
        target: /Holder/Child
        settings: data/Settings.yaml
        curve: { keys: [[0, 0, 0, 0], [1, 10, 0, 0]] }
        numbers: [1, 2, 3]
        steps: [{ at: 0.5, label: a }, { at: 1.5, label: b }]
        onDone: [{ target: /Holder/Child, call: Target.Ping }]
        mask: [Default, UI]
    children:
      - name: Child
        active: false
        components: [{ type: Target }]
)");
    SceneObject* holder = scene.find("/Holder");
    ASSERT_NE(holder, nullptr);
    auto* e = holder->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    // The layer is written by name and stored as a number; UI is layer 5.
    EXPECT_EQ(holder->layer(), 5);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -4);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->label, "hello");
    EXPECT_EQ(e->mode, Mode::Fly);
    EXPECT_EQ(e->size, Vector2(1, 2));
    EXPECT_EQ(e->offset, Vector3(1, 0, 3));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-4);
    // The turn is written as three angles in degrees and stored as a quaternion.
    EXPECT_NEAR(e->turn.eulerAngles().y, 45.0f, 1e-3);
    SceneObject* child = scene.find("/Holder/Child");
    EXPECT_EQ(e->other.get(), child);
    // The same path gives the object, its transform or one of its components, depending on the
    // type of the field.
    EXPECT_EQ(e->spot.get(), &child->transform());
    EXPECT_EQ(e->target.get(), child->getComponent<Target>());
    ASSERT_TRUE(e->settings);
    EXPECT_EQ(e->settings->lives, 7);
    // The two keys run from 0 at time 0 to 10 at time 1, alike at both ends, so the middle is 5.
    EXPECT_FLOAT_EQ(e->curve.evaluate(0.5f), 5.0f);
    EXPECT_EQ(e->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e->steps.size(), 2u);
    EXPECT_EQ(e->steps[1].label, "b");
    // Default and UI set bits 0 and 5, and no others may leak in.
    EXPECT_TRUE(e->mask.contains(0) && e->mask.contains(5) && !e->mask.contains(1));
    // The target object is inactive, and the authored call reaches it all the same.
    e->onDone.invoke();
    EXPECT_EQ(child->getComponent<Target>()->calls, (std::vector<std::string>{"Ping"}));
}

struct BadCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* text;
    const char* message;
    // Line and column count from 1 and point at the offending value, or at the key if the key is
    // wrong. In "      - type: Nope" the value starts after 14 characters, so column 15; the
    // misspelt key "speeed" after 8 spaces is at column 9.
    int line;
    int column;
};

// Joins the loading fixture with the parameter interface, so that TEST_P has both load and
// GetParam.
class SceneValidationTest : public SceneLoadingTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneValidationTest, ReportsFileLineColumnAndLoadsNothing) {
    std::vector<LoadError> errors;
    auto scene = load(GetParam().text, errors);
    EXPECT_EQ(scene, nullptr);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared; a case may produce more.
    const LoadError& e = errors.front();
    EXPECT_THAT(e.message, HasSubstr(GetParam().message));
    EXPECT_THAT(e.file, HasSubstr("Test.yaml"));
    EXPECT_EQ(e.line, GetParam().line) << e.text();
    EXPECT_EQ(e.column, GetParam().column) << e.text();
    EXPECT_THAT(e.text(), HasSubstr("Test.yaml:" + std::to_string(GetParam().line) + ":"));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SceneValidationTest,
    ::testing::Values(
        BadCase{"UnknownType", "objects:\n  - name: A\n    components:\n      - type: Nope\n",
                "unknown component type 'Nope'", 4, 15},
        BadCase{"UnknownField", "objects:\n  - name: A\n    components:\n      - type: Everything\n        speeed: 1\n",
                "Everything has no field 'speeed'", 5, 9},
        BadCase{"WrongKind", "objects:\n  - name: A\n    components:\n      - type: Everything\n        count: lots\n",
                "expected a whole number", 5, 16},
        BadCase{"UnknownEnumMember",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        mode: Swim\n",
                "expected one of Mode (Walk, Drive, Fly)", 5, 15},
        BadCase{"MissingPath",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        other: /Nowhere\n",
                "no object at path \"/Nowhere\"", 5, 16},
        BadCase{"ComponentMissingAtPath",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        target: /A\n",
                "has no Target", 5, 17},
        BadCase{"MissingAsset",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        settings: data/None.yaml\n",
                "no asset at \"data/None.yaml\"", 5, 19},
        BadCase{"UnknownOperation",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        onDone: [{ target: /A, call: Target.Pong }]\n",
                "Target has no operation 'Pong'", 5, 38},
        BadCase{"WrongArgumentKind",
                "objects:\n  - name: A\n    components:\n      - type: Target\n      - type: Everything\n        onDone: [{ target: /A, call: Target.Ping, arg: [1] }]\n",
                "takes no argument", 6, 28},
        BadCase{"SyntaxError", "objects:\n  - name: [A\n", "YAML syntax", 3, 1},
        // Hostile files: each used to crash, hang, eat memory or pass silently.
        BadCase{"ListFieldGivenTwice",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        numbers: [1]\n        numbers: [2]\n",
                "duplicate key 'numbers'", 6, 9},
        BadCase{"ObjectKeyGivenTwice", "objects:\n  - name: A\n    name: B\n", "duplicate key 'name'", 3, 5},
        BadCase{"InvalidUtf8", "objects:\n  - name: A\xff\n", "not valid UTF-8", 2, 12},
        BadCase{"TruncatedUtf8", "objects:\n  - name: \xc3", "not valid UTF-8", 2, 11},
        BadCase{"AliasBomb",
                "a: &a [x, x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
                "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\nf: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
                "g: &g [*f, *f, *f, *f, *f, *f, *f, *f, *f, *f]\nobjects: [*g, *g, *g, *g, *g, *g, *g, *g, *g]\n",
                "aliases repeat more than the limit of 10000 values", 4, 36},
        BadCase{"FloatOutOfRange", "objects:\n  - name: A\n    components:\n      - type: Everything\n        speed: 1e39\n",
                "expected a number", 5, 16},
        BadCase{"FloatNotFinite", "objects:\n  - name: A\n    components:\n      - type: Everything\n        speed: nan\n",
                "expected a number", 5, 16},
        BadCase{"VectorNotFinite",
                "objects:\n  - name: A\n    transform: { position: [0, inf, 0] }\n", "expected a number", 3, 32},
        BadCase{"IntOutOfRange",
                "objects:\n  - name: A\n    components:\n      - type: Everything\n        count: 3000000000\n",
                "expected a whole number", 5, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoadingTest, AnInvalidSceneCreatesNoComponentAndLeavesTheWorldAlone) {
    loadBuiltScene("Before", [](Scene& s) { s.createRoot("Old"); });
    // The bad value stands in a component, so the error is found only after the object and the
    // component type have been accepted.
    write("scenes/Broken.yaml", "objects:\n  - name: A\n    components: [{ type: Ticker, ticks: x }]\n");
    // Lets the world find scenes by name in the asset folder, here scenes/Broken.yaml for
    // "Broken".
    world->addSceneProvider(std::make_shared<SceneFileProvider>(*db));
    world->loadScene("Broken");
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Before");
    EXPECT_TRUE(logged("Broken.yaml:3:"));
    // No Ticker may be left over from the failed attempt.
    EXPECT_TRUE(world->findObjectsOfType<Ticker>(true).empty());
}

TEST_F(SceneLoadingTest, TemplateInstancesPointInsideThemselvesAndOverridesReachOutside) {
    // The target path starts with the template's own root name. The instances below are renamed,
    // so the path has to be resolved within the template and not against the finished scene.
    write("templates/Pair.yaml", R"(
name: Pair
components:
  - type: Everything
    target: /Pair/Inner
children:
  - name: Inner
    components: [{ type: Target }]
)");
    // Nothing stands before the colon of the override key, so it addresses a component on the root
    // of the instance. Unlike the template's own paths, its value is looked up in the surrounding
    // scene.
    Scene& scene = run(R"(
objects:
  - name: Outside
    components: [{ type: Target }]
  - template: templates/Pair.yaml
    name: First
    overrides:
      ":Everything.other": /Outside
  - template: templates/Pair.yaml
    name: Second
)");
    auto* first = scene.find("/First")->getComponent<Everything>();
    auto* second = scene.find("/Second")->getComponent<Everything>();
    // Each instance must point to its own Inner; a shared target would fail one of these two
    // lines.
    EXPECT_EQ(first->target.get(), scene.find("/First/Inner")->getComponent<Target>());
    EXPECT_EQ(second->target.get(), scene.find("/Second/Inner")->getComponent<Target>());
    EXPECT_EQ(first->other.get(), scene.find("/Outside"));
    EXPECT_FALSE(second->other);

    // A copy of a live object: inside references follow the copy, outside ones stay, authored
    // calls are copied and run-time listeners are not.
    int listened = 0;
    first->onDone.addListener([&] { ++listened; });
    first->onDone.calls.clear();
    // Copies a live object and returns a reference, whereas the overload for templates further
    // down returns a pointer that is checked for null.
    SceneObject& copy = instantiate(*scene.find("/First"));
    auto* copied = copy.getComponent<Everything>();
    EXPECT_EQ(copied->target.get(), copy.findChild("Inner")->getComponent<Target>());
    EXPECT_EQ(copied->other.get(), scene.find("/Outside"));
    // The listener was added to the original only, so invoking the copy must leave the count at
    // zero.
    copied->onDone.invoke();
    EXPECT_EQ(listened, 0);

    auto tmpl = db->load<ObjectTemplate>("templates/Pair.yaml");
    ASSERT_TRUE(tmpl);
    SceneObject* spawned = instantiate(*tmpl);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->getComponent<Everything>()->target.get(), spawned->findChild("Inner")->getComponent<Target>());
}

TEST_F(SceneLoadingTest, AuthoredCallsPickOverloadsByArgumentAndAllRunWhenOneThrows) {
    // The kind of the argument chooses the overload: 3 is whole and goes to int, 2.5 to float, and
    // words to string. Boom stands in the middle, so the entries after it show that its exception
    // did not end the list. The call that deactivates the target comes last.
    Scene& scene = run(R"(
objects:
  - name: T
    components:
      - type: Target
      - type: Everything
        onDone:
          - { target: /T, call: Target.Set, arg: 3 }
          - { target: /T, call: Target.Set, arg: 2.5 }
          - { target: /T, call: Target.Boom }
          - { target: /T, call: Target.Set, arg: words }
          - { target: /T, call: Target.Aim, arg: /Goal }
          - { target: /T, call: SceneObject.setActive, arg: false }
  - name: Goal
)");
    SceneObject* t = scene.find("/T");
    t->getComponent<Everything>()->onDone.invoke();
    // std::to_string writes a float with six decimals, hence 2.500000.
    EXPECT_EQ(t->getComponent<Target>()->calls,
              (std::vector<std::string>{"int 3", "float 2.500000", "string words", "aim Goal"}));
    // The exception is logged and does not reach the caller of invoke.
    EXPECT_TRUE(logged("target exploded"));
    EXPECT_FALSE(t->activeSelf());
}

TEST_F(SceneLoadingTest, ScheduledCallsByName) {
    Scene& scene = run("objects:\n  - name: T\n    components: [{ type: Ticker }]\n");
    auto* ticker = scene.find("/T")->getComponent<Ticker>();
    // The single and the repeating call share one name, so isInvoking answers for both. It would
    // still be true after the single one has run.
    ticker->invoke("Tick", 0.1f);
    ticker->invokeRepeating("Tick", 0.5f, 0.5f);
    EXPECT_TRUE(ticker->isInvoking("Tick"));
    frames(12, 0.01f); // 0.12 s: the single call has run
    EXPECT_EQ(ticker->ticks, 1);
    ticker->sceneObject().setActive(false); // scheduled calls go on while inactive
    frames(100, 0.01f);                      // 1.12 s: repeats at 0.5 and 1.0
    EXPECT_EQ(ticker->ticks, 3);
    // Cancels by name, which also ends the repetition.
    ticker->cancelInvoke("Tick");
    EXPECT_FALSE(ticker->isInvoking("Tick"));
    // Another second, in which the repeats at 1.5 and 2.0 would have fallen due.
    frames(100, 0.01f);
    EXPECT_EQ(ticker->ticks, 3);
    ticker->invoke("Nope", 0.1f);
    // An unknown name is reported as soon as it is scheduled, without waiting for the delay or a
    // frame.
    EXPECT_TRUE(logged("Ticker.Nope couldn't be called"));
}

} // namespace
