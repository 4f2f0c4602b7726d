#pragma once

#include "engine/data/YamlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Scene;
class SceneObject;
class AssetDatabase;

// One problem found in authored content, with where it is.
struct LoadError {
    std::string file;
    int line = 0;   // 1-based
    int column = 0; // 1-based
    std::string message;
    std::string text() const;
};

// Collects errors while authored content is read. Nothing read with errors is ever used.
class LoadContext {
public:
    explicit LoadContext(std::string file, AssetDatabase* assets = nullptr) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }
    void error(const YamlNode& at, std::string message);
    void error(const YamlMark& at, std::string message);
    bool ok() const { return errors_.empty(); }
    const std::vector<LoadError>& errors() const { return errors_; }
    std::vector<LoadError> takeErrors() { return std::move(errors_); }
    void addErrors(const std::vector<LoadError>& more) { errors_.insert(errors_.end(), more.begin(), more.end()); }
    // "field 'MaxTime' of Timer" style context, kept as a stack while nested fields are read.
    std::string where() const;
    void push(std::string what) { where_.push_back(std::move(what)); }
    void pop() { where_.pop_back(); }

    // References by path are resolved once the whole tree exists. `resolve` receives the object at
    // the path (never null: a missing path is an error reported here) and returns false, with a
    // message, when it is of the wrong kind.
    using Resolve = std::function<bool(SceneObject& target, std::string& message)>;
    void deferReference(const YamlNode& at, std::string path, Resolve resolve);
    // Where paths are looked up: the scene being built, or the root of a template, relative to
    // which "/Root/Child" paths are read.
    void setPathRoot(std::function<SceneObject*(const std::string& path)> lookup) { lookup_ = std::move(lookup); }
    // Runs `check` after the references (in resolveReferences), when the whole tree exists.
    void deferCheck(std::function<void(LoadContext&)> check) { checks_.push_back(std::move(check)); }
    void resolveReferences();

private:
    struct Pending {
        YamlMark mark;
        std::string path;
        std::string where;
        Resolve resolve;
    };
    std::string file_;
    AssetDatabase* assets_;
    std::vector<LoadError> errors_;
    std::vector<std::string> where_;
    std::vector<Pending> pending_;
    std::vector<std::function<void(LoadContext&)>> checks_;
    std::function<SceneObject*(const std::string&)> lookup_;
};

// How a YAML value reads in a message: "\"abc\"", "a list", "a map" or "nothing".
std::string describeNode(const YamlNode& node);

// Carries the mapping from originals to copies while a subtree is copied.
struct CopyContext {
    std::unordered_map<std::uint64_t, Object*> copies; // original serial -> copy
    Object* remap(Object* original) const;
};

} // namespace engine
