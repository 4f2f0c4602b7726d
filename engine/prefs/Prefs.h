#pragma once

#include "engine/prefs/PrefKey.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// The class-wide face of the preference store that game code calls: typed reads with a default for
// an absent key (or a key holding another kind of value), and writes that are on disk when they
// return.
//
// The app opens the store and attach()es it; it keeps ownership and must keep the store alive while
// it is attached (a store that is destroyed while attached detaches itself). With no store attached
// every call goes to a process-wide in-memory store, so game code runs in unit tests without a file;
// deleteAll() empties it between tests. Writes to the attached store throw PreferenceStoreError when
// the disk refuses them. Main thread only.
class Prefs {
public:
    static void attach(PreferenceStore* store);
    static void detach();
    // The attached store, or nullptr when the in-memory store is in use.
    static PreferenceStore* attached();

    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string defaultValue = "");
    static bool hasKey(std::string_view key);

    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // The writes of `writes` as one transaction: all on disk together, or none (see PreferenceStore).
    static void transaction(const std::function<void()>& writes);

    // Typed keys (see PrefKey): the key's own default while it is absent.
    template <class Name>
    static int get(const PrefKey<int, Name>& key) { return getInt(key.name, key.defaultValue); }
    template <class Name>
    static float get(const PrefKey<float, Name>& key) { return getFloat(key.name, key.defaultValue); }
    template <class Name>
    static std::string get(const PrefKey<std::string_view, Name>& key) {
        return getString(key.name, std::string(key.defaultValue));
    }
    template <class Name>
    static void set(const PrefKey<int, Name>& key, int value) { setInt(key.name, value); }
    template <class Name>
    static void set(const PrefKey<float, Name>& key, float value) { setFloat(key.name, value); }
    template <class Name>
    static void set(const PrefKey<std::string_view, Name>& key, std::string_view value) { setString(key.name, value); }
    template <class T, class Name>
    static bool has(const PrefKey<T, Name>& key) { return hasKey(key.name); }
    template <class T, class Name>
    static void remove(const PrefKey<T, Name>& key) { deleteKey(key.name); }
    // Nothing to do: every write is already committed. Kept for callers that ask for a flush.
    static void save() {}

private:
    static PreferenceStore& store();
};

} // namespace engine
