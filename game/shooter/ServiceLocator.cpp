#include "game/shooter/ServiceLocator.h"

#include "game/shooter/Log.h"

namespace game {

namespace {

constexpr const char* kRegistryName = "ServiceLocator";

std::unique_ptr<ServiceLocator>& current() {
    static std::unique_ptr<ServiceLocator> registry;
    return registry;
}

} // namespace

ServiceLocator& ServiceLocator::Current() {
    if (auto& registry = current()) return *registry;
    // Not started up: an empty stand-in that refuses registrations.
    static ServiceLocator none = [] {
        ServiceLocator registry;
        registry.standIn = true;
        return registry;
    }();
    return none;
}

bool ServiceLocator::IsInitialized() { return current() != nullptr; }

// Replaces an existing registry too, dropping its entries, so references obtained from it must not
// be kept across this call.
void ServiceLocator::Initialize() { current() = std::make_unique<ServiceLocator>(); }

void ServiceLocator::Reset() { current().reset(); }

IGameService* ServiceLocator::find(const std::string& key) {
    const auto it = services.find(key);
    if (it == services.end()) return nullptr;
    const Entry& entry = it->second;
    // A plain service fills owned and a component fills watched, so both being empty means the
    // watched object was destroyed.
    if (!entry.owned && !entry.watched) {
        // Its object is gone: the entry is dead, as if it had never been registered.
        services.erase(it);
        return nullptr;
    }
    return entry.service;
}

void ServiceLocator::add(const std::string& key, Entry entry) {
    if (standIn) {
        Log::kill("Attempted to register service of type " + key + " before the " + std::string(kRegistryName) +
                  " was initialized.");
        return;
    }
    // A destroyed component does not block its key: find erases the dead entry, and the new
    // service is stored.
    if (find(key)) {
        Log::kill("Attempted to register service of type " + key + " which is already registered with the " +
                  kRegistryName + ".");
        return;
    }
    services[key] = std::move(entry);
}

void ServiceLocator::remove(const std::string& key) {
    if (!find(key)) {
        Log::kill("Attempted to unregister service of type " + key + " which is not registered with the " +
                  kRegistryName + ".");
        return;
    }
    services.erase(key);
}

void ServiceLocator::reportNotRegistered(const std::string& key) {
    Log::kill(key + " not registered with " + kRegistryName);
}

} // namespace game
