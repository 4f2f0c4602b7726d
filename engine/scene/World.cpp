/*
 * Runs the game frame by frame, drives the life of components and owns the loaded scenes plus one
 * scene that outlives loads. Changes asked for during a frame are mostly queued: scene loads wait
 * for the next step, first starts for runStarts(), and destructions and posted functions for
 * endOfFrame(). Activation leads from awake to onEnable to start, after which a behaviour joins
 * the per-hook lists that dispatch() walks. Those lists keep holes until the frame ends, so
 * callbacks may enable or disable behaviours in the middle of a walk.
 */
#include "engine/scene/World.h"

#include "engine/core/ResetRegistry.h"
#include "engine/log/Console.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// Scenes registered as C++ functions.
class BuilderProvider final : public SceneProvider {
public:
    std::unordered_map<std::string, std::function<void(Scene&)>> builders;

    bool hasScene(std::string_view name) const override { return builders.count(std::string(name)) > 0; }
    std::unique_ptr<Scene> buildScene(std::string_view name, std::string& error) override {
        auto it = builders.find(std::string(name));
        if (it == builders.end()) {
            error = "no scene named '" + std::string(name) + "'";
            return nullptr;
        }
        // The scene is returned without being live; applyPendingLoad() makes it live once the old
        // scenes are gone.
        auto scene = std::make_unique<Scene>(std::string(name));
        it->second(*scene);
        return scene;
    }
};

// An asynchronous load shows 0.3, 0.6 and 0.9 on three successive frames and switches scenes on
// the fourth.
constexpr float asyncProgressPerFrame = 0.3f;
constexpr float asyncReadyProgress = 0.9f;

} // namespace

World::World()
    : routines_(std::make_unique<RoutineScheduler>()), invokes_(std::make_unique<InvokeScheduler>()),
      builders_(std::make_shared<BuilderProvider>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // Throwing before current_ is assigned leaves the existing world in place, as the destructor
    // does not run for a failed construction.
    if (current_) throw std::logic_error("a World already exists");
    current_ = this;
    Time::reset();
    ResetRegistry::resetAll();
    // Objects can only become active in a live scene, and this one never passes through
    // applyPendingLoad().
    persistent_->live_ = true;
}

World::~World() {
    // Routine frames first (they may hold references into scene objects), then the scenes.
    routines_.reset();
    scenes_.clear();
    persistent_.reset();
    systems_.clear();
    // Cleared last, so that current() still works while the members above are being destroyed.
    current_ = nullptr;
}

World& World::current() {
    if (!current_) throw std::logic_error("no World is running");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// The frame. Every step has its place for a reason the game relies on.
void World::step(float realDt) {
    TimeState& t = Time::state();
    // 1. Time: scaled time is capped by maximumDeltaTime and slowed by the time scale (the paused
    //    game runs at 0.01); real time is what the clock on the wall did.
    t.unscaledDeltaTime = realDt;
    // With a real step of 0.5, a maximum of 0.1 and a time scale of 0.5, scaled time advances 0.05
    // while unscaled time advances 0.5.
    t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDt;
    t.realtimeSinceStartup += realDt;
    ++t.frameCount;

    // 2. A scene change asked for last frame happens now, so the operation that asked ran to its end.
    applyPendingLoad();
    // 3. start() for components created since the last frame, before their first update.
    runStarts();
    // 4. Fixed steps: fixedUpdate, then physics and its callbacks, as often as scaled time allows.
    runFixedSteps();
    // 5. Input callbacks and key/axis state, so update sees this frame's input.
    forEachSystem([](WorldSystem& s) { s.inputStep(); });
    // 6. update.
    dispatch(UpdateList, &Behaviour::update, "update");
    // 7. Routines whose wait is over, then scheduled calls whose time has come.
    routines_->resumeDue(t.time, t.unscaledTime, t.frameCount);
    invokes_->runDue(t.time);
    // 8. Tweens (scaled time).
    forEachSystem([](WorldSystem& s) { s.tweenStep(); });
    // 9. Animation controllers: transitions, state callbacks, events, then inverse kinematics.
    forEachSystem([](WorldSystem& s) { s.animationStep(); });
    // 10. lateUpdate, in two passes: first every ordinary lateUpdate (the camera look turning the
    //     body and the view, the arm kinematics), then the posing pass (the motion appliers), which
    //     sums its springs over the look and pose of this frame and so must come after all of them.
    dispatch(LateUpdateList, &Behaviour::lateUpdate, "lateUpdate");
    dispatch(LatePoseList, &Behaviour::lateUpdate, "lateUpdate");
    // 11. The front end draws.
    forEachSystem([](WorldSystem& s) { s.draw(); });
    // 12. Destructions asked for during the frame, and continuations posted by other threads.
    endOfFrame();
}

// Time left over carries to the next frame: a 0.05 s frame with a 0.02 s step runs two steps and
// keeps 0.01. A fixed step of zero or less runs none, which would otherwise loop forever.
void World::runFixedSteps() {
    TimeState& t = Time::state();
    fixedAccumulator_ += t.deltaTime;
    // A tiny tolerance so that 0.02 s of frames does not miss its step to rounding.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        dispatch(FixedUpdateList, &Behaviour::fixedUpdate, "fixedUpdate");
        forEachSystem([](WorldSystem& s) { s.fixedStep(); });
        t.inFixedStep = false;
    }
}

// The try block surrounds the inner loop, so it is entered once unless a hook throws. After a
// throw, i still points at the behaviour that failed; it is reported, skipped, and the walk
// resumes behind it. If that behaviour disabled itself before throwing, its slot is already null
// and the report names only the hook.
void World::dispatch(ListKind kind, void (Behaviour::*hook)(), const char* hookName) {
    std::vector<Behaviour*>& list = lists_[kind];
    // Components enabled during the walk join the list's end and wait for the next frame;
    // disabled ones leave a hole that the end of the frame closes.
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i)
                if (Behaviour* b = list[i]) (b->*hook)();
        } catch (const std::exception& e) {
            reportException(list[i], hookName, e.what());
            ++i;
        } catch (...) {
            reportException(list[i], hookName, "unknown exception");
            ++i;
        }
    }
}

void World::reportException(const Component* component, std::string_view where, std::string_view what) const {
    std::string text(what);
    std::string stackTrace;
    if (component) {
        text += " (" + component->typeName() + "." + std::string(where) + " on '" +
                component->sceneObject().path() + "')";
        stackTrace = "at " + component->typeName() + "." + std::string(where) + " (" + component->sceneObject().path() + ")";
    } else {
        text += " (in " + std::string(where) + ")";
        stackTrace = "at " + std::string(where);
    }
    Console::exception(text, stackTrace);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::runStarts() {
    startScratch_.clear();
    // Swapping first means that behaviours enabled by a start() go into the other queue and wait
    // for the next call.
    std::swap(startScratch_, startQueue_);
    for (const Ref<Behaviour>& ref : startScratch_) {
        Behaviour* b = ref.get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue; // a later enabling queues it again
        // Set before the call, so a behaviour that disables and re-enables itself inside start()
        // goes straight to the lists and is not queued for a second start.
        b->started_ = true;
        if (b->hooks() & HookStart) guarded(b, "start", [&] { b->start(); });
        // start() may have disabled the behaviour, so it is listed only if still live.
        if (b->live_) addToLists(*b);
    }
}

// live_ is set before onEnable, so that a behaviour switching itself off inside the callback takes
// the normal disabling path. The check afterwards then keeps it out of the queue and the lists.
// The startQueued_ flag prevents a double entry when it is toggled several times before its first
// start.
void World::enableBehaviour(Behaviour& b) {
    b.live_ = true;
    if (b.hooks() & HookOnEnable) guarded(&b, "onEnable", [&] { b.onEnable(); });
    if (!b.live_) return;
    if (!b.started_) {
        if (!b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.emplace_back(b);
        }
    } else {
        addToLists(b);
    }
}

// The behaviour leaves the lists before onDisable runs, so an exception there cannot leave it
// receiving updates.
void World::disableBehaviour(Behaviour& b) {
    b.live_ = false;
    removeFromLists(b);
    if (b.hooks() & HookOnDisable) guarded(&b, "onDisable", [&] { b.onDisable(); });
}

void World::addToLists(Behaviour& b) {
    // Entries are indexed by ListKind. The late update bit appears twice because there are two
    // late passes, and HookPosing decides which single one a behaviour joins.
    static constexpr std::uint32_t bits[ListCount] = {HookFixedUpdate, HookUpdate, HookLateUpdate,
                                                      HookOnApplicationFocus, HookLateUpdate};
    const bool posing = (b.hooks() & HookPosing) != 0;
    for (int k = 0; k < ListCount; ++k) {
        // A non-negative index means it is already in this list, so adding twice has no effect.
        if (!(b.hooks() & bits[k]) || b.listIndex_[k] >= 0) continue;
        if ((k == LateUpdateList && posing) || (k == LatePoseList && !posing)) continue;
        b.listIndex_[k] = static_cast<std::int32_t>(lists_[k].size());
        lists_[k].push_back(&b);
    }
}

void World::removeFromLists(Behaviour& b) {
    for (int k = 0; k < ListCount; ++k) {
        if (b.listIndex_[k] < 0) continue;
        // The slot is nulled, not erased, because a dispatch may be walking this list and the
        // stored indexes of later behaviours must stay valid.
        lists_[k][static_cast<std::size_t>(b.listIndex_[k])] = nullptr;
        b.listIndex_[k] = -1;
        listsDirty_ = true;
    }
}

// Closes the holes in place while keeping the order, and rewrites the stored indexes to match: A,
// null, B, null, C becomes A, B, C, with B moving from 2 to 1 and C from 4 to 2. It must not run
// during a dispatch, whose fixed count would then reach past the shortened list.
void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < ListCount; ++k) {
        auto& list = lists_[k];
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[out] = list[i];
            list[out]->listIndex_[k] = static_cast<std::int32_t>(out);
            ++out;
        }
        list.resize(out);
    }
}

// Compares what the object's state should be with what it is, and walks the tree only when they
// differ, so repeated calls are cheap. A root has no parent to hold it back, but its scene must be
// live.
void World::refreshActivation(SceneObject& object) {
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    const bool shouldBe = object.scene_ && object.scene_->live_ && object.activeSelf_ && parentActive &&
                          !object.destroyPending_;
    if (shouldBe == object.activeInHierarchy_) return;
    if (shouldBe) activateTree(object);
    else deactivateTree(object);
}

void World::activateTree(SceneObject& o) {
    // Set before any callback, so a component added by one is awoken at once through
    // componentAttached(). When the loop reaches it, awoken_ and live_ keep it from being woken or
    // enabled again.
    o.activeInHierarchy_ = true;
    // Indexes, not iterators: a callback may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b || b->destroyed_) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            if (b->hooks() & HookAwake) guarded(b, "awake", [&] { b->awake(); });
        }
        if (!o.activeInHierarchy_) return; // a callback deactivated us
        if (b->enabled_ && !b->live_) enableBehaviour(*b);
        if (!o.activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& child = *o.children_[i];
        // A child switched off by its own flag is left out together with its whole subtree.
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.destroyPending_) activateTree(child);
        if (!o.activeInHierarchy_) return;
    }
}

void World::deactivateTree(SceneObject& o) {
    // Cleared first, so the activation loop can notice when it was one of its own callbacks that
    // led here.
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b) continue;
        if (b->live_) disableBehaviour(*b);
        // Deactivation ends the deferred routines of every component below (scheduled calls stay).
        routines_->stopAll(*b);
    }
    forEachSystem([&](WorldSystem& s) { s.objectDeactivated(o); });
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeInHierarchy_) deactivateTree(*o.children_[i]);
}

void World::componentAttached(Component& component) {
    SceneObject& o = component.sceneObject();
    auto* b = dynamic_cast<Behaviour*>(&component);
    // On an inactive object nothing happens yet; activateTree() wakes the component when the
    // object first becomes active.
    if (!b || !o.activeInHierarchy_) return;
    b->awoken_ = true;
    if (b->hooks() & HookAwake) guarded(b, "awake", [&] { b->awake(); });
    // awake() may have disabled or destroyed the component or deactivated its object, so the
    // conditions are read again after it.
    if (b->enabled_ && !b->live_ && o.activeInHierarchy_ && !b->destroyed_) enableBehaviour(*b);
}

// While the object is inactive only the enabled flag counts, and activateTree() reads it later.
void World::behaviourEnabledChanged(Behaviour& b) {
    if (!b.sceneObject().activeInHierarchy_ || b.destroyed_) return;
    if (b.enabled_ && !b.live_) enableBehaviour(b);
    else if (!b.enabled_ && b.live_) disableBehaviour(b);
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::createObject(std::string name, Transform* parent) {
    if (parent) return parent->sceneObject().createChild(std::move(name));
    Scene* scene = activeScene();
    // With no active scene, the new object goes to the persistent scene and so survives later
    // loads.
    if (!scene) scene = persistent_.get();
    SceneObject& o = scene->createRoot(std::move(name));
    refreshActivation(o);
    return o;
}

SceneObject& World::addLive(std::unique_ptr<SceneObject> root, Transform* parent) {
    // The reference stays valid after the pointer is moved, since only ownership changes hands and
    // the object keeps its address.
    SceneObject& o = *root;
    if (parent) {
        return parent->sceneObject().adoptChild(std::move(root));
    } else {
        Scene* scene = activeScene() ? activeScene() : persistent_.get();
        scene->adopt(std::move(root));
    }
    refreshActivation(o);
    return o;
}

void World::destroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The delay counts scaled time, so a slowed game stretches it. The entry holds a Ref, so
        // an object that goes away earlier is simply skipped.
        delayedDestroy_.push_back({Time::state().time + delaySeconds, Ref<Object>(object)});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(&object)) {
        // A scene object is queued once however often it is destroyed in a frame. Setting the flag
        // here also keeps refreshActivation() from making it active before it is removed.
        if (o->destroyPending_) return;
        o->destroyPending_ = true;
    }
    pendingDestroy_.emplace_back(object);
}

// onDisable for what is active, then onDestroy for what was created, routines and calls ended.
void World::tearDown(SceneObject& o) {
    if (o.activeInHierarchy_) deactivateTree(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b || b->destroyed_) continue;
        // Marked before onDestroy, so that the handler cannot enable the behaviour again or have
        // it destroyed a second time.
        b->destroyed_ = true;
        // A behaviour that never woke gets no onDestroy, which keeps the two callbacks paired.
        if (b->awoken_ && (b->hooks() & HookOnDestroy)) guarded(b, "onDestroy", [&] { b->onDestroy(); });
        routines_->stopAll(*b);
        invokes_->cancelAll(*b);
        removeFromLists(*b);
    }
    forEachSystem([&](WorldSystem& s) { s.objectDeactivated(o); });
    for (std::size_t i = 0; i < o.children_.size(); ++i) tearDown(*o.children_[i]);
}

void World::destroyImmediate(Object& object) {
    if (auto* o = dynamic_cast<SceneObject*>(&object)) {
        o->destroyPending_ = true;
        tearDown(*o);
        if (Scene* scene = o->scene_) {
            // Detaching takes ownership out of the sibling list; the reset then frees the whole
            // subtree, after its callbacks have run.
            std::unique_ptr<SceneObject> owned = scene->detach(*o);
            owned.reset();
        }
        return;
    }
    auto* c = dynamic_cast<Component*>(&object);
    if (!c) return;
    // The owning object reaches its Transform through a plain pointer, transform_, which would
    // dangle if the component were removed alone.
    if (dynamic_cast<Transform*>(c)) {
        Console::error("Can't destroy Transform component of '" + c->sceneObject().path() +
                       "'. Destroy the scene object instead.");
        return;
    }
    SceneObject& owner = c->sceneObject();
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->destroyed_) {
        if (b->live_) disableBehaviour(*b);
        b->destroyed_ = true;
        if (b->awoken_ && (b->hooks() & HookOnDestroy)) guarded(b, "onDestroy", [&] { b->onDestroy(); });
        routines_->stopAll(*b);
        invokes_->cancelAll(*b);
        removeFromLists(*b);
    }
    auto& list = owner.components_;
    // The component is looked up only after the callbacks, because they may add or remove
    // components and would invalidate an earlier iterator.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Ownership moves out before the erase, so the component's destructor runs when the list
        // no longer contains it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        owned->name_ = owner.name();
    }
}

void World::endOfFrame() {
    const double now = Time::state().time;
    // A due entry is overwritten by the last one and the list shrinks, so i stays put to examine
    // the entry that moved in. With A due among A, B, C, the next one checked is C.
    for (std::size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].at <= now) {
            if (Object* o = delayedDestroy_[i].object.get()) destroy(*o);
            delayedDestroy_[i] = delayedDestroy_.back();
            delayedDestroy_.pop_back();
        } else {
            ++i;
        }
    }
    // Destroying may ask for more destruction (onDestroy handlers); keep going until none is left.
    while (!pendingDestroy_.empty()) {
        destroyScratch_.clear();
        // The batch is taken out first because destroy() called from a handler appends to
        // pendingDestroy_. A component queued twice does no harm, since its second reference is
        // empty by then.
        std::swap(destroyScratch_, pendingDestroy_);
        for (const Ref<Object>& ref : destroyScratch_)
            if (Object* o = ref.get()) destroyImmediate(*o);
    }
    forEachSystem([](WorldSystem& s) { s.endOfFrame(); });
    compactLists();
    {
        // The lock covers only the swap, so a continuation can call post() itself. What it posts
        // runs at the end of the next frame.
        std::lock_guard lock(postMutex_);
        postedScratch_.clear();
        std::swap(postedScratch_, posted_);
    }
    for (auto& fn : postedScratch_) guarded(nullptr, "a posted continuation", fn);
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// Visits parents before children, the loaded scenes before the persistent one, and inactive
// objects too. Children are indexed, so a visitor may append more under the object being visited.
void World::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (const auto& scene : scenes_)
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) walk(*scene->roots_[i]);
    for (std::size_t i = 0; i < persistent_->roots_.size(); ++i) walk(*persistent_->roots_[i]);
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        // The walk cannot be stopped early, so later matches are ignored to keep the first in
        // hierarchy order.
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    // A slash anywhere selects lookup by path, so an object whose own name contains one is not
    // matched by name here.
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
    });
    return found;
}

SceneObject* World::findPath(std::string_view path) const {
    for (const auto& scene : scenes_)
        if (SceneObject* o = scene->find(path)) return o;
    return persistent_->find(path);
}

void World::setApplicationFocus(bool focused) {
    focused_ = focused;
    auto& list = lists_[FocusList];
    // The count is fixed first, so behaviours that join the list during the calls do not get this
    // change.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) guarded(b, "onApplicationFocus", [&] { b->onApplicationFocus(focused); });
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::addSceneProvider(std::shared_ptr<SceneProvider> provider) { providers_.push_back(std::move(provider)); }

// Registering a name again replaces the earlier function.
void World::registerScene(std::string name, std::function<void(Scene&)> build) {
    static_cast<BuilderProvider&>(*builders_).builders[std::move(name)] = std::move(build);
}

bool World::hasScene(std::string_view name) const {
    if (builders_->hasScene(name)) return true;
    return std::any_of(providers_.begin(), providers_.end(), [&](const auto& p) { return p->hasScene(name); });
}

std::unique_ptr<Scene> World::buildScene(std::string_view name, std::string& error) {
    // Registered functions take precedence over providers, and providers are asked in the order
    // they were added. The first that has the name decides the outcome, so a failed build there
    // does not fall through to the next.
    if (builders_->hasScene(name)) return builders_->buildScene(name, error);
    for (const auto& p : providers_)
        if (p->hasScene(name)) return p->buildScene(name, error);
    error = "Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name exists";
    return nullptr;
}

// Only records the request. The latest one wins: two calls in one frame load just the second
// scene, and a replaced asynchronous operation is marked as failed.
void World::loadScene(std::string name) {
    if (pendingLoad_ && pendingLoad_->async) pendingLoad_->async->failed = true;
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = std::move(name);
}

void World::loadScene(std::unique_ptr<Scene> scene) {
    if (pendingLoad_ && pendingLoad_->async) pendingLoad_->async->failed = true;
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = scene->name();
    pendingLoad_->scene = std::move(scene);
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string name) {
    loadScene(std::move(name));
    // Attached after loadScene(), which replaces the pending request with a new one.
    pendingLoad_->async = std::make_shared<AsyncOperation>();
    return pendingLoad_->async;
}

void World::applyPendingLoad() {
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    // The built scene is kept in the request, so an asynchronous load builds on its first frame
    // and not again while progress climbs.
    if (!load.scene) {
        std::string error;
        load.scene = buildScene(load.name, error);
        if (!load.scene) {
            // Nothing changes: the old scenes stay as they were.
            Console::error(error);
            if (load.async) {
                load.async->failed = true;
                load.async->isDone = true;
            }
            pendingLoad_.reset();
            return;
        }
    }
    if (load.async && load.async->progress < asyncReadyProgress) {
        // The asynchronous branch: progress climbs over a few frames before the switch.
        load.async->progress = std::min(asyncReadyProgress, load.async->progress + asyncProgressPerFrame);
        return;
    }
    // The request is taken out before any callback runs, so a loadScene() from an onDestroy or
    // awake handler starts a fresh request for the next step.
    std::unique_ptr<PendingLoad> done = std::move(pendingLoad_);
    unloadScenes();
    Scene& scene = *done->scene;
    scenes_.push_back(std::move(done->scene));
    // Must precede the loop below, because refreshActivation() activates nothing in a scene that
    // is not live.
    scene.live_ = true;
    // Creation callbacks may move a root to the kept objects (dontDestroyOnLoad), which takes it
    // out of this list: walk a copy, so the root after one that moved is not skipped.
    std::vector<Ref<SceneObject>> roots;
    roots.reserve(scene.roots_.size());
    // References also cover roots that a callback destroys: they turn null and are skipped.
    for (const auto& root : scene.roots_) roots.emplace_back(root.get());
    for (const auto& root : roots)
        if (root) refreshActivation(*root);
    if (done->async) {
        done->async->progress = 1.0f;
        done->async->isDone = true;
    }
}

void World::unloadScenes() {
    // Callbacks run for all the old scenes before any is freed, so an onDestroy handler can still
    // reach objects in the others.
    unloading_ = true;
    for (auto& scene : scenes_)
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) tearDown(*scene->roots_[i]);
    scenes_.clear();
    unloading_ = false;
    // Requests for objects that went with the scenes are dropped; those for surviving objects,
    // such as persistent ones, stay queued.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const Ref<Object>& r) { return !r; }),
                          pendingDestroy_.end());
}

// Only roots can change scenes this way, so passing a nested object keeps its whole tree. Calling
// it again for a kept object does nothing.
void World::dontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_.get() || !root->scene_) return;
    std::unique_ptr<SceneObject> owned = root->scene_->detach(*root);
    persistent_->adopt(std::move(owned));
}

} // namespace engine
