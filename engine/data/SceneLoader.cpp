/*
 * Turns YAML documents into scenes and detached object subtrees, and copies live subtrees.
 * loadFile and loadText both lead to build, where a TreeReader creates objects and components as
 * it walks the nodes and fills their fields through the type registry; buildTemplate does the same
 * for a single root. Problems are recorded in the LoadContext while reading goes on, so one pass
 * can report several. References are resolved after the tree is read and before ok() decides the
 * result, since resolving can add errors. Copying takes two passes, shape then values, linked by
 * the CopyContext map.
 */
#include "engine/data/SceneLoader.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Layers.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <unordered_set>

namespace engine {

namespace {

// Loads one value either straight into the member or, for a field with a setter and no address,
// through a temporary. The push and pop must stay paired, or later messages would name the wrong
// field.
void loadField(const TypeInfo& info, void* self, const FieldInfo& f, const YamlNode& value, LoadContext& ctx) {
    ctx.push(f.name + " of " + info.name);
    if (f.address) {
        f.type->load(f.address(self), value, ctx);
    } else if (f.set) {
        auto tmp = f.type->make();
        // Starting from the current value means that whatever the loader leaves untouched keeps
        // the component's setting instead of the default from make().
        if (f.get) f.get(self, tmp.get());
        // Compares error counts instead of asking ok(), so an earlier error elsewhere doesn't keep
        // this setter from running; only a failure in this value does.
        const std::size_t before = ctx.errors().size();
        f.type->load(tmp.get(), value, ctx);
        if (ctx.errors().size() == before) f.set(self, tmp.get());
    }
    ctx.pop();
}

// Reads the tree of scene objects of one file. Objects are made as the file is read (a scene
// that is not live runs no callbacks); references are resolved once everything exists.
class TreeReader {
public:
    TreeReader(AssetDatabase& assets, LoadContext& ctx) : assets_(assets), ctx_(ctx) {}

    // Reads the object described by `node` into `object` (already created and named).
    void readObject(SceneObject& object, const YamlNode& node) {
        static const std::unordered_set<std::string> keys = {"name", "tag", "layer", "active", "transform",
                                                              "components", "children"};
        // An unknown key is reported but doesn't stop the object from being read, so mistakes
        // further down show up in the same pass.
        for (const auto& kv : node) {
            const std::string key = kv.first.scalar();
            if (!keys.count(key))
                ctx_.error(kv.first, "object '" + object.name() + "': unknown key '" + key +
                                         "' (expected name, tag, layer, active, transform, components, children)");
        }
        readCommon(object, node);
        if (const YamlNode comps = node["components"]) {
            if (!comps.isSequence()) ctx_.error(comps, "object '" + object.name() + "': components must be a list");
            else
                for (const auto& c : comps) readComponent(object, c);
        }
        if (const YamlNode children = node["children"]) {
            if (!children.isSequence()) ctx_.error(children, "object '" + object.name() + "': children must be a list");
            else
                for (const auto& child : children) readChild(object, child);
        }
    }

    // One entry of a children list: an object or a template instance.
    void readChild(SceneObject& parent, const YamlNode& node) {
        if (!node.isMap()) return ctx_.error(node, "expected an object (a map with a name), found " + describeNode(node));
        if (node["template"]) {
            auto instance = readInstance(node);
            // readInstance has already recorded why it failed, so the entry is dropped without a
            // second message and its siblings are still read.
            if (!instance) return;
            applyInstance(parent.adoptChild(std::move(instance)), node);
            return;
        }
        SceneObject& child = parent.createChild(nameOf(node));
        readObject(child, node);
    }

    // The counterpart of readChild for the top level: the scene, not a parent object, takes
    // ownership of the result.
    void readRoot(Scene& scene, const YamlNode& node) {
        if (!node.isMap()) return ctx_.error(node, "expected an object (a map with a name), found " + describeNode(node));
        if (node["template"]) {
            auto instance = readInstance(node);
            if (!instance) return;
            SceneObject& ref = scene.adopt(std::move(instance));
            applyInstance(ref, node);
            return;
        }
        SceneObject& object = scene.createRoot(nameOf(node));
        readObject(object, node);
    }

private:
    std::string nameOf(const YamlNode& node) {
        const YamlNode n = node["name"];
        if (!n || !n.isScalar() || n.scalar().empty()) {
            ctx_.error(node, "object without a name (every object needs 'name:')");
            // A placeholder that lets reading go on and gives later messages something to print.
            // The error just recorded ensures that the tree is thrown away in the end.
            return "?";
        }
        // Paths are split at '/', so an object whose own name contains one could not be found by
        // findUnderRoot: "A/B" would be read as child "B" of "A".
        if (n.scalar().find('/') != std::string::npos) ctx_.error(n, "object name " + describeNode(n) + " may not contain '/'");
        return n.scalar();
    }

    void readCommon(SceneObject& object, const YamlNode& node) {
        if (const YamlNode tag = node["tag"]) {
            if (!tag.isScalar()) ctx_.error(tag, "object '" + object.name() + "': tag must be text");
            else object.setTag(tag.scalar());
        }
        if (const YamlNode layer = node["layer"]) {
            int index = -1;
            if (layer.isScalar()) {
                // Names win over numbers. With the default names "UI" gives 5 and "9" falls
                // through to the number 9, but if some layer were named "9", that layer would be
                // chosen. "40" is outside 0..31, leaves index at -1 and is reported.
                index = Layers::nameToLayer(layer.scalar());
                int n = -1;
                if (index < 0 && fields::parseInt(layer.view(), n) && n >= 0 && n < 32) index = n;
            }
            if (index < 0) ctx_.error(layer, "object '" + object.name() + "': unknown layer " + describeNode(layer));
            else object.setLayer(index);
        }
        if (const YamlNode active = node["active"]) {
            bool v = true;
            fields::boolType().load(&v, active, ctx_);
            object.setActive(v);
        }
        if (const YamlNode t = node["transform"]) readTransform(object, t);
    }

    void readTransform(SceneObject& object, const YamlNode& node) {
        if (!node.isMap()) return ctx_.error(node, "object '" + object.name() + "': transform must be a map");
        Transform& t = object.transform();
        // Writes just the keys that are present. An instance that lists only position therefore
        // keeps the rotation and scale it got from its template.
        for (const auto& kv : node) {
            const std::string key = kv.first.scalar();
            // The unknown-key branch also falls through to the pop at the end of the loop body;
            // leaving the loop early would need its own pop.
            ctx_.push("transform." + key + " of '" + object.name() + "'");
            if (key == "position") {
                Vector3 v = t.localPosition();
                fields::vector3Type().load(&v, kv.second, ctx_);
                t.setLocalPosition(v);
            } else if (key == "rotation") {
                Quaternion q = t.localRotation();
                fields::eulerType().load(&q, kv.second, ctx_);
                t.setLocalRotation(q);
            } else if (key == "scale") {
                Vector3 v = t.localScale();
                fields::vector3Type().load(&v, kv.second, ctx_);
                t.setLocalScale(v);
            } else {
                ctx_.error(kv.first, "unknown transform key '" + key + "' (expected position, rotation, scale)");
            }
            ctx_.pop();
        }
    }

    void readComponent(SceneObject& object, const YamlNode& node) {
        if (!node.isMap() || !node["type"] || !node["type"].isScalar())
            return ctx_.error(node, "object '" + object.name() + "': a component needs 'type:'");
        const std::string typeName = node["type"].scalar();
        const TypeInfo* info = TypeRegistry::instance().find(typeName);
        if (!info || !info->isComponent) return ctx_.error(node["type"], "unknown component type '" + typeName + "'");
        // A described type without an attach function can't be created on an object, even though
        // the registry knows its name.
        if (!info->attach) return ctx_.error(node["type"], "component type '" + typeName + "' is abstract");
        Component& component = info->attach(object);
        // The field accessors take an untyped pointer to the described type itself. It has to come
        // from fromObject, because a Component pointer turned straight into void* need not have
        // the same address.
        void* self = info->fromObject(&component);
        for (const auto& kv : node) {
            const std::string key = kv.first.scalar();
            if (key == "type") continue;
            const FieldInfo* f = info->field(key);
            // A field that isn't serialized, or that has neither an address nor a setter, is
            // treated as unknown. loadField would do nothing for the latter, and the authored
            // value would be lost without a message.
            if (!f || !f->serialized || (!f->address && !f->set)) {
                ctx_.error(kv.first, typeName + " has no field '" + key + "'");
                continue;
            }
            loadField(*info, self, *f, kv.second, ctx_);
        }
        if (info->checkLoaded) {
            Component* c = &component; // the tree being read outlives its context's checks
            ctx_.deferCheck([check = info->checkLoaded, c](LoadContext& ctx) { check(*c, ctx); });
        }
    }

    // Builds a separate copy of the template's tree and returns it unattached, or nullptr with at
    // least one error in ctx_. The instance's own name, common keys and overrides are checked for
    // spelling here but applied later, by applyInstance.
    std::unique_ptr<SceneObject> readInstance(const YamlNode& node) {
        const YamlNode path = node["template"];
        static const std::unordered_set<std::string> keys = {"template", "name", "tag", "layer",
                                                              "active",   "transform", "overrides"};
        for (const auto& kv : node)
            if (!keys.count(kv.first.scalar()))
                ctx_.error(kv.first, "template instance: unknown key '" + kv.first.scalar() +
                                         "' (expected template, name, tag, layer, active, transform, overrides)");
        if (!path.isScalar()) {
            ctx_.error(path, "template: expected a path under assets/, found " + describeNode(path));
            return nullptr;
        }
        // load can fail with or without a message of its own. Comparing the count adds the general
        // message only when nothing more exact was recorded.
        const std::size_t before = ctx_.errors().size();
        auto tmpl = assets_.load<ObjectTemplate>(path.scalar(), ctx_, path.mark());
        if (!tmpl) {
            if (ctx_.errors().size() == before) ctx_.error(path, "\"" + path.scalar() + "\" is not an object template");
            return nullptr;
        }
        std::vector<LoadError> errors;
        SceneLoader loader(assets_);
        // buildTemplate uses a context of its own, so the template's errors carry the template's
        // file name and its references are looked up inside the template.
        auto instance = loader.buildTemplate(*tmpl, errors);
        if (!instance) {
            // The place that uses the template is reported first, followed by the errors inside
            // it. With nested templates each level adds its own line, so the list reads from the
            // outermost use inward.
            ctx_.error(path, "template \"" + path.scalar() + "\" has errors");
            ctx_.addErrors(errors);
        }
        return instance;
    }

    // The instance's own settings over the template's: name, common keys, field overrides
    // ("Child/Leaf:Type.field": value; an empty path is the instance's root).
    void applyInstance(SceneObject& instance, const YamlNode& node) {
        if (const YamlNode n = node["name"]; n && n.isScalar()) instance.setName(n.scalar());
        readCommon(instance, node);
        const YamlNode overrides = node["overrides"];
        if (!overrides) return;
        if (!overrides.isMap())
            return ctx_.error(overrides, "overrides must be a map of \"Child/Path:Type.field\": value");
        for (const auto& kv : overrides) {
            const std::string key = kv.first.scalar();
            // Splits at the first ':' and the last '.'. "Body/Arm:Motor.speed" has them at 8 and
            // 14, giving "Body/Arm", "Motor" and "speed". Dots in object names or in the type name
            // do no harm, but "a.b:Motor" is rejected because its last dot comes before the colon.
            const std::size_t colon = key.find(':');
            const std::size_t dot = key.rfind('.');
            if (colon == std::string::npos || dot == std::string::npos || dot < colon) {
                ctx_.error(kv.first, "override \"" + key + "\": expected \"Child/Path:Type.field\"");
                continue;
            }
            const std::string rel = key.substr(0, colon);
            const std::string typeName = key.substr(colon + 1, dot - colon - 1);
            const std::string fieldName = key.substr(dot + 1);
            SceneObject* target = rel.empty() ? &instance : instance.findChild(rel);
            if (!target) {
                ctx_.error(kv.first, "override \"" + key + "\": the template has no object \"" + rel + "\"");
                continue;
            }
            const TypeInfo* info = TypeRegistry::instance().find(typeName);
            Object* component = nullptr;
            // The loop doesn't stop at the first match, so when an object has several components
            // of this type the last one in its list receives the override.
            if (info)
                for (const auto& c : target->components())
                    if (info->fromObject && info->fromObject(c.get())) component = c.get();
            if (!info || !component) {
                ctx_.error(kv.first, "override \"" + key + "\": no " + typeName + " on \"" + rel + "\"");
                continue;
            }
            const FieldInfo* f = info->field(fieldName);
            if (!f || !f->serialized) {
                ctx_.error(kv.first, "override \"" + key + "\": " + typeName + " has no field '" + fieldName + "'");
                continue;
            }
            // Runs in the context of the file that holds the instance. A path given in an override
            // is therefore looked up from that file's scene or template root, not from the root of
            // the template being instantiated.
            loadField(*info, info->fromObject(component), *f, kv.second, ctx_);
        }
    }

    AssetDatabase& assets_;
    LoadContext& ctx_;
};

// The first part of the path must be the root's own name. With a root named "Cart", "/Cart/Wheel"
// searches the root for "Wheel", "Cart" is the root itself, and "/Wheel" finds nothing. The
// leading '/' is optional.
SceneObject* findUnderRoot(SceneObject& root, const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    const std::size_t slash = p.find('/');
    if (p.substr(0, slash) != root.name()) return nullptr;
    if (slash == std::string_view::npos) return &root;
    return root.findChild(p.substr(slash + 1));
}

} // namespace

std::unique_ptr<Scene> SceneLoader::loadFile(const std::filesystem::path& file, std::vector<LoadError>& errors) {
    // Parsing and building share this context, so syntax errors and content errors reach the
    // caller in one list.
    LoadContext ctx(file.string(), &assets_);
    return build(assets_.parse(file, ctx), file, ctx, errors);
}

std::unique_ptr<Scene> SceneLoader::loadText(std::string_view text, const std::filesystem::path& file,
                                             std::vector<LoadError>& errors) {
    LoadContext ctx(file.string(), &assets_);
    return build(YamlDocument::parse(text, ctx), file, ctx, errors);
}

std::unique_ptr<Scene> SceneLoader::build(const YamlDocument& document, const std::filesystem::path& file,
                                          LoadContext& ctx, std::vector<LoadError>& errors) {
    const YamlNode root = document.root();
    // Adds no message of its own: the caller gets what parsing recorded in ctx.
    if (!root.isDefined()) {
        errors = ctx.takeErrors();
        return nullptr;
    }
    // The name defaults to the file name without its extension, so "Harbor.yaml" gives "Harbor"
    // unless a 'scene:' key says otherwise.
    auto scene = std::make_unique<Scene>(file.stem().string(), file.string());
    if (!root.isMap()) {
        ctx.error(root, "expected a scene: a map with 'objects:'");
    } else {
        for (const auto& kv : root) {
            const std::string key = kv.first.scalar();
            if (key != "scene" && key != "objects")
                ctx.error(kv.first, "unknown scene key '" + key + "' (expected scene, objects)");
        }
        // Replaces the whole Scene object, so it must come before any object is read and before
        // the path lookup below captures the raw pointer.
        if (const YamlNode name = root["scene"]; name && name.isScalar()) scene = std::make_unique<Scene>(name.scalar(), file.string());
        const YamlNode objects = root["objects"];
        // A missing 'objects' key or one left blank is accepted and gives an empty scene; a map or
        // plain text is an error.
        if (objects && !objects.isSequence() && !objects.isNull()) ctx.error(objects, "objects must be a list");
        Scene* s = scene.get();
        ctx.setPathRoot([s](const std::string& path) { return s->find(path); });
        TreeReader reader(assets_, ctx);
        if (objects && objects.isSequence())
            for (const auto& o : objects) reader.readRoot(*scene, o);
        ctx.resolveReferences();
    }
    if (!ctx.ok()) {
        errors = ctx.takeErrors();
        return nullptr; // nothing of a scene with errors is ever used
    }
    return scene;
}

// Each call walks the stored node tree again and creates new objects, so instances share no scene
// objects. On failure the partly built root is destroyed on return.
std::unique_ptr<SceneObject> SceneLoader::buildTemplate(const ObjectTemplate& objectTemplate, std::vector<LoadError>& errors) {
    LoadContext ctx(objectTemplate.file(), &assets_);
    const YamlNode& node = objectTemplate.root();
    if (!node.isMap() || !node["name"]) {
        ctx.error(node, "expected an object template: a map with a name, components and children");
        errors = ctx.takeErrors();
        return nullptr;
    }
    auto root = std::make_unique<SceneObject>(node["name"].isScalar() ? node["name"].scalar() : "?");
    SceneObject* r = root.get();
    ctx.setPathRoot([r](const std::string& path) { return findUnderRoot(*r, path); });
    TreeReader reader(assets_, ctx);
    reader.readObject(*root, node);
    // Must happen before the root is handed out: paths in the template start with the root's name
    // as written there, and applyInstance may rename the root afterwards.
    ctx.resolveReferences();
    if (!ctx.ok()) {
        errors = ctx.takeErrors();
        return nullptr;
    }
    return root;
}

bool SceneFileProvider::hasScene(std::string_view name) const {
    std::error_code ec; // a name too long for the file system is simply not a scene
    return std::filesystem::exists(assets_.root() / "scenes" / (std::string(name) + ".yaml"), ec);
}

std::unique_ptr<Scene> SceneFileProvider::buildScene(std::string_view name, std::string& error) {
    std::vector<LoadError> errors;
    const std::filesystem::path file = assets_.root() / "scenes" / (std::string(name) + ".yaml");
    // The name becomes part of the path, so something like "../../Other" could point elsewhere. It
    // is refused before the file is opened.
    if (!assets_.staysInside(file)) {
        error = "Scene '" + std::string(name) + "' couldn't be loaded: " + file.string() +
                " leads outside the asset folder";
        return nullptr;
    }
    SceneLoader loader(assets_);
    auto scene = loader.loadFile(file, errors);
    if (!scene) {
        error = "Scene '" + std::string(name) + "' couldn't be loaded:";
        for (const auto& e : errors) error += "\n  " + e.text();
        return nullptr;
    }
    // The scene was constructed with the full file path; this sets the form relative to the asset
    // folder, such as "scenes/Harbor.yaml".
    scene->setPath("scenes/" + std::string(name) + ".yaml");
    return scene;
}

// ---------------------------------------------------------------------------------------------
// Copies of live objects

namespace {

// First pass of a copy: creates the objects and components with no field values and records each
// one under its original's serial. The whole map has to exist before values are copied, because a
// field may refer to an object that comes later in the tree.
std::unique_ptr<SceneObject> copyShape(const SceneObject& original, CopyContext& ctx) {
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    ctx.copies[original.serial()] = copy.get();
    for (const auto& c : original.components()) {
        // The copy already has a transform, so a plain one is only mapped. A described type other
        // than Transform itself is attached first, and the map entry is taken afterwards so that
        // it holds the transform the copy ends up with.
        if (dynamic_cast<const Transform*>(c.get()) == &original.transform()) {
            const TypeInfo* info = TypeRegistry::instance().findFor(*c);
            if (info && info->attach && info->type != std::type_index(typeid(Transform))) info->attach(*copy);
            ctx.copies[c->serial()] = &copy->transform();
            continue;
        }
        const TypeInfo* info = TypeRegistry::instance().findFor(*c);
        if (!info || !info->attach) {
            Console::warning("Instantiate: " + c->typeName() + " on '" + original.path() +
                             "' is not described and was not copied");
            continue;
        }
        ctx.copies[c->serial()] = &info->attach(*copy);
    }
    // Children are adopted in their original order, which copyValues relies on to pair them by
    // index.
    for (const auto& child : original.children()) copy->adoptChild(copyShape(*child, ctx));
    copy->setActive(original.activeSelf());
    return copy;
}

// Second pass: fills the copies made by copyShape. It expects the complete map and a copy with the
// same child layout as the original.
void copyValues(const SceneObject& original, SceneObject& copy, const CopyContext& ctx) {
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    for (const auto& c : original.components()) {
        Object* target = ctx.remap(c.get());
        // remap returns its argument when there is no copy, which here means copyShape skipped the
        // component. Going on would copy the original onto itself.
        if (target == c.get()) continue;
        const TypeInfo* info = TypeRegistry::instance().findFor(*c);
        if (!info) continue;
        void* src = info->fromObject(c.get());
        void* dst = info->fromObject(target);
        for (const FieldInfo& f : info->fields) {
            if (!f.serialized) continue;
            if (f.address) {
                // The context goes along so that a reference to something inside the copied
                // subtree can be turned into one to its copy.
                f.type->copy(f.address(dst), f.address(src), ctx);
            } else if (f.get && f.set) {
                auto tmp = f.type->make();
                f.get(src, tmp.get());
                f.set(dst, tmp.get());
            }
        }
    }
    for (std::size_t i = 0; i < original.children().size(); ++i)
        copyValues(*original.children()[i], *copy.children()[i], ctx);
}

} // namespace

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
    CopyContext ctx;
    auto copy = copyShape(original, ctx);
    // Values are filled in while the copy is still detached, so whatever the world does on adding
    // it finds them in place. After addLive the world owns the copy and the caller holds a plain
    // reference.
    copyValues(original, *copy, ctx);
    return World::current().addLive(std::move(copy), parent);
}

// Unlike copying a live object, this can fail: with no open asset folder or an error in the
// template it logs to the console, leaves the world unchanged and returns nullptr, which callers
// must check for.
SceneObject* instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    AssetDatabase* db = AssetDatabase::current();
    if (!db) {
        Console::error("Instantiate: no asset folder is open");
        return nullptr;
    }
    std::vector<LoadError> errors;
    SceneLoader loader(*db);
    auto root = loader.buildTemplate(objectTemplate, errors);
    if (!root) {
        for (const auto& e : errors) Console::error(e.text());
        return nullptr;
    }
    return &World::current().addLive(std::move(root), parent);
}

} // namespace engine
