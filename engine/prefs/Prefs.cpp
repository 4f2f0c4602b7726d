/*
 * Routes reads and writes to one store picked at the moment of the call: the attached one, or an
 * in-memory one when none is attached. The choice is not remembered, so attaching or detaching
 * redirects the very next call, and nothing is copied from one store to the other.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace engine {

namespace {

PreferenceStore* attachedStore = nullptr;

// Built on first use and kept until the process ends, so values written while nothing is attached
// are there again after a later attach and detach.
PreferenceStore& memoryStore() {
    static const std::unique_ptr<PreferenceStore> store = PreferenceStore::inMemory();
    return *store;
}

} // namespace

void Prefs::attach(PreferenceStore* store) { attachedStore = store; }
void Prefs::detach() { attachedStore = nullptr; }
PreferenceStore* Prefs::attached() { return attachedStore; }

PreferenceStore& Prefs::store() { return attachedStore ? *attachedStore : memoryStore(); }

void Prefs::transaction(const std::function<void()>& writes) { store().transaction(writes); }

int Prefs::getInt(std::string_view key, int defaultValue) { return store().getInt(key).value_or(defaultValue); }

float Prefs::getFloat(std::string_view key, float defaultValue) {
    return store().getFloat(key).value_or(defaultValue);
}

std::string Prefs::getString(std::string_view key, std::string defaultValue) {
    if (auto value = store().getString(key)) return std::move(*value);
    return defaultValue;
}

bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }

void Prefs::setInt(std::string_view key, int value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
void Prefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }

} // namespace engine
