/*
 * Pins down when the engine calls each lifecycle method of a behaviour, and what happens to
 * references, kept objects and scheduled calls when objects die or scenes change. Recording
 * behaviours write "id.method" lines through one shared pointer into the current fixture's log,
 * and the tests compare the whole list, so a missing, extra or misplaced call fails. The usual
 * path is to build a scene with loadBuiltScene, which already runs its first frame, then act on
 * live objects and step with frames. Tests clear the log between phases so that an expectation
 * covers just the step before it.
 */
#include "support/WorldFixture.h"

#include "engine/scene/InvokeScheduler.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::CallLog;
using testing_support::WorldFixture;
using ::testing::ElementsAre;

namespace {

// Components are created by type, with no constructor argument to hand them a log, so they reach
// it through this pointer. It is dereferenced without a check, so it has to be set before a
// recorder wakes up, and it is only valid while the fixture that owns the log exists.
CallLog* gLog = nullptr;

class Recorder : public Behaviour {
public:
    // This default shows up in the log when a recorder is added to a live object, because its
    // creation calls run before the caller can assign another id.
    std::string id = "R";
    void awake() override { gLog->add(id + ".awake"); }
    void onEnable() override { gLog->add(id + ".onEnable"); }
    void start() override { gLog->add(id + ".start"); }
    void update() override { gLog->add(id + ".update"); }
    void onDisable() override { gLog->add(id + ".onDisable"); }
    void onDestroy() override { gLog->add(id + ".onDestroy"); }
};

// Creates a child with a Recorder "C" during its first update.
class Spawner : public Behaviour {
public:
    bool spawned = false;
    void update() override {
        gLog->add("S.update");
        // Without this guard every update would add another child, and the second frame would log
        // more than one new recorder.
        if (spawned) return;
        spawned = true;
        auto& r = sceneObject().createChild("Spawned").addComponent<Recorder>();
        r.id = "C";
    }
};

class LifecycleTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Repointed for each test, because every test has its own fixture and therefore its own
        // log.
        gLog = &log;
    }
    CallLog log;
};

TEST_F(LifecycleTest, SceneLoadRunsCreationThenStartBeforeFirstUpdate) {
    loadBuiltScene("S", [](Scene& s) {
        s.createRoot("A").addComponent<Recorder>().id = "A";
        s.createRoot("B").addComponent<Recorder>().id = "B";
    });
    // Creation goes object by object, awake and onEnable together, but no start runs until all
    // objects are created, and no update until all have started. The update entries are there
    // without a call to frames, which shows that loading includes one frame.
    EXPECT_THAT(log.calls, ElementsAre("A.awake", "A.onEnable", "B.awake", "B.onEnable", "A.start", "B.start",
                                       "A.update", "B.update"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
    loadBuiltScene("S", [](Scene& s) { s.createRoot("Spawner").addComponent<Spawner>(); });
    // awake and onEnable run inside addComponent, before the caller could rename the recorder.
    EXPECT_THAT(log.calls, ElementsAre("S.update", "R.awake", "R.onEnable"));
    log.calls.clear();
    frames(1);
    // The start of the new object comes ahead of all updates of the frame, even that of the
    // Spawner that made it. By now the recorder has its new id, so the same component that logged
    // as R logs as C.
    EXPECT_THAT(log.calls, ElementsAre("C.start", "S.update", "C.update"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnItsFirstActivation) {
    loadBuiltScene("S", [](Scene& s) {
        SceneObject& o = s.createRoot("Later");
        o.addComponent<Recorder>().id = "L";
        // Still inside the builder, so the object is already inactive when the creation calls
        // would run, and the load logs nothing for it.
        o.setActive(false);
    });
    EXPECT_TRUE(log.calls.empty());
    world->find("/Later"); // inactive objects are not found
    // The search on the scene does return inactive objects, unlike the one on the world, so the
    // test gets its pointer here.
    SceneObject* later = world->activeScene()->find("/Later");
    ASSERT_NE(later, nullptr);
    later->setActive(true);
    // Activation makes both calls at once, without a frame. Only start is left for the next frame.
    EXPECT_THAT(log.calls, ElementsAre("L.awake", "L.onEnable"));
    log.calls.clear();
    later->setActive(false);
    later->setActive(true);
    // The object went off and on before its first frame, so its pending start must survive the
    // toggle and run once, after the second onEnable.
    frames(1);
    // Re-activation enables again but never creates or starts twice.
    EXPECT_THAT(log.calls, ElementsAre("L.onDisable", "L.onEnable", "L.start", "L.update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndDestroyWaitsForTheFrameEnd) {
    loadBuiltScene("S", [](Scene& s) {
        SceneObject& p = s.createRoot("P");
        p.addComponent<Recorder>().id = "P";
        p.createChild("C").addComponent<Recorder>().id = "C";
    });
    log.calls.clear();
    SceneObject* p = world->activeScene()->find("/P");
    p->setActive(false);
    // The calls are made inside setActive, parent before child.
    EXPECT_THAT(log.calls, ElementsAre("P.onDisable", "C.onDisable"));
    // The child's own flag is untouched; it is inactive only because its parent is. That is what
    // lets it come back when the parent is switched on again.
    EXPECT_FALSE(world->activeScene()->find("/P/C")->activeInHierarchy());
    EXPECT_TRUE(world->activeScene()->find("/P/C")->activeSelf());
    log.calls.clear();
    p->setActive(true);
    // The reference notices the destruction, whereas the plain pointer p would dangle. After the
    // next frame p must not be used.
    Ref<SceneObject> ref(p);
    world->destroy(*p);
    EXPECT_TRUE(ref); // still there until the end of the frame
    frames(1);
    EXPECT_FALSE(ref);
    // Destruction is deferred, so both objects still get a full update in that frame. Afterwards
    // the whole subtree is disabled before the first onDestroy runs. There is no start entry,
    // since both started during the load.
    EXPECT_THAT(log.calls, ElementsAre("P.onEnable", "C.onEnable", "P.update", "C.update", "P.onDisable",
                                       "C.onDisable", "P.onDestroy", "C.onDestroy"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    loadBuiltScene("S", [](Scene& s) {
        auto& r = s.createRoot("A").addComponent<Recorder>();
        r.id = "A";
        r.setEnabled(false);
    });
    // awake depends on the object being active, not on the component being enabled. The other
    // calls wait until setEnabled(true), which triggers onEnable, and the following frame adds
    // start and update.
    EXPECT_THAT(log.calls, ElementsAre("A.awake"));
    world->activeScene()->find("/A")->getComponent<Recorder>()->setEnabled(true);
    frames(1);
    EXPECT_THAT(log.calls, ElementsAre("A.awake", "A.onEnable", "A.start", "A.update"));
}

class Counter : public Behaviour {
public:
    int updates = 0;
    void update() override { ++updates; }
};

class Thrower : public Behaviour {
public:
    Ref<Counter> target;
    // The arrow operator of a dead or empty Ref throws MissingReference, so the addition never
    // happens in that case. The target is still empty during the frame run by the load, so this
    // already throws once there.
    void update() override { target->updates += 100; }
};

TEST_F(LifecycleTest, DeadReferenceInUpdateIsReportedAndTheNextComponentsStillUpdate) {
    loadBuiltScene("S", [](Scene& s) {
        s.createRoot("Target").addComponent<Counter>();
        s.createRoot("User").addComponent<Thrower>();
        s.createRoot("After").addComponent<Counter>();
    });
    Scene& scene = *world->activeScene();
    auto* target = scene.find("/Target")->getComponent<Counter>();
    Ref<Counter> ref(target);
    scene.find("/User")->getComponent<Thrower>()->target = ref;
    // Only marks the object. The next frame still updates User with a live target, and the target
    // goes away at the end of it.
    world->destroy(*scene.find("/Target"));
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    // Drops what the earlier frames logged, including the exception from the still empty
    // reference, so that exactly one message remains to be counted.
    capture->clear();
    frames(1);
    ASSERT_EQ(capture->messages().size(), 1u);
    EXPECT_EQ(capture->messages()[0].level, LogLevel::Exception);
    // The report has to name the type behind the reference, the last name of the dead object, and
    // the method and path of the component that used it.
    EXPECT_THAT(capture->messages()[0].text, ::testing::HasSubstr("Counter"));
    EXPECT_THAT(capture->messages()[0].text, ::testing::HasSubstr("named 'Target'"));
    EXPECT_THAT(capture->messages()[0].text, ::testing::HasSubstr("Thrower.update on '/User'"));
    // One update from the load plus two from the calls to frames. After comes behind User in the
    // scene, so the full count shows that the exception ended only the update of User.
    EXPECT_EQ(scene.find("/After")->getComponent<Counter>()->updates, 3);
}

TEST_F(LifecycleTest, EmptyReferenceThrowsMissingReference) {
    Ref<Counter> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty->updates++, MissingReference);
}

TEST_F(LifecycleTest, StaleReferenceStaysInvalidAfterManyObjectsReuseSlots) {
    auto* o = new SceneObject("Gone");
    Ref<SceneObject> stale(o);
    delete o;
    std::vector<std::unique_ptr<SceneObject>> churn;
    // All 3000 objects stay alive together in the vector, so the freed slot is very likely taken
    // again. The old reference must not mistake the new occupant for its own object.
    for (int i = 0; i < 3000; ++i) churn.push_back(std::make_unique<SceneObject>("N"));
    EXPECT_FALSE(stale);
    EXPECT_THROW(stale->name(), MissingReference);
}

class SceneChanger : public Behaviour {
public:
    bool ranAfterLoad = false;
    int kept = 0;
    void Go() {
        World::current().loadScene("Second");
        ranAfterLoad = true; // the rest of the operation still runs
    }
};

TEST_F(LifecycleTest, SceneChangeKeepsOnlySurvivingObjectsWithTheirState) {
    world->registerScene("Second", [](Scene& s) { s.createRoot("Fresh"); });
    loadBuiltScene("First", [](Scene& s) {
        s.createRoot("Keeper").addComponent<SceneChanger>();
        s.createRoot("Temporary").addComponent<Recorder>().id = "T";
    });
    Scene& first = *world->activeScene();
    SceneObject* keeper = first.find("/Keeper");
    world->dontDestroyOnLoad(*keeper);
    auto* changer = keeper->getComponent<SceneChanger>();
    // A value set at run time, not by the builder, so finding it after the load proves that the
    // object itself was carried over and not built again.
    changer->kept = 42;
    Ref<SceneObject> temporary(first.find("/Temporary"));
    log.calls.clear();
    changer->Go();
    EXPECT_TRUE(changer->ranAfterLoad);
    EXPECT_EQ(world->activeSceneName(), "First"); // takes effect next frame
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Second");
    EXPECT_FALSE(temporary);
    // Only the recorder left behind is torn down. The reference named first belongs to the old
    // scene and is not used after this frame.
    EXPECT_THAT(log.calls, ElementsAre("T.onDisable", "T.onDestroy"));
    ASSERT_TRUE(world->find("Keeper"));
    EXPECT_EQ(world->find("Keeper")->getComponent<SceneChanger>()->kept, 42);
    EXPECT_TRUE(world->find("/Fresh"));
}

// Keeps its object across scene loads from its creation, as the app's long-lived services do.
class KeptFromCreation : public Recorder {
public:
    void awake() override {
        Recorder::awake();
        // Runs in the middle of the load, when the roots after this one have not been created yet.
        World::current().dontDestroyOnLoad(sceneObject());
    }
};

TEST_F(LifecycleTest, ARootKeptFromItsCreationDoesNotMakeTheNextRootMissItsCreation) {
    loadBuiltScene("S", [](Scene& s) {
        s.createRoot("Kept").addComponent<KeptFromCreation>().id = "K";
        s.createRoot("Next").addComponent<Recorder>().id = "N";
        s.createRoot("Last").addComponent<Recorder>().id = "L";
    });
    // Two roots follow the kept one, so a skipped neighbour would show as missing calls. The kept
    // root also keeps its place at the front of the start and update order.
    EXPECT_THAT(log.calls, ElementsAre("K.awake", "K.onEnable", "N.awake", "N.onEnable", "L.awake", "L.onEnable",
                                       "K.start", "N.start", "L.start", "K.update", "N.update", "L.update"));
}

TEST_F(LifecycleTest, AsynchronousLoadReportsProgressOverSeveralFrames) {
    world->registerScene("Target", [](Scene& s) { s.createRoot("Here"); });
    loadBuiltScene("Start", [](Scene&) {});
    auto op = world->loadSceneAsync("Target");
    std::vector<float> progress;
    // The limit of ten frames turns a load that never finishes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        frames(1);
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(progress.size(), 3u);
    // Equal neighbours pass too, so progress may stand still for a frame but never go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(world->activeSceneName(), "Target");
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneKeepsTheCurrentOne) {
    loadBuiltScene("Start", [](Scene& s) { s.createRoot("Here"); });
    // The failure is reported in the log with the scene name, not thrown at the caller.
    world->loadScene("Nowhere");
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Start");
    EXPECT_TRUE(logged("Nowhere"));
}

TEST_F(LifecycleTest, TagSearchFindsActiveObjectsOnlyAndIsCaseSensitive) {
    loadBuiltScene("S", [](Scene& s) {
        s.createRoot("Hidden").setTag("Player");
        s.createRoot("Shown").setTag("Player");
        s.createRoot("Other").setTag("player");
        // Hidden was created first, so a search that ignored the active state would return it
        // ahead of Shown.
        s.find("/Hidden")->setActive(false);
    });
    ASSERT_NE(world->findWithTag("Player"), nullptr);
    EXPECT_EQ(world->findWithTag("Player")->name(), "Shown");
    EXPECT_EQ(world->findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world->findAllWithTag("PLAYER").size(), 0u);
}

} // namespace

namespace {

class LateRecorder : public Behaviour {
public:
    std::string id;
    void lateUpdate() override { gLog->add(id + ".lateUpdate"); }
};

// A type of the posing pass: its late update comes after every other one.
class LatePoser : public LateRecorder {
public:
    // Fixed for the type, not set per instance, so the pass of a component does not depend on when
    // or where it was added.
    static constexpr bool lateUpdatePoses = true;
};

TEST_F(LifecycleTest, ThePosingPassRunsAfterEveryOtherLateUpdateWhateverTheComponentOrder) {
    loadBuiltScene("S", [](Scene& s) {
        SceneObject& rig = s.createRoot("Rig");
        // Added first and on the parent object, so plain component order would run it before the
        // other two.
        rig.addComponent<LatePoser>().id = "applier";
        rig.addComponent<LateRecorder>().id = "look";
        rig.createChild("Arms").addComponent<LateRecorder>().id = "arms";
    });
    log.calls.clear();
    frames(1);
    EXPECT_THAT(log.calls, ElementsAre("look.lateUpdate", "arms.lateUpdate", "applier.lateUpdate"));
    // Disabled and enabled again, it stays in its pass.
    world->find("Rig")->getComponent<LatePoser>()->setEnabled(false);
    // Enabling puts the component back among the updated ones, which must not move it to the
    // ordinary pass.
    world->find("Rig")->getComponent<LatePoser>()->setEnabled(true);
    log.calls.clear();
    frames(1);
    EXPECT_THAT(log.calls, ElementsAre("look.lateUpdate", "arms.lateUpdate", "applier.lateUpdate"));
}

} // namespace

// A call scheduled by a scheduled call waits for the next run, even when its time has already come,
// and does not hold back the older calls due in this one.
TEST_F(LifecycleTest, ACallScheduledWhileCallsRunWaitsForTheNextRunWithoutHoldingBackOlderOnes) {
    loadBuiltScene("S", [](Scene& s) { s.createRoot("A").addComponent<Recorder>(); });
    Behaviour& owner = *world->find("A")->getComponent<Recorder>();
    // A scheduler of its own, separate from the world's, so the test decides the time of each run.
    InvokeScheduler invokes;
    invokes.schedule(owner, "first", [&](Behaviour&) {
        log.add("first");
        // Due at 0.5, earlier than both older calls and long past when the run at 2.0 reaches it,
        // yet it must wait. The first run therefore gives first (1.0) and second (1.5), and the
        // second run at the same time gives late.
        invokes.schedule(owner, "late", [&](Behaviour&) { log.add("late"); }, 0.5, 0.0f);
    }, 1.0, 0.0f);
    invokes.schedule(owner, "second", [&](Behaviour&) { log.add("second"); }, 1.5, 0.0f);
    log.calls.clear();
    invokes.runDue(2.0);
    EXPECT_THAT(log.calls, ElementsAre("first", "second"));
    invokes.runDue(2.0);
    EXPECT_THAT(log.calls, ElementsAre("first", "second", "late"));
    // Calls that have run are removed, including the one added during a run.
    EXPECT_EQ(invokes.size(), 0u);
}

TEST_F(LifecycleTest, ARootCreatedInALiveSceneIsCreatedEnabledAndStarted) {
    loadBuiltScene("S", [](Scene&) {});
    log.calls.clear();
    Scene& scene = *world->activeScene();
    scene.createRoot("Late").addComponent<Recorder>().id = "L";
    frames(1);
    // The first two calls ran inside addComponent under the default id; start and update follow in
    // the next frame under the new one.
    EXPECT_THAT(log.calls, ElementsAre("R.awake", "R.onEnable", "L.start", "L.update"));
    EXPECT_TRUE(world->find("Late")->activeInHierarchy());
}
