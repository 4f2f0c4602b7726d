/*
 * Turns the words of one script line into a step that drives or checks the running game. A command
 * function works in two phases: it checks its words at once, refusing a bad line through
 * ScenarioArgs, and returns a lambda that does the work when the line runs. That lambda gets the
 * ScenarioRunner, looks objects up by path at that moment, and reports an unmet expectation with
 * fail and a line it cannot carry out with refuse. Calls and comparisons are read into small
 * structs that the lambda captures by value, so a step does not depend on the words it came from.
 * One table ties verbs to functions; it serves both the lookup of a line's command and the printed
 * list of commands.
 */
#include "app/ScenarioCommands.h"

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Dump.h"
#include "engine/data/FieldAccess.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/YamlDocument.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionPhase.h"
#include "engine/log/Console.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace app {

// Puts exactly one space between words, whatever stood between them in the script: from 1 to 3 of
// the words a, b, c gives "b c". An empty range gives an empty string, and `to` must not go past
// size().
std::string ScenarioArgs::joined(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i == from ? "" : " ") + (*this)[i];
    return out;
}

// True only when the whole text is one finite number, so "12x", " 5" and an empty text are turned
// away. On false, `out` may already hold the part that was read, such as 12 from "12x", so callers
// must not use it then.
bool readNumber(std::string_view text, double& out) {
    // from_chars does not take a leading plus sign, so it is dropped first and "+3" reads as 3.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out. It comes last because `out`
    // may be unset until the parse has succeeded.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Checks the name twice: first as text, to catch ".." and absolute paths, then against the file
// system, to catch links that lead elsewhere. Returns the joined path, or nothing with the reason
// in `message`. It creates nothing itself, neither the file nor a folder on the way to it.
std::optional<std::filesystem::path> confinedOutputFile(const std::filesystem::path& folder, const std::string& name,
                                                       std::string& message) {
    // Normalising folds the inner steps, so "a/../b" becomes "b" and "a/../../b" becomes "../b". A
    // name that climbs out of the folder therefore shows it in its first part, the one place the
    // next test looks for "..".
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    // The last test turns away a name that ends in a slash, such as "shots/", since it names a
    // folder and not a file.
    if (name.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == ".." ||
        relative.filename().empty()) {
        message = "the output file \"" + name + "\" must be a relative path inside the output folder " + folder.string();
        return std::nullopt;
    }
    const std::filesystem::path file = folder / relative;
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and keeps the rest as
    // written, so it also works for a file that is yet to be created.
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    const auto real = std::filesystem::weakly_canonical(file, ec);
    // symlink_status looks at the link itself and not at what it points to; the plain-file test
    // further down depends on that.
    const auto status = std::filesystem::symlink_status(file, ec);
    // An output file that does not exist yet is the usual case, so that one error is let through.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        message = "cannot check the output file \"" + name + "\": " + ec.message();
        return std::nullopt;
    }
    // Compares whole path parts, not characters: with the root /out, the file /output/x differs at
    // its first name, though its text begins the same. The file lies inside only if all parts of
    // the root are matched.
    if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
        message = "the output file \"" + name + "\" leads outside the output folder " + folder.string() + " through a link";
        return std::nullopt;
    }
    // Because the status does not follow links, a link is refused here even when its target lies
    // inside the folder, and so is an existing folder of that name.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        message = "the output file \"" + name + "\" exists and is not a plain file";
        return std::nullopt;
    }
    return file;
}

// Goes through readNumber, so "1e3" and "5.0" count as whole numbers while "5.5" does not. `out`
// is written only on success.
bool readWholeNumber(std::string_view text, long long min, long long max, long long& out) {
    double d;
    // The range is tested before the cast, because converting a double that does not fit in a long
    // long is undefined. The bounds used in this file fit in 32 bits, which a double holds
    // exactly, so the comparison loses nothing.
    if (!readNumber(text, d) || d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
        return false;
    out = static_cast<long long>(d);
    return true;
}

namespace {

// A run that steps more frames than this is a mistake in the script (about two days at 60 frames a second).
constexpr long long maxFrames = 10'000'000;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The numbers of a value's text, in order ("[1, 2.5, -3]" gives 1, 2.5, -3).
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Tries to read a number at each position and moves on by one character where none begins.
    // Brackets, commas and letters are skipped that way, so digits inside a word count too: "x2"
    // gives 2.
    while (p < end) {
        double v;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec == std::errc() && next != p) {
            out.push_back(v);
            p = next;
        } else {
            ++p;
        }
    }
    return out;
}

// Splits at the first comma, and both sides must be numbers on their own. "3,4" works; "1,2,3"
// fails because "2,3" is not a number, and "1, 2" fails because of the space. `out` is left alone
// on failure.
bool readPoint(const std::string& text, engine::Vector2& out) {
    const auto comma = text.find(',');
    double x, y;
    if (comma == std::string::npos || !readNumber(std::string_view(text).substr(0, comma), x) ||
        !readNumber(std::string_view(text).substr(comma + 1), y))
        return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Text as YAML (a list, a map, a number), or else as the text it is.
engine::YamlDocument yamlOrText(const std::string& text, const std::string& file) {
    // Parse errors go into this throwaway context, so text that is not YAML falls back to plain
    // text without an error being reported against the script.
    engine::LoadContext quiet(file);
    engine::YamlDocument doc = engine::YamlDocument::parse(text, quiet);
    if (!doc.ok()) doc = engine::YamlDocument::text(text);
    return doc;
}

// A value read from the script at parse time; references in it are paths resolved when its line runs.
struct ScriptValue {
    engine::Value value;
    // Holds the references found while the value was read. It is shared by the copies of this
    // value, and null when the value was never read from a script.
    std::shared_ptr<engine::LoadContext> pending;

    // False with a message when a path in the value names nothing (now that the scene is there).
    bool resolve(engine::World& world, std::string& message) const {
        // A call without an argument, or a default-made value, has nothing to look up and so
        // succeeds.
        if (!pending) return true;
        engine::LoadContext ctx = *pending; // the same deferred references, for this run of the line
        ctx.setPathRoot([&world](const std::string& path) { return world.findPath(path); });
        ctx.resolveReferences();
        // Only the first unresolved path is reported; the caller puts the message into its
        // refusal.
        if (!ctx.ok()) message = ctx.errors().front().message;
        return ctx.ok();
    }
};

// Parses the text and lets the field type's own loader fill a fresh value, so a script value is
// written as that type is in data files. Wrong form is caught here and gives nothing plus a
// message; whether the paths in the value name objects is asked later, by ScriptValue::resolve.
std::optional<ScriptValue> readScriptValue(const engine::FieldType& type, const std::string& text,
                                           ScenarioRunner& runner, std::string& message) {
    auto ctx = std::make_shared<engine::LoadContext>(runner.scriptFile().string(), &runner.game().assets());
    const engine::YamlDocument doc = yamlOrText(text, ctx->file());
    // The context goes along with the value because it carries the references that wait to be
    // resolved.
    ScriptValue out{engine::Value::make(type), ctx};
    type.load(out.value.data(), doc.root(), *ctx);
    if (!ctx->ok()) {
        message = "the value " + inQuotes(text) + " is not a " + type.name();
        return std::nullopt;
    }
    return out;
}

// How an expectation compares: "== VALUE" (the default), "!= VALUE", "< VALUE" ..., or "VALUE within TOL".
struct Comparison {
    // One of the six operators that readComparison knows; holds treats them as two groups,
    // equality and ordering.
    std::string op = "==";
    std::string text;       // the expected value as written
    double tolerance = -1;  // >= 0: each number within it
    // Set for == and != only. The ordering operators use `number` instead and leave this empty, so
    // callers test it before they resolve it.
    std::optional<ScriptValue> want;
    double number = 0;      // for < <= > >=

    // The right-hand side for a failure message. The default == is left out, so "!=" with 3 gives
    // "!= 3", while == with 5 and a tolerance of 0.5 gives "5 within 0.500000", as to_string
    // writes six decimals.
    std::string expected() const {
        return (op == "==" ? "" : op + " ") + text + (tolerance >= 0 ? " within " + std::to_string(tolerance) : "");
    }
    // Whether `have` (of the same type as `want`) satisfies it.
    bool holds(const engine::Value& have) const {
        // Ordering works on the number found in the value's text, so it suits any type that prints
        // as a single number.
        if (op == "<" || op == "<=" || op == ">" || op == ">=") {
            const std::vector<double> n = numbersIn(have.text());
            // A value with no number or with several, such as a vector, satisfies none of the four
            // orderings, so both "< 5" and ">= 5" fail for it.
            if (n.size() != 1) return false;
            return op == "<" ? n[0] < number : op == "<=" ? n[0] <= number : op == ">" ? n[0] > number : n[0] >= number;
        }
        bool equal;
        if (tolerance >= 0) {
            // Reads `want` without a test: readComparison sets it whenever the operator is == or
            // !=, and a tolerance is accepted only with those two.
            const std::vector<double> a = numbersIn(want->value.text()), b = numbersIn(have.text());
            // Both texts must hold the same count of numbers, and at least one. Wanting [1, 2]
            // within 0.1, a value of [1.05, 2] matches because 0.05 and 0 are small enough; [1, 2,
            // 3] does not, whatever its numbers.
            equal = !a.empty() && a.size() == b.size();
            for (std::size_t i = 0; equal && i < a.size(); ++i) equal = std::fabs(a[i] - b[i]) <= tolerance;
        } else {
            // Without a tolerance the type's own equality decides, which needs both values to be
            // of that same type.
            equal = have.type()->equal(want->value.data(), have.data());
        }
        // With a tolerance, != is the opposite of the whole match: it holds as soon as one number
        // is too far off or the counts differ.
        return op == "!=" ? !equal : equal;
    }
};

// Reads "[OP] VALUE [within TOL]" from args[from..] for a value of `type`.
bool readComparison(ScenarioArgs& a, std::size_t from, const engine::FieldType& type, Comparison& out) {
    std::size_t end = a.size();
    // With no words left this returns false without a refusal, while the other failures refuse
    // with their own message. Callers therefore look at a.refused before they add a general
    // refusal.
    if (from >= end) return false;
    // The tolerance is taken off the end first, so the value before it may be several words long.
    // Three words are the least, as in "5 within 0.1"; with fewer, "within" is simply part of the
    // value.
    if (end - from >= 3 && a[end - 2] == "within") {
        if (!readNumber(a[end - 1], out.tolerance) || out.tolerance < 0)
            return a.refuse("expected a tolerance of 0 or more after 'within'"), false;
        end -= 2;
    }
    // Operators are compared as whole words, so their order here does not matter, and "<=5"
    // without a space is read as a value.
    static const char* const ops[] = {"==", "!=", "<", "<=", ">", ">="};
    for (const char* op : ops)
        if (a[from] == op && end - from >= 2) {
            // An operator counts only when another word follows it, so a lone "<" is the value
            // itself. That also keeps at least one word left, so a[from] stays in range for the
            // rest of the loop.
            out.op = op;
            ++from;
        }
    out.text = a.joined(from, end);
    // An ordering needs one plain number, which is read here without regard to the type of the
    // field or result.
    if (out.op != "==" && out.op != "!=") {
        if (out.tolerance >= 0) return a.refuse("'within' goes with an equal value, not with " + out.op), false;
        if (!readNumber(out.text, out.number)) return a.refuse("expected a number after " + out.op), false;
        return true;
    }
    std::string message;
    // The value is read as the type it will be compared with, so a value of the wrong form is
    // refused while the script is read and not when the line runs.
    out.want = readScriptValue(type, out.text, a.runner, message);
    if (!out.want) return a.refuse(message), false;
    return true;
}

// ---- what a line names: an object's described part, an operation -----------------------------------------

const engine::TypeInfo* findType(ScenarioArgs& a, const std::string& name) {
    // Makes the refusal itself, so a caller that gets nullptr just gives up without a message of
    // its own.
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(name);
    if (!info) a.refuse("unknown type " + inQuotes(name));
    return info;
}

// Where an operation runs: an object's component (PATH), a data asset (asset:FILE) or nowhere (class-wide).
struct CallTarget {
    std::string path;  // "/A/B", or "asset:settings/Game.asset", or empty
    engine::MemberName name;
    // Set by readCallTarget before the target is used; find relies on it being there.
    const engine::TypeInfo* type = nullptr;
    std::string text;  // "Type.op" as written

    // The object the operation runs on; nullptr (with a refusal) when it is not there.
    engine::Object* find(ScenarioRunner& r) const {
        // A target without a path has no object, and this gives no refusal. ResolvedCall::run
        // comes here only for operations that need an object, and resolveScriptCall has by then
        // made sure that those have a path.
        if (path.empty()) return nullptr;
        if (path.rfind("asset:", 0) == 0) {
            // Drops the six characters of "asset:", so "asset:settings/Game.asset" leaves
            // "settings/Game.asset", whose folder "settings" selects the kind of asset to load.
            const std::string file = path.substr(6);
            // An asset kind with a folder of its own (audio, input, ...), else a described data asset.
            const std::type_info* kind = engine::AssetDatabase::kindOfFolder(file.substr(0, file.find('/')));
            engine::LoadContext ctx(file, &r.game().assets());
            auto asset = r.game().assets().load(file, kind ? *kind : typeid(engine::DataAsset), ctx);
            // Load errors are printed but do not end the call by themselves; what counts is
            // whether an object of the right type came back.
            for (const auto& e : ctx.errors()) std::fprintf(stderr, "%s\n", e.text().c_str());
            // The asset is handed out as const, but an operation runs on a plain object, so a
            // scripted call can change the loaded asset itself.
            engine::Object* object = const_cast<engine::Object*>(asset.get());
            // fromObject gives null when the object is not of the named type, so an asset of
            // another type gets the same refusal as a missing one.
            if (!object || !type->fromObject(object)) {
                r.refuse("no " + type->name + " asset at " + inQuotes(file));
                return nullptr;
            }
            return object;
        }
        engine::SceneObject* o = r.world().findPath(path);
        // Starts as null so that a missing object returns null after its refusal. When the part
        // exists, describedPart points this at the object that owns it.
        engine::Object* owner = nullptr;
        if (!o) r.refuse("no object at " + inQuotes(path));
        else if (!engine::describedPart(*o, *type, name.index, &owner))
            r.refuse(path + " has no " + type->name + (name.index > 1 ? " #" + std::to_string(name.index) : ""));
        return owner;
    }
};

// Reads "[TARGET] Type.op" at args[from]; returns the index after it.
std::optional<std::size_t> readCallTarget(ScenarioArgs& a, std::size_t from, CallTarget& out) {
    if (from >= a.size()) return a.refuse(), std::nullopt;
    // A first word that starts with "/" or "asset:" is the target, and the next one the operation.
    // In "/HUD/Score Counter.add" the path is "/HUD/Score"; in "Counter.add" alone the path stays
    // empty, which stands for a class-wide call.
    if (a[from].front() == '/' || a[from].rfind("asset:", 0) == 0) out.path = a[from++];
    // Asked again because the target may have been the last word of the line.
    if (from >= a.size()) return a.refuse(), std::nullopt;
    std::string message;
    if (!engine::parseMemberName(a[from], out.name, message)) return a.refuse(message), std::nullopt;
    out.text = a[from];
    // The assignment is meant: the type is kept in `out`, and null means that findType has already
    // refused.
    if (!(out.type = findType(a, out.name.type))) return std::nullopt;
    // Only the name is checked here. Several operations may share it, and resolveScriptCall picks
    // one once the argument is known.
    if (out.type->methodsNamed(out.name.member).empty())
        return a.refuse(out.type->name + " has no operation " + inQuotes(out.name.member)), std::nullopt;
    return from + 1;
}

// The operation of `target` that takes `argText` (or none), read at parse time.
struct ResolvedCall {
    CallTarget target;
    // Chosen while the script is read; the object it runs on is looked up anew on each run.
    const engine::MethodInfo* method = nullptr;
    ScriptValue argument;

    // Builds a fresh EventCall each time, since the target and the paths in the argument may name
    // different objects from one run to the next. `result` may be null when the caller does not
    // want it. False means that the call was refused here or that runCall did not succeed.
    bool run(ScenarioRunner& r, engine::Value* result) const {
        engine::EventCall call;
        call.type = target.type;
        call.method = method;
        call.text = target.text;
        std::string message;
        // The argument is settled before the target is looked up, so an unknown path in it refuses
        // the line before the operation is run.
        if (!argument.resolve(r.world(), message)) return r.refuse(target.text + ": " + message), false;
        call.argument = argument.value;
        // A class-wide operation has no object, so the call's target stays unset for it.
        if (!method->classWide) {
            engine::Object* object = target.find(r);
            if (!object) return false;
            call.target = engine::Ref<engine::Object>(object);
        }
        return engine::runCall(call, nullptr, nullptr, result);
    }
};

// Picks the operation that fits the argument and reads the argument into a value. A null argText
// means that no argument was written, which is not the same as an argument with empty text.
bool resolveScriptCall(ScenarioArgs& a, CallTarget target, const std::string* argText, ResolvedCall& out) {
    auto ctx = std::make_shared<engine::LoadContext>(a.runner.scriptFile().string(), &a.runner.game().assets());
    engine::YamlDocument doc;
    if (argText) doc = yamlOrText(*argText, ctx->file());
    const engine::YamlNode arg = doc.root();
    std::string message;
    engine::Value value;
    if (!engine::resolveOperation(*target.type, target.text, target.name.member, argText ? &arg : nullptr, out.method,
                                  value, *ctx, message))
        return a.refuse(message), false;
    // An operation may be found by name alone, so one that needs an argument has to be turned away
    // here when the script gives none.
    if (out.method->argument && !argText)
        return a.refuse(target.text + " needs an argument of type " + out.method->argument->name()), false;
    // Two pairings are right: class-wide without a path, and on an object with one. The two sides
    // being unequal is exactly the mismatch: a path given to a class-wide operation, or none given
    // to one that runs on an object.
    if (out.method->classWide != target.path.empty())
        return a.refuse(target.text + (out.method->classWide ? " is class-wide: write it without a path"
                                                             : " runs on an object: give its PATH or asset:FILE")),
               false;
    // The context travels with the value, so references in the argument are resolved when the call
    // runs.
    out.argument = {std::move(value), ctx};
    // Moved last, because the messages above still read target.text and target.path.
    out.target = std::move(target);
    return true;
}

// ---- commands ---------------------------------------------------------------------------------------------

ScenarioStep prefsSet(ScenarioArgs& a) {
    if (a.size() != 3) return a.refuse();
    const std::string kind = a[0], key = a[1], text = a[2];
    if (kind == "int") {
        long long n;
        if (!readWholeNumber(text, INT32_MIN, INT32_MAX, n))
            return a.refuse("expected a whole number from -2147483648 to 2147483647, found " + inQuotes(text));
        return [key, n](ScenarioRunner& r) { r.game().prefs().setInt(key, static_cast<int>(n)); };
    }
    if (kind == "float") {
        double n;
        // The bound lies just under the largest float, about 3.4028e38, so the cast in the step
        // stays within range.
        if (!readNumber(text, n) || std::fabs(n) > 3.4e38)
            return a.refuse("expected a finite number, found " + inQuotes(text));
        return [key, n](ScenarioRunner& r) { r.game().prefs().setFloat(key, static_cast<float>(n)); };
    }
    if (kind == "string") return [key, text](ScenarioRunner& r) { r.game().prefs().setString(key, text); };
    return a.refuse();
}

ScenarioStep prefsDelete(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    return [key = a[0]](ScenarioRunner& r) { r.game().prefs().deleteKey(key); };
}

ScenarioStep seed(ScenarioArgs& a) {
    long long n;
    // The upper bound is 4294967295, the largest seed that fits the 32-bit cast in the step.
    if (a.size() != 1 || !readWholeNumber(a[0], 0, UINT32_MAX, n)) return a.refuse();
    return [n](ScenarioRunner&) { engine::Random::seed(static_cast<std::uint32_t>(n)); };
}

ScenarioStep frameTime(ScenarioArgs& a) {
    double dt;
    // Zero is refused because seconds and the until commands divide by the frame time.
    if (a.size() != 1 || !readNumber(a[0], dt) || !(dt > 0 && dt <= 1))
        return a.refuse("expected a frame time in (0, 1] seconds");
    return [dt](ScenarioRunner& r) { r.setFrameTime(static_cast<float>(dt)); };
}

ScenarioStep start(ScenarioArgs& a) {
    if (a.size() > 1) return a.refuse();
    Game& game = a.runner.game();
    const std::string scene = a.size() == 1 ? a[0] : game.startupScene();
    // The scene name is checked while the script is read, so a misspelt one is refused before the
    // app starts.
    if (!a.runner.world().hasScene(scene)) return a.refuse("no scene named " + inQuotes(scene));
    return [scene](ScenarioRunner& r) {
        r.game().start(scene);
        // One frame runs at once, so the next line finds the scene after its first frame.
        r.step();
    };
}

ScenarioStep open(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    std::filesystem::path path = a[0];
    // A relative path is taken from the script's own folder and not from the working directory:
    // "rooms/a.scene" in /t/run.txt means /t/rooms/a.scene.
    if (path.is_relative()) path = a.runner.scriptFile().parent_path() / path;
    // Only the presence of the file is checked now. Its content is read when the step runs, so a
    // scene that does not load shows up at that point.
    if (!std::filesystem::is_regular_file(path)) return a.refuse("no scene file at " + inQuotes(path.string()));
    return [path, name = a[0]](ScenarioRunner& r) {
        std::vector<engine::LoadError> errors;
        auto scene = engine::SceneLoader(r.game().assets()).loadFile(path, errors);
        if (!scene) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.text().c_str());
            return r.refuse("the scene " + inQuotes(name) + " does not load");
        }
        // The scene is handed over to the world here and must not be used afterwards.
        r.world().loadScene(std::move(scene));
        r.step();
    };
}

ScenarioStep frames(ScenarioArgs& a) {
    long long n;
    // Zero is allowed and runs no frame.
    if (a.size() != 1 || !readWholeNumber(a[0], 0, maxFrames, n))
        return a.refuse("expected a frame count from 0 to " + std::to_string(maxFrames));
    return [n](ScenarioRunner& r) {
        for (long long i = 0; i < n; ++i) r.step();
    };
}

ScenarioStep seconds(ScenarioArgs& a) {
    double s;
    // The limit uses the frame time known while the line is read; the step below counts with the
    // one in force when it runs.
    if (a.size() != 1 || !readNumber(a[0], s) || s < 0 || s / a.runner.frameTime() > maxFrames)
        return a.refuse("expected seconds from 0 to " + std::to_string(maxFrames) + " frames' worth");
    return [s](ScenarioRunner& r) {
        // Part of a frame counts as a whole one, but rounding noise must not add a frame. With a
        // frame time of 0.01 held as a float, 0.1 s divides to about 10.0000002, which would round
        // up to 11; taking off 1e-6 first gives 10.
        const long long n = static_cast<long long>(std::ceil(s / r.frameTime() - 1e-6));
        for (long long i = 0; i < n; ++i) r.step();
    };
}

// "within S" at the end of an until line: the seconds of frames it may take (default 60).
bool readWithin(ScenarioArgs& a, std::size_t& end, double& within, std::string& text) {
    // Leaves `end` just past the words that belong to the condition and keeps the time as written
    // for the failure message. For "scene Menu within 5", `end` is 2, `within` is 5 and `text` is
    // "5". Without the clause it returns true with the default.
    within = 60;
    text = "60";
    end = a.size();
    if (end < 2 || a[end - 2] != "within") return true;
    end -= 2;
    text = a[end + 1];
    // False for a time that is no number, is negative, or would take more than maxFrames frames.
    return readNumber(text, within) && within >= 0 && within / a.runner.frameTime() <= maxFrames;
}

ScenarioStep untilScene(ScenarioArgs& a, std::size_t end, double within, std::string text) {
    // `end` counts the words before "within", so 2 means "scene" and one name.
    if (end != 2) return a.refuse();
    return [name = a[1], within, text](ScenarioRunner& r) {
        const long long limit = static_cast<long long>(std::ceil(within / r.frameTime()));
        // The test comes before each frame, so a scene that is already active costs no frame.
        // Running up to and including `limit` gives a last look after that many frames, and
        // "within 0" still looks once.
        for (long long i = 0; i <= limit; ++i) {
            if (r.world().activeSceneName() == name) return;
            r.step();
        }
        r.fail("scene " + inQuotes(name) + " within " + text + " s", "scene " + inQuotes(r.world().activeSceneName()));
    };
}

// Work done off the frames (the document store's thread) runs on the wall clock, so each frame
// spent waiting for its line also gives it a millisecond.
ScenarioStep untilLog(ScenarioArgs& a, std::size_t end, double within, std::string text);

ScenarioStep until(ScenarioArgs& a) {
    std::size_t end;
    double within;
    std::string text;
    if (a.size() < 2 || !readWithin(a, end, within, text)) return a.refuse();
    // The readers get `end` and not the size of the line, so the "within" clause is never taken
    // for part of a name or text.
    if (a[0] == "scene") return untilScene(a, end, within, text);
    if (a[0] == "log") return untilLog(a, end, within, text);
    return a.refuse();
}

ScenarioStep click(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    return [path = a[0]](ScenarioRunner& r) {
        engine::SceneObject* target = r.world().findPath(path);
        // A missing object is a refusal, as the line cannot be carried out at all. A click that is
        // blocked, below, is a failed expectation: the element is there but does not take the
        // click.
        if (!target) return r.refuse("no object at " + inQuotes(path));
        if (const std::string blocker = engine::ui::clickBlocker(*target); !blocker.empty())
            return r.fail("a click on " + path + " to be handled (" + blocker + ")", "nothing handled it");
        engine::Input::noteInputKind(engine::InputKind::Touch); // a scenario's click is a tap
        engine::ui::click(*target);
    };
}

// A finger put down on a touch control (a button, pad or stick: the component that takes onPointerDown),
// at X,Y for pads and sticks, and lifted again.
ScenarioStep touch(ScenarioArgs& a, bool down) {
    // Stays empty when the script gives no X,Y, which is allowed for a press.
    std::optional<engine::Vector2> at;
    engine::Vector2 point;
    // A point is accepted only for a press. A release with a second word, or a point that does not
    // parse, falls through to the size test and is refused.
    if (down && a.size() == 2 && readPoint(a[1], point)) at = point;
    else if (a.size() != 1) return a.refuse();
    return [path = a[0], down, at](ScenarioRunner& r) {
        engine::SceneObject* o = r.world().findPath(path);
        if (!o) return r.refuse("no object at " + inQuotes(path));
        engine::Input::noteInputKind(engine::InputKind::Touch);
        const char* op = down ? "onPointerDown" : "onPointerUp";
        // Takes the first component with a matching operation and stops there, so one line reaches
        // one control even if others sit on the same object.
        for (const auto& c : o->components()) {
            const engine::TypeInfo* info = engine::TypeRegistry::instance().findFor(*c);
            if (!info) continue;
            for (const engine::MethodInfo* m : info->methodsNamed(op)) {
                // Types are compared by the address of their descriptor, which relies on one
                // descriptor per type.
                const bool takesPoint = m->argument == &engine::fieldTypeOf<engine::Vector2>();
                // An operation of this name that wants something other than a point is passed
                // over; one without an argument is fine.
                if (m->argument && !takesPoint) continue;
                // A control that takes a point when the script gave none gets a default Vector2.
                const engine::Vector2 point = at.value_or(engine::Vector2{});
                // The argument is passed by address, and a null stands for no argument.
                if (takesPoint) m->call(info->fromObject(c.get()), &point);
                else m->call(info->fromObject(c.get()), nullptr);
                return;
            }
        }
        r.refuse("no touch control at " + inQuotes(path));
    };
}
ScenarioStep hold(ScenarioArgs& a) { return touch(a, true); }
ScenarioStep release(ScenarioArgs& a) { return touch(a, false); }

ScenarioStep key(ScenarioArgs& a) {
    if (a.size() != 2 || (a[1] != "down" && a[1] != "up" && a[1] != "press")) return a.refuse();
    // An unknown key is refused while the script is read, before any input is sent.
    if (!engine::Input::isKeyName(a[0])) return a.refuse("unknown key " + inQuotes(a[0]));
    return [name = a[0], how = a[1]](ScenarioRunner& r) {
        // Letting a key go does not count as using the keyboard, so "up" leaves the noted input
        // kind as it was.
        if (how != "up") engine::Input::noteInputKind(engine::InputKind::Keyboard);
        if (how == "press") {
            // The key must stay down for one whole frame, or the game would have no frame in which
            // to see it. The "up" is sent after that frame, so it takes effect in a frame that a
            // later line runs.
            engine::Input::injectKey(name, true);
            r.step();
            engine::Input::injectKey(name, false);
        } else {
            engine::Input::injectKey(name, how == "down");
        }
    };
}

ScenarioStep action(ScenarioArgs& a) {
    engine::InputActionPhase phase;
    if ((a.size() != 2 && a.size() != 3) || !engine::parseInputActionPhase(a[1], phase)) return a.refuse();
    std::optional<engine::Vector2> point;
    std::optional<float> number;
    if (a.size() == 3) {
        engine::Vector2 p;
        double v;
        // The comma decides the kind of value: "0.5,1" is a point and "0.5" a number. At most one
        // of `point` and `number` is set, and with neither the action is sent without a value.
        if (a[2].find(',') != std::string::npos) {
            if (!readPoint(a[2], p)) return a.refuse("expected a value X,Y, found " + inQuotes(a[2]));
            point = p;
        } else if (readNumber(a[2], v)) {
            number = static_cast<float>(v);
        } else {
            return a.refuse("expected a number, found " + inQuotes(a[2]));
        }
    }
    return [name = a[0], phase, point, number](ScenarioRunner& r) {
        // Chosen when the step runs, because each kind of value goes to its own overload of
        // injectAction.
        const bool delivered = point    ? engine::Input::injectAction(name, phase, *point)
                               : number ? engine::Input::injectAction(name, phase, *number)
                                        : engine::Input::injectAction(name, phase);
        // An action that nothing takes fails the line, so a misspelt action name does not pass
        // unnoticed.
        if (!delivered) r.fail("action " + inQuotes(name) + " to be handled", "nothing handled it");
    };
}

ScenarioStep axis(ScenarioArgs& a) {
    double v;
    if (a.size() != 2 || !readNumber(a[1], v)) return a.refuse();
    return [name = a[0], v](ScenarioRunner&) { engine::Input::setAxis(name, static_cast<float>(v)); };
}

ScenarioStep mouse(ScenarioArgs& a) {
    engine::Vector2 delta;
    if (a.size() != 1 || !readPoint(a[0], delta)) return a.refuse();
    return [delta](ScenarioRunner&) {
        engine::Input::noteInputKind(engine::InputKind::Mouse);
        engine::Input::injectMouseDelta(delta);
    };
}

ScenarioStep scroll(ScenarioArgs& a) {
    engine::Vector2 notches;
    if (a.size() != 1 || !readPoint(a[0], notches)) return a.refuse();
    return [notches](ScenarioRunner&) {
        engine::Input::noteInputKind(engine::InputKind::Mouse);
        engine::Input::injectScroll(notches);
    };
}

ScenarioStep control(ScenarioArgs& a) {
    if (a.size() != 2) return a.refuse();
    engine::Vector2 point;
    double v;
    // As in action, a comma makes it a point. The two branches return different lambdas, because
    // the captured type selects the overload of setOnScreenControl.
    if (a[1].find(',') != std::string::npos) {
        if (!readPoint(a[1], point)) return a.refuse();
        return [name = a[0], point](ScenarioRunner&) { engine::Input::setOnScreenControl(name, point); };
    }
    if (!readNumber(a[1], v)) return a.refuse();
    return [name = a[0], v](ScenarioRunner&) { engine::Input::setOnScreenControl(name, static_cast<float>(v)); };
}

ScenarioStep releaseAllKeys(ScenarioArgs& a) {
    if (a.size() != 0) return a.refuse();
    return [](ScenarioRunner&) { engine::Input::releaseAll(); };
}

ScenarioStep network(ScenarioArgs& a) {
    engine::NetworkReachability reach;
    if (a.size() != 1 || !engine::Platform::parseReachability(a[0], reach)) return a.refuse();
    return [reach](ScenarioRunner&) { engine::Platform::current().setInternetReachability(reach); };
}

// Links in a scripted run: no program opens them, or each counts as opened and nothing starts.
ScenarioStep links(ScenarioArgs& a) {
    if (a.size() != 1 || (a[0] != "none" && a[0] != "open")) return a.refuse();
    const bool opens = a[0] == "open";
    return [opens](ScenarioRunner&) {
        // The opener's answer says whether the link counts as opened. It captures its own copy of
        // `opens`, as it is used long after this step has ended.
        engine::Platform::current().setLinkOpener([opens](const std::string&) { return opens; });
    };
}

ScenarioStep call(ScenarioArgs& a) {
    CallTarget target;
    const auto next = readCallTarget(a, 0, target);
    // readCallTarget has already refused with a message, so an empty step is enough.
    if (!next) return {};
    // All the words left make up one argument, so spaces in it need no quotes. In expectCall only
    // one word can be the argument, because the result follows it.
    const std::string argText = a.joined(*next, a.size());
    ResolvedCall resolved;
    // Null tells resolveScriptCall that nothing was written after the operation.
    if (!resolveScriptCall(a, std::move(target), *next < a.size() ? &argText : nullptr, resolved)) return {};
    return [resolved](ScenarioRunner& r) { resolved.run(r, nullptr); };
}

ScenarioStep focus(ScenarioArgs& a) {
    if (a.size() != 1 || (a[0] != "gained" && a[0] != "lost")) return a.refuse();
    return [gained = a[0] == "gained"](ScenarioRunner& r) { r.world().setApplicationFocus(gained); };
}

ScenarioStep mark(ScenarioArgs& a) {
    if (a.size() != 0) return a.refuse();
    // The number of lines so far is the index of the next one, so LogQuery starts counting with
    // the first line that comes after the mark.
    return [](ScenarioRunner& r) { r.setLogMark(r.game().capture().messages().size()); };
}

// An output file named by a script: relative, inside the output folder, not through a link that leaves it.
std::optional<std::filesystem::path> outputFile(ScenarioArgs& a, const std::string& name) {
    std::string message;
    // The name is checked while the script is read, so a bad output path is refused before any
    // step that would write to it.
    auto file = confinedOutputFile(a.runner.outputFolder(), name, message);
    if (!file) a.refuse(message);
    return file;
}

ScenarioStep screenshot(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    const auto file = outputFile(a, a[0]);
    if (!file) return {};
    return [file = *file, name = a[0]](ScenarioRunner& r) {
        // The screenshot function may be unset, as in a run without a display; the line then does
        // nothing and passes.
        if (r.screenshot && !r.screenshot(file)) r.fail("a screenshot written to " + inQuotes(name), "no screenshot");
    };
}

ScenarioStep dump(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    const auto file = outputFile(a, a[0]);
    if (!file) return {};
    return [file = *file, name = a[0]](ScenarioRunner& r) {
        const engine::Scene* scene = r.world().activeScene();
        std::ofstream out(file, std::ios::trunc);
        // The world may have no active scene, and the file then says so in place of a dump.
        out << (scene ? engine::dumpScene(*scene) : std::string("no scene\n"));
        // Writes are buffered, so without the flush an error such as a full disk would not show in
        // the test below. That test also catches a file that could not be opened.
        out.flush();
        if (!out) r.refuse("cannot write " + inQuotes(name));
    };
}

// ---- expectations -----------------------------------------------------------------------------------------

ScenarioStep expectScene(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    return [name = a[0]](ScenarioRunner& r) {
        if (r.world().activeSceneName() != name)
            r.fail("scene " + inQuotes(name), "scene " + inQuotes(r.world().activeSceneName()));
    };
}

ScenarioStep expectActive(ScenarioArgs& a) {
    if (a.size() != 2 || (a[1] != "true" && a[1] != "false")) return a.refuse();
    return [path = a[0], want = a[1] == "true", text = a[1]](ScenarioRunner& r) {
        engine::SceneObject* o = r.world().findPath(path);
        // A missing object fails the line even when "false" is expected: inactive and absent are
        // different answers.
        if (!o) r.fail(path + " active " + text, "no object at " + inQuotes(path));
        else if (o->activeInHierarchy() != want) r.fail(path + " active " + text, o->activeInHierarchy() ? "true" : "false");
    };
}

ScenarioStep expectAbsent(ScenarioArgs& a) {
    if (a.size() != 1) return a.refuse();
    return [path = a[0]](ScenarioRunner& r) {
        // An inactive object still counts as being there; the message says which of the two was
        // found.
        if (engine::SceneObject* o = r.world().findPath(path))
            r.fail("no object at " + inQuotes(path), std::string(o->activeInHierarchy() ? "an active" : "an inactive") + " object");
    };
}

ScenarioStep expectCount(ScenarioArgs& a) {
    if (a.size() < 2) return a.refuse();
    const engine::TypeInfo* type = findType(a, a[0]);
    if (!type) return {};
    Comparison cmp;
    // readComparison may have refused with a precise message; a general refusal is added only when
    // it has not.
    if (!readComparison(a, 1, engine::fieldTypeOf<int>(), cmp)) return a.refused ? ScenarioStep{} : a.refuse();
    return [type, cmp](ScenarioRunner& r) {
        int n = 0;
        r.world().forEachObject([&](engine::SceneObject& o) {
            // Parts on inactive objects do not count.
            if (!o.activeInHierarchy()) return;
            // Asks for the first, second, third part of the type until there is none, so an object
            // with two such components adds 2.
            for (int i = 1; engine::describedPart(o, *type, i); ++i) ++n;
        });
        // The count is wrapped in a Value so that it goes through the same comparison as a field
        // or a result.
        engine::Value have = engine::Value::make(engine::fieldTypeOf<int>());
        have.as<int>() = n;
        if (!cmp.holds(have)) r.fail(type->name + " count " + cmp.expected(), std::to_string(n));
    };
}

ScenarioStep expectText(ScenarioArgs& a) {
    if (a.size() != 2) return a.refuse();
    return [path = a[0], want = a[1]](ScenarioRunner& r) {
        engine::SceneObject* o = r.world().findPath(path);
        // Empty either when there is no object or when the object shows no text; the tests below
        // tell the two apart for the message. The comparison itself is exact, including case and
        // spaces.
        const auto shown = o ? engine::ui::shownText(*o) : std::nullopt;
        if (!o) r.fail("text " + inQuotes(want) + " at " + path, "no object at " + inQuotes(path));
        else if (!shown) r.fail("text " + inQuotes(want) + " at " + path, "no text element");
        else if (*shown != want) r.fail("text " + inQuotes(want), "text " + inQuotes(*shown));
    };
}

ScenarioStep expectField(ScenarioArgs& a) {
    if (a.size() < 3) return a.refuse();
    engine::MemberName name;
    std::string message;
    if (!engine::parseMemberName(a[1], name, message)) return a.refuse(message);
    const engine::TypeInfo* type = findType(a, name.type);
    if (!type) return {};
    // Type and field are found while the script is read, so a misspelt name is a refusal. The
    // object and its component are found when the step runs, and their absence is a failed
    // expectation.
    const engine::FieldInfo* field = type->field(name.member);
    if (!field) return a.refuse(type->name + " has no field " + inQuotes(name.member));
    Comparison cmp;
    if (!readComparison(a, 2, *field->type, cmp)) return a.refused ? ScenarioStep{} : a.refuse();
    // Keeps plain pointers to the type and the field, so the registry's entries must stay in place
    // until the step has run.
    return [path = a[0], subject = a[1], name, type, field, cmp](ScenarioRunner& r) {
        engine::SceneObject* o = r.world().findPath(path);
        if (!o) return r.fail(subject + " at " + path, "no object at " + inQuotes(path));
        const void* self = engine::describedPart(*o, *type, name.index);
        if (!self) return r.fail(subject + " " + cmp.expected(), "no " + name.type + (name.index > 1 ? " #" + std::to_string(name.index) : "") + " on " + path);
        std::string message;
        // With an ordering operator there is no wanted value to resolve. A path in it that names
        // nothing refuses the line, since it is then the script that cannot be compared.
        if (cmp.want && !cmp.want->resolve(r.world(), message)) return r.refuse(message);
        const engine::Value have = engine::readField(*field, self);
        // A plain equality reads as "Type.field = VALUE". With another operator or a tolerance,
        // expected() brings its own wording and only a space is added.
        if (!cmp.holds(have)) r.fail(subject + (cmp.op == "==" && cmp.tolerance < 0 ? " = " : " ") + cmp.expected(), have.text());
    };
}

ScenarioStep expectCall(ScenarioArgs& a) {
    CallTarget target;
    const auto next = readCallTarget(a, 0, target);
    if (!next) return {};
    if (*next >= a.size()) return a.refuse();
    // With more than one word left, the first is the argument (quote an argument with spaces).
    const bool hasArg = a.size() - *next >= 2 && a[*next] != "==" && a[*next] != "!=" && a[*next] != "<" &&
                        a[*next] != "<=" && a[*next] != ">" && a[*next] != ">=" && a[*next + 1] != "within";
    // After the operation, "3 5" is the argument 3 and the result 5, and "3 == 5" means the same.
    // "== 5" and "5 within 0.1" have no argument, because there the first word belongs to the
    // comparison.
    const std::string argText = hasArg ? a[*next] : std::string();
    ResolvedCall resolved;
    if (!resolveScriptCall(a, std::move(target), hasArg ? &argText : nullptr, resolved)) return {};
    // An operation without a result type would leave nothing to compare, and the pointer is
    // dereferenced just below.
    if (!resolved.method->result)
        return a.refuse(resolved.target.text + " gives no result to compare");
    Comparison cmp;
    if (!readComparison(a, *next + (hasArg ? 1 : 0), *resolved.method->result, cmp))
        return a.refused ? ScenarioStep{} : a.refuse();
    return [resolved, cmp](ScenarioRunner& r) {
        // Made with the operation's result type, so that run can fill it and holds can compare it
        // with a value of the same type.
        engine::Value have = engine::Value::make(*resolved.method->result);
        // The operation runs before the wanted value is resolved, so a path in the expected result
        // is looked up in the world as the operation has left it.
        if (!resolved.run(r, &have)) return r.fail(resolved.target.text + " " + cmp.expected(), "it threw or was not there");
        std::string message;
        if (cmp.want && !cmp.want->resolve(r.world(), message)) return r.refuse(message);
        if (!cmp.holds(have)) r.fail(resolved.target.text + " " + cmp.expected(), have.text());
    };
}

ScenarioStep expectPref(ScenarioArgs& a) {
    // "absent" takes only a key, so it is handled before the three words KIND KEY VALUE are
    // required.
    if (a.size() == 2 && a[0] == "absent") {
        return [key = a[1]](ScenarioRunner& r) {
            if (r.game().prefs().hasKey(key)) r.fail("pref " + key + " absent", "it is set");
        };
    }
    if (a.size() != 3) return a.refuse();
    const std::string kind = a[0], key = a[1], text = a[2];
    double n = 0;
    if (kind == "int" || kind == "float") {
        // Read once here for both number kinds. The original text is kept too, for the message.
        if (!readNumber(text, n)) return a.refuse("not a number: " + text);
    } else if (kind != "string") {
        return a.refuse();
    }
    return [kind, key, text, n](ScenarioRunner& r) {
        auto& prefs = r.game().prefs();
        if (kind == "int") {
            auto v = prefs.getInt(key);
            // An absent preference fails the line too. The stored int is compared as a double, so
            // an expected 2.5 never matches.
            if (!v || *v != n) r.fail("int " + key + " = " + text, v ? std::to_string(*v) : "absent");
        } else if (kind == "float") {
            auto v = prefs.getFloat(key);
            // A stored float is seldom exactly the decimal in the script: 0.1 as a float is off by
            // about 1.5e-9. An exact comparison would fail there, so a small difference is
            // allowed.
            if (!v || std::fabs(*v - n) > 1e-4) r.fail("float " + key + " = " + text, v ? std::to_string(*v) : "absent");
        } else {
            auto v = prefs.getString(key);
            if (!v || *v != text) r.fail("string " + key + " = " + inQuotes(text), v ? inQuotes(*v) : "absent");
        }
    };
}

// Console lines since the mark: optionally of one level, containing TEXT or (exactly) being it.
struct LogQuery {
    // Unset means a line of any level counts.
    std::optional<engine::LogLevel> level;
    bool exactly = false;
    std::string text;

    // Goes through the lines from the mark to the end anew on each call, so lines that have come
    // since the last call are included.
    int count(ScenarioRunner& r) const {
        const auto& messages = r.game().capture().messages();
        int n = 0;
        for (std::size_t i = r.logMark(); i < messages.size(); ++i) {
            const auto& m = messages[i];
            if (level && m.level != *level) continue;
            // A line counts once, however often it contains the text.
            if (exactly ? m.text == text : m.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }
    // Fits behind the "a " or "no " that the callers put before it, as in: log line exactly
    // "Ready".
    std::string describe() const {
        return std::string(level ? std::string(engine::logLevelName(*level)) + " " : "") + "log line " +
               (exactly ? "exactly " : "with ") + inQuotes(text);
    }
};

// Reads "[LEVEL] [exactly] TEXT" from args[from..end).
bool readLogQuery(ScenarioArgs& a, std::size_t from, std::size_t end, LogQuery& q) {
    std::size_t i = from;
    // The last word is always the text, even if it looks like a level or is "exactly", because
    // both tests need one more word after it.
    for (int l = 0; l <= 4 && i + 1 < end; ++l)
        if (a[i] == engine::logLevelName(static_cast<engine::LogLevel>(l))) {
            q.level = static_cast<engine::LogLevel>(l);
            ++i;
            break;
        }
    if (i + 1 < end && a[i] == "exactly") {
        q.exactly = true;
        ++i;
    }
    // Exactly one word must be left, so an unquoted text of two words is refused, and so is an
    // empty range.
    if (i + 1 != end) return false;
    q.text = a[i];
    return true;
}

ScenarioStep expectLog(ScenarioArgs& a) {
    LogQuery q;
    if (!readLogQuery(a, 0, a.size(), q)) return a.refuse();
    // Looks once, at the lines that are there now; it does not wait as until log does.
    return [q](ScenarioRunner& r) {
        if (q.count(r) == 0) r.fail("a " + q.describe(), "none");
    };
}

ScenarioStep expectNoLog(ScenarioArgs& a) {
    LogQuery q;
    if (!readLogQuery(a, 0, a.size(), q)) return a.refuse();
    return [q](ScenarioRunner& r) {
        if (const int n = q.count(r); n > 0) r.fail("no " + q.describe(), std::to_string(n));
    };
}

ScenarioStep untilLog(ScenarioArgs& a, std::size_t end, double within, std::string text) {
    LogQuery q;
    // Starts at 1, because word 0 is "log" itself.
    if (!readLogQuery(a, 1, end, q)) return a.refuse();
    return [q, within, text](ScenarioRunner& r) {
        const long long limit = static_cast<long long>(std::ceil(within / r.frameTime()));
        // Looks before each frame, as in untilScene, so a line that has already come since the
        // mark ends the wait without a frame.
        for (long long i = 0; i <= limit; ++i) {
            if (q.count(r) > 0) return;
            r.step();
            // At a frame time of 1/60, a full wait of 60 s is about 3600 frames and so gives other
            // threads at least 3.6 s of real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        r.fail("a " + q.describe() + " within " + text + " s", "none");
    };
}

ScenarioStep expectLogCount(ScenarioArgs& a) {
    LogQuery q;
    long long n;
    // The size test must come first, since the last word is read next. N is that last word and is
    // kept out of the query, which gets only the words before it.
    if (a.size() < 2 || !readWholeNumber(a[a.size() - 1], 0, INT32_MAX, n) || !readLogQuery(a, 0, a.size() - 1, q))
        return a.refuse();
    return [q, n](ScenarioRunner& r) {
        if (const int have = q.count(r); have != n) r.fail(std::to_string(n) + " of " + q.describe(), std::to_string(have));
    };
}

// Shared by the checks on a single global number. `read` is called when the step runs, so it sees
// the value of that moment. `what` is kept as a bare pointer, so it must be a string literal or
// live as long as the step.
ScenarioStep expectNumber(ScenarioArgs& a, const char* what, double (*read)()) {
    double want;
    if (a.size() != 1 || !readNumber(a[0], want)) return a.refuse();
    return [want, what, read, text = a[0]](ScenarioRunner& r) {
        const double have = read();
        // The values are floats widened to double, so an exact comparison with the decimal in the
        // script could fail.
        if (std::fabs(have - want) > 1e-4) r.fail(std::string(what) + " " + text, std::to_string(have));
    };
}
ScenarioStep expectTimescale(ScenarioArgs& a) {
    return expectNumber(a, "timescale", [] { return static_cast<double>(engine::Time::timeScale()); });
}
ScenarioStep expectVolume(ScenarioArgs& a) {
    return expectNumber(a, "volume", [] { return static_cast<double>(engine::AudioListener::volume()); });
}

// ---- the simulated ads -----------------------------------------------------------------------------------

namespace ads = packages::ads;

// What "all" stands for. A new format must be added here and in the names below, or "all" and the
// message would leave it out.
constexpr ads::AdFormat allAdFormats[] = {ads::AdFormat::Interstitial, ads::AdFormat::Rewarded,
                                          ads::AdFormat::RewardedInterstitial, ads::AdFormat::AppOpen,
                                          ads::AdFormat::Banner, ads::AdFormat::Native};
// Used only in the refusal text; the words themselves are recognised by formatNamed.
const std::string adFormatNames = "interstitial, rewarded, rewarded-interstitial, app-open, banner, native";

// FORMAT or (when `all` may be given) every format.
bool readAdFormats(ScenarioArgs& a, const std::string& word, bool orAll, std::vector<ads::AdFormat>& out) {
    // When `all` is not allowed, the word goes on to the lookup like any other. With an empty
    // `out` and a true result there is then exactly one format, which is why callers read
    // formats[0] without a test.
    if (orAll && word == "all") {
        out.assign(std::begin(allAdFormats), std::end(allAdFormats));
        return true;
    }
    if (auto f = ads::formatNamed(word)) {
        out.push_back(*f);
        return true;
    }
    a.refuse("no ad format " + inQuotes(word) + " (" + adFormatNames + (orAll ? ", or all)" : ")"));
    return false;
}

ScenarioStep adsFill(ScenarioArgs& a) {
    std::vector<ads::AdFormat> formats;
    if (a.size() != 1) return a.refuse();
    if (!readAdFormats(a, a[0], true, formats)) return {};
    return [formats](ScenarioRunner& r) {
        // Sets the lasting outcome of a format, whereas adsFail below queues an outcome for a
        // single load.
        for (auto f : formats) r.world().system<ads::AdsSdk>().outcomes().setStanding(f, {true, 0});
    };
}

ScenarioStep adsFail(ScenarioArgs& a) {
    std::vector<ads::AdFormat> formats;
    long long code;
    if (a.size() != 2) return a.refuse();
    if (!readAdFormats(a, a[0], true, formats)) return {};
    if (!readWholeNumber(a[1], INT32_MIN, INT32_MAX, code)) return a.refuse("not a whole error code: " + a[1]);
    return [formats, code](ScenarioRunner& r) {
        // With "all", one failure is queued for each of the six formats, not one for whichever
        // loads first.
        for (auto f : formats) r.world().system<ads::AdsSdk>().outcomes().queueLoad(f, {false, static_cast<int>(code)});
    };
}

// Queues what the user will do with a full-screen ad, so the line has to come before the ad is
// shown.
ScenarioStep adsViewer(ScenarioArgs& a, ads::AdOutcomes::Viewer viewer) {
    if (a.size() != 0) return a.refuse();
    return [viewer](ScenarioRunner& r) { r.world().system<ads::AdsSdk>().outcomes().queueViewer(viewer); };
}
ScenarioStep adsClose(ScenarioArgs& a) { return adsViewer(a, ads::AdOutcomes::Viewer::CloseAtOnce); }
ScenarioStep adsWatch(ScenarioArgs& a) { return adsViewer(a, ads::AdOutcomes::Viewer::WatchToEnd); }

ScenarioStep adsShow(ScenarioArgs& a) {
    std::vector<ads::AdFormat> formats;
    if (a.size() != 1) return a.refuse();
    if (!readAdFormats(a, a[0], false, formats)) return {};
    // Tested while the script is read, so that the step can use the pointer without a test of its
    // own.
    if (!a.runner.world().system<ads::AdsSdk>().fullScreen(formats[0]))
        return a.refuse(a[0] + " is not a full-screen format");
    return [format = formats[0]](ScenarioRunner& r) { r.world().system<ads::AdsSdk>().fullScreen(format)->show(); };
}

ScenarioStep expectAd(ScenarioArgs& a) {
    std::vector<ads::AdFormat> formats;
    if (a.size() != 2 || (a[1] != "shown" && a[1] != "hidden")) return a.refuse();
    if (!readAdFormats(a, a[0], false, formats)) return {};
    return [format = formats[0], name = a[0], want = a[1]](ScenarioRunner& r) {
        const bool shown = r.world().system<ads::AdsSdk>().isShown(format);
        // The words "shown" and "hidden" are turned into a truth value only here; the message uses
        // them as written.
        if (shown != (want == "shown")) r.fail(name + " " + want, shown ? "shown" : "hidden");
    };
}

} // namespace

const std::vector<ScenarioCommand>& scenarioCommands() {
    // Built on the first call and never changed, so pointers to its entries stay valid for the
    // whole run. An entry gives the verb, the usage, the meaning and the function. The order is
    // that of the printed table; it does not affect lookup, because two-word verbs are tried
    // first.
    static const std::vector<ScenarioCommand> table = {
        {"prefs delete", "prefs delete KEY", "remove a preference", prefsDelete},
        {"prefs", "prefs int|float|string KEY VALUE", "set a preference (before or between steps)", prefsSet},
        {"seed", "seed N", "reseed the game's random numbers (as `--seed N`)", seed},
        {"dt", "dt SECONDS", "the frame time of the frames that follow", frameTime},
        {"start", "start [SCENE]", "start the app at the start-up scene, or at SCENE (one frame runs)", start},
        {"open", "open FILE", "load a scene file from any path (relative to the script), replacing all scenes", open},
        {"frames", "frames N", "advance N frames", frames},
        {"seconds", "seconds S", "advance S seconds at the frame time", seconds},
        {"until", "until scene NAME [within S] / until log [LEVEL] [exactly] \"TEXT\" [within S]", "advance until NAME is the active scene, or until such a console line has come since the last `mark` (giving work off the frames a millisecond of wall time a frame); fails after S seconds, default 60", until},
        {"click", "click PATH", "pointer click on an interface element", click},
        {"hold", "hold PATH [X,Y]", "put a finger on a touch control (at X,Y for a pad or stick) and keep it there", hold},
        {"release", "release PATH", "lift the finger from a touch control", release},
        {"key", "key KEY down|up|press", "press = down in one frame, up in the next", key},
        {"action", "action NAME started|performed|cancelled [VALUE | X,Y]", "an input action's phase", action},
        {"axis", "axis NAME VALUE", "hold a raw axis at VALUE until changed", axis},
        {"mouse", "mouse DX,DY", "mouse motion this frame, in axis units (+y up)", mouse},
        {"scroll", "scroll X,Y", "mouse wheel notches this frame", scroll},
        {"control", "control NAME VALUE | X,Y", "the value of a named on-screen control", control},
        {"release-all", "release-all", "every held key goes up (as when the window loses focus)", releaseAllKeys},
        {"network", "network none|carrier|local", "internet reachability", network},
        {"links", "links none|open", "from now on no program opens links (none), or each link counts as opened and nothing is started (open)", links},
        {"call", "call [PATH | asset:FILE] Type[#N].operation [ARG]", "run a public operation as an authored event would: on an object's component, a data asset, or class-wide (no target); references in ARG are paths", call},
        {"focus", "focus gained|lost", "application focus", focus},
        {"mark", "mark", "later `expect log` looks only after this point", mark},
        {"screenshot", "screenshot FILE", "capture the frame into the output folder (accepted and ignored headless)", screenshot},
        {"dump", "dump FILE", "write the active scene's described state (as `--dump`) into the output folder", dump},
        {"expect scene", "expect scene NAME", "the active scene", expectScene},
        {"expect active", "expect active PATH true|false", "active in the hierarchy", expectActive},
        {"expect absent", "expect absent PATH", "no object at PATH in any loaded scene", expectAbsent},
        {"expect count", "expect count Type [OP] N", "the number of Type components on active objects", expectCount},
        {"expect text", "expect text PATH \"TEXT\"", "the text element at PATH shows exactly TEXT", expectText},
        {"expect field", "expect field PATH Type[#N].field [OP] VALUE [within TOL]", "a described field's value (see below)", expectField},
        {"expect call", "expect call [PATH | asset:FILE] Type[#N].operation [ARG] [OP] RESULT [within TOL]", "run an operation and compare its result", expectCall},
        {"expect pref", "expect pref int|float|string KEY VALUE / expect pref absent KEY", "a stored preference", expectPref},
        {"expect log", "expect log [LEVEL] [exactly] \"TEXT\"", "a console line (of LEVEL) containing TEXT, or being exactly TEXT, since the last `mark`", expectLog},
        {"expect no-log", "expect no-log [LEVEL] [exactly] \"TEXT\"", "no such console line since the last `mark`", expectNoLog},
        {"expect log-count", "expect log-count [LEVEL] [exactly] \"TEXT\" N", "exactly N such console lines since the last `mark`", expectLogCount},
        {"expect timescale", "expect timescale VALUE", "the global time scale (within 1e-4)", expectTimescale},
        {"expect volume", "expect volume VALUE", "the global audio volume (within 1e-4)", expectVolume},
        {"ads fill", "ads fill FORMAT|all", "from now on every load of FORMAT fills (FORMAT: `interstitial`, `rewarded`, `rewarded-interstitial`, `app-open`, `banner`, `native`)", adsFill},
        {"ads fail", "ads fail FORMAT|all CODE", "the next load of FORMAT fails with error CODE (204 no fill, -1009 no network, -5200 a network's error, -600001 do not retry)", adsFail},
        {"ads close", "ads close", "the next full-screen ad shown is closed by the user at once", adsClose},
        {"ads watch", "ads watch", "the next full-screen ad shown is watched to its end and closed", adsWatch},
        {"ads show", "ads show FORMAT", "the app shows that full-screen ad now (as its show operation would)", adsShow},
        {"expect ad", "expect ad FORMAT shown|hidden", "a full-screen ad of FORMAT on the screen, or any banner or native", expectAd},
    };
    return table;
}

// Needs at least one word, since words[0] is read without a test. `argumentsFrom` becomes the
// index of the first word after the verb, and is left alone when no command matches.
const ScenarioCommand* findScenarioCommand(const std::vector<std::string>& words, std::size_t& argumentsFrom) {
    const auto& table = scenarioCommands();
    // Two words are tried before one: "prefs delete K" finds "prefs delete" with arguments from 2,
    // while "prefs int K 5" finds no "prefs int" and falls back to "prefs" with arguments from 1.
    // An unknown second word after "expect" gives nullptr, as "expect" alone is no verb.
    if (words.size() >= 2) {
        const std::string two = words[0] + " " + words[1];
        for (const auto& c : table)
            if (c.verb == two) {
                argumentsFrom = 2;
                return &c;
            }
    }
    for (const auto& c : table)
        if (c.verb == words[0]) {
            argumentsFrom = 1;
            return &c;
        }
    return nullptr;
}

// Gives the commands as a Markdown table, made from the same entries that the lookup uses, so the
// two cannot drift apart.
std::string scenarioCommandTable() {
    auto cell = [](std::string_view text) {
        std::string out;
        // A bare bar would end the table cell, even inside code marks, so "down|up" is written as
        // "down\|up".
        for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
        return out;
    };
    std::string out = "| command | meaning |\n|---|---|\n";
    for (const auto& c : scenarioCommands()) out += "| `" + cell(c.usage) + "` | " + cell(c.meaning) + " |\n";
    return out;
}

} // namespace app
