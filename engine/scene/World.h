#pragma once

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneProvider.h"
#include "engine/scene/WorldSystem.h"
#include "engine/scene/InvokeScheduler.h"
#include "engine/scene/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The running game: scenes, the frame loop, deferred routines, scheduled calls, destruction.
// One world exists at a time; creating one resets the class-wide state of the game.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull() { return current_; }

    // One frame of `realDt` seconds of real time (see World.cpp for the order and its reasons).
    void step(float realDt);

    // --- scenes ---
    void addSceneProvider(std::shared_ptr<SceneProvider> provider);
    // A scene built by a C++ function (tests, and scenes that have no file).
    void registerScene(std::string name, std::function<void(Scene&)> build);
    bool hasScene(std::string_view name) const;
    // Replaces all scenes with `name` at the start of the next frame; the caller carries on.
    void loadScene(std::string name);
    // Replaces all scenes with an already built scene at the start of the next frame.
    void loadScene(std::unique_ptr<Scene> scene);
    // Replaces all scenes over a few frames, reporting progress.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string name);
    // The first loaded scene (nullptr before any).
    Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
    std::string activeSceneName() const { return scenes_.empty() ? std::string{} : scenes_.front()->name(); }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // Objects marked to survive scene loads live here.
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(SceneObject& object);

    // --- objects ---
    // A new active object at the root of the active scene, or under `parent`.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Puts a subtree built elsewhere (a copy, a template instance) into the world under `parent`
    // (or at the root of the active scene) and runs its creation callbacks.
    SceneObject& addLive(std::unique_ptr<SceneObject> root, Transform* parent = nullptr);
    // Destroys at the end of this frame, or `delaySeconds` of scaled time later.
    void destroy(Object& object, float delaySeconds = 0.0f);
    void destroyImmediate(Object& object);
    // The first active object with exactly this tag.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // An active object by name, or by path when the text contains '/'.
    SceneObject* find(std::string_view nameOrPath) const;
    // The object at a path from a scene root, active or not: loaded scenes first, then the
    // objects kept across scene loads.
    SceneObject* findPath(std::string_view path) const;
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        auto all = findObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // --- modules, routines, scheduled calls, threads ---
    template <class S>
    S& system() {
        if (S* s = findSystem<S>()) return *s;
        auto made = std::make_unique<S>();
        S& ref = *made;
        systems_.push_back({std::type_index(typeid(S)), std::move(made)});
        return ref;
    }
    template <class S>
    S* findSystem() const {
        for (const auto& [type, system] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
        return nullptr;
    }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    // Runs `fn` on the main thread at the end of the current frame; callable from any thread.
    void post(std::function<void()> fn);

    void setApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }
    // Whether the scenes are being torn down for a scene load (their objects' onDisable runs then).
    bool unloadingScenes() const { return unloading_; }
    std::size_t pendingDestroyCount() const { return pendingDestroy_.size(); }

    // --- engine internals, used by SceneObject, Behaviour and Transform ---
    void refreshActivation(SceneObject& object);
    void componentAttached(Component& component);
    void behaviourEnabledChanged(Behaviour& behaviour);
    void reportException(const Component* component, std::string_view where, std::string_view what) const;
    // Runs `fn` as a callback of `component`: an exception is reported and goes no further.
    template <class Fn>
    void guarded(const Component* component, std::string_view where, Fn&& fn) const {
        try {
            fn();
        } catch (const std::exception& e) {
            reportException(component, where, e.what());
        } catch (...) {
            reportException(component, where, "unknown exception");
        }
    }

private:
    // LatePoseList: the lateUpdate of types that pose what the rest of the late update set
    // (HookPosing), run after the whole LateUpdateList.
    enum ListKind { FixedUpdateList, UpdateList, LateUpdateList, FocusList, LatePoseList, ListCount };
    struct DelayedDestroy {
        double at;
        Ref<Object> object;
    };

    // By index: a module may be created while another one's step runs.
    template <class Fn>
    void forEachSystem(Fn&& fn) {
        for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].second);
    }
    void applyPendingLoad();
    void unloadScenes();
    void activateTree(SceneObject& object);
    void deactivateTree(SceneObject& object);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void addToLists(Behaviour& b);
    void removeFromLists(Behaviour& b);
    void compactLists();
    void runStarts();
    void runFixedSteps();
    void dispatch(ListKind list, void (Behaviour::*hook)(), const char* hookName);
    void tearDown(SceneObject& object);
    void endOfFrame();
    std::unique_ptr<Scene> buildScene(std::string_view name, std::string& error);

    static inline World* current_ = nullptr;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::vector<std::shared_ptr<SceneProvider>> providers_;
    std::shared_ptr<SceneProvider> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;

    // A scene change asked for during the frame; it happens at the start of the next one.
    struct PendingLoad {
        std::string name;
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> async;
        int framesWaited = 0;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;

    std::vector<Behaviour*> lists_[ListCount];
    bool listsDirty_ = false;
    std::vector<Ref<Behaviour>> startQueue_, startScratch_;
    std::vector<Ref<Object>> pendingDestroy_, destroyScratch_;
    std::vector<DelayedDestroy> delayedDestroy_;
    double fixedAccumulator_ = 0.0;
    bool focused_ = true;
    bool unloading_ = false;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_, postedScratch_;
};

} // namespace engine
