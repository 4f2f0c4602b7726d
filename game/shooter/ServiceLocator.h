#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "game/shooter/IGameService.h"

namespace game {

// Thrown by Get<T>() for a service that is not registered, after the registry has reported it.
class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The registry through which the first-person code reaches its shared services. One entry per service
// interface, keyed by the interface's own name ("IGameModeService", never the implementing class's).
//
// A plain service is handed over as a shared_ptr and lives as long as the registry. A service that is
// an engine object (a component) stays owned by its scene object; the registry watches it, and once it
// is destroyed, asking for it is the same as asking for a service that was never registered.
class ServiceLocator {
public:
    // The one registry, made by Initialize(). Before that (and in a world whose start-up has not run)
    // it is an empty registry that holds nothing, so a service asked for too early is reported as not
    // registered rather than crashing.
    static ServiceLocator& Current();
    static bool IsInitialized();
    // A new registry with no entries becomes Current.
    static void Initialize();
    // Forgets the registry (a new world starts from nothing, as a new process would).
    static void Reset();

    // The service registered under T. Reported, then ServiceNotRegistered, when there is none. The
    // reference is good while the service lives: the start-up services live as long as the world, and
    // a component service dies with its scene object (ask again rather than keep it across that).
    template <class T>
    T& Get() {
        static_assert(std::is_base_of_v<IGameService, T>);
        const std::string& key = engine::typeNameOf<T>();
        if (IGameService* service = find(key)) return *static_cast<T*>(service);
        reportNotRegistered(key);
        throw ServiceNotRegistered(key + " not registered with ServiceLocator");
    }

    // A plain service, kept alive by the registry.
    template <class T>
    void Register(std::shared_ptr<T> service) {
        static_assert(std::is_base_of_v<IGameService, T>);
        if (!service) throw std::invalid_argument("ServiceLocator.Register<" + engine::typeNameOf<T>() + ">: no service");
        IGameService* raw = static_cast<T*>(service.get());
        add(engine::typeNameOf<T>(), Entry{std::shared_ptr<IGameService>(std::move(service), raw), {}, raw});
    }
    // A service owned elsewhere (a component on its scene object): Register<IAudioManagerService>(component).
    template <class T, class C>
        requires(std::is_base_of_v<T, C> && std::is_base_of_v<engine::Object, C>)
    void Register(C& service) {
        static_assert(std::is_base_of_v<IGameService, T>);
        IGameService* raw = static_cast<T*>(&service);
        add(engine::typeNameOf<T>(), Entry{{}, engine::Ref<engine::Object>(&service), raw});
    }

    template <class T>
    void Unregister() {
        static_assert(std::is_base_of_v<IGameService, T>);
        remove(engine::typeNameOf<T>());
    }

    // Whether a live service is registered under T.
    template <class T>
    bool Has() {
        return find(engine::typeNameOf<T>()) != nullptr;
    }

private:
    struct Entry {
        std::shared_ptr<IGameService> owned;
        engine::Ref<engine::Object> watched;  // set for services owned elsewhere
        IGameService* service = nullptr;
    };

    IGameService* find(const std::string& key);
    void add(const std::string& key, Entry entry);
    void remove(const std::string& key);
    static void reportNotRegistered(const std::string& key);

    std::unordered_map<std::string, Entry> services;
    bool standIn = false;  // the empty registry Current() gives before start-up
};

} // namespace game
