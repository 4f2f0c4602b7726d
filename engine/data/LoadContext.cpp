/*
 * Gathers load errors and holds back the work that needs a finished tree. While nodes are read,
 * path references queue up with their position and field context; resolveReferences then finds
 * their targets and runs the deferred checks last.
 */
#include "engine/data/LoadContext.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

std::string LoadError::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    return out + ": " + message;
}

void LoadContext::error(const YamlNode& at, std::string message) {
    error(at.isDefined() ? at.mark() : YamlMark{}, std::move(message));
}

void LoadContext::error(const YamlMark& at, std::string message) {
    LoadError e;
    e.file = file_;
    if (!at.isNull()) {
        e.line = at.line + 1;
        e.column = at.column + 1;
    }
    e.message = std::move(message);
    errors_.push_back(std::move(e));
}

std::string LoadContext::where() const {
    if (where_.empty()) return "value";
    std::string out;
    for (const auto& w : where_) {
        // An index part joins without a dot: "a", "[2]", "b" reads "a[2].b".
        if (!out.empty() && w[0] != '[') out += ".";
        out += w;
    }
    return out;
}

void LoadContext::deferReference(const YamlNode& at, std::string path, Resolve resolve) {
    // The context is stored as text because the stack has been popped by the time the reference is
    // resolved.
    pending_.push_back({at.mark(), std::move(path), where(), std::move(resolve)});
}

void LoadContext::resolveReferences() {
    // Resolving an authored call defers the references of its argument: keep going until none
    // is left (by index: the list grows while it is walked).
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Moved out of the list because resolve may append to it, and a reallocation would
        // invalidate a reference into it.
        Pending p = std::move(pending_[i]);
        SceneObject* target = lookup_ ? lookup_(p.path) : nullptr;
        if (!target) {
            error(p.mark, p.where + ": no object at path \"" + p.path + "\"");
            continue;
        }
        std::string message;
        if (!p.resolve(*target, message)) error(p.mark, p.where + ": \"" + p.path + "\": " + message);
    }
    pending_.clear();
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i](*this);
    checks_.clear();
}

std::string describeNode(const YamlNode& node) {
    if (node.isScalar()) return "\"" + node.scalar() + "\"";
    if (node.isSequence()) return "a list";
    if (node.isMap()) return "a map";
    return "nothing";
}

Object* CopyContext::remap(Object* original) const {
    if (!original) return nullptr;
    auto it = copies.find(original->serial());
    return it == copies.end() ? original : it->second;
}

} // namespace engine
