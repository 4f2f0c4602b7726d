#include "app/ScenarioRunner.h"

#include "app/Game.h"
#include "app/ScenarioDevices.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/data/Dump.h"
#include "engine/data/YamlDocument.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace app {

namespace {

constexpr packages::ads::AdFormat allAdFormats[] = {
    packages::ads::AdFormat::Interstitial, packages::ads::AdFormat::Rewarded,
    packages::ads::AdFormat::RewardedInterstitial, packages::ads::AdFormat::AppOpen,
    packages::ads::AdFormat::Banner, packages::ads::AdFormat::Native};
const std::string adFormatNames = "interstitial, rewarded, rewarded-interstitial, app-open, banner, native";

} // namespace


bool splitScenarioLine(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                word += text[i++];
            }
            if (i >= text.size()) return false;
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The numbers of a value's text, in order ("[1, 2.5, -3]" gives 1, 2.5, -3).
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end != p) {
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

} // namespace

void ScenarioRunner::step() {
    if (stepFrame) stepFrame(dt_);
    else game_.world().step(dt_);
}

void ScenarioRunner::fail(const Line& line, const std::string& expected, const std::string& found) {
    ++failures_;
    std::fprintf(stderr, "%s:%d: expected %s, found %s\n", file_.c_str(), line.number, expected.c_str(), found.c_str());
}

bool ScenarioRunner::bad(const Line& line, const std::string& message) {
    badScript_ = true;
    std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), line.number, message.c_str());
    return false;
}

int ScenarioRunner::run(const std::filesystem::path& file) {
    file_ = file.string();
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the scenario\n", file_.c_str());
        return 2;
    }
    // Read the whole script first: a bad line stops the run before anything happens.
    std::vector<Line> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        Line line{n, {}};
        if (!splitScenarioLine(text, line.words)) {
            bad(line, "unterminated quote");
            return 2;
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    for (const Line& line : lines) {
        if (!execute(line)) return 2;
    }
    if (failures_ > 0) {
        std::fprintf(stderr, "%s: %d expectation%s failed\n", file_.c_str(), failures_, failures_ == 1 ? "" : "s");
        return 1;
    }
    std::fprintf(stderr, "%s: all expectations held\n", file_.c_str());
    return 0;
}

ScenarioRunner::ScenarioRunner(Game& game, float dt) : game_(game), dt_(dt) {
    // A scripted run sees no ad until it asks for one (`ads fill`): every load fails with the code
    // that is not retried, after a fixed latency, so runs that do not care about ads are not paused
    // by them.
    packages::ads::AdOutcomes& outcomes = game_.world().system<packages::ads::AdsSdk>().outcomes();
    outcomes.minLatency = outcomes.maxLatency = adLatencySeconds;
    for (auto format : allAdFormats) outcomes.setStanding(format, {false, packages::ads::AdError::doNotRetry});
}

bool ScenarioRunner::adsCommand(const Line& line) {
    namespace ads = packages::ads;
    const auto& w = line.words;
    ads::AdsSdk& sdk = game_.world().system<ads::AdsSdk>();
    const std::string form = "ads fill FORMAT|all, ads fail FORMAT|all CODE, ads close, ads watch, ads show FORMAT";
    if (w.size() == 2 && (w[1] == "close" || w[1] == "watch")) {
        sdk.outcomes().queueViewer(w[1] == "close" ? ads::AdOutcomes::Viewer::CloseAtOnce : ads::AdOutcomes::Viewer::WatchToEnd);
        return true;
    }
    if (w.size() < 3) return bad(line, "expected: " + form);
    std::vector<ads::AdFormat> formats;
    if (w[2] == "all") formats.assign(std::begin(allAdFormats), std::end(allAdFormats));
    else if (auto f = ads::formatNamed(w[2])) formats.push_back(*f);
    else return bad(line, "no ad format " + inQuotes(w[2]) + " (" + adFormatNames + ", or all)");
    if (w[1] == "fill" && w.size() == 3) {
        for (auto f : formats) sdk.outcomes().setStanding(f, {true, 0});
        return true;
    }
    if (w[1] == "fail" && w.size() == 4) {
        double code;
        if (!parseNumber(w[3], code) || code != std::floor(code)) return bad(line, "not a whole error code: " + w[3]);
        for (auto f : formats) sdk.outcomes().queueLoad(f, {false, static_cast<int>(code)});
        return true;
    }
    if (w[1] == "show" && w.size() == 3 && formats.size() == 1 && sdk.fullScreen(formats[0])) {
        sdk.fullScreen(formats[0])->show();
        return true;
    }
    return bad(line, "expected: " + form);
}

bool ScenarioRunner::execute(const Line& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    engine::World& world = game_.world();
    auto need = [&](std::size_t n, const char* form) {
        if (w.size() == n) return true;
        return bad(line, std::string("expected: ") + form);
    };

    if (cmd == "prefs") {
        if (!need(4, "prefs int|float|string KEY VALUE")) return false;
        double n;
        if (w[1] == "int") {
            if (!parseNumber(w[3], n) || n != std::floor(n)) return bad(line, "not a whole number: " + w[3]);
            game_.prefs().setInt(w[2], static_cast<int>(n));
        } else if (w[1] == "float") {
            if (!parseNumber(w[3], n)) return bad(line, "not a number: " + w[3]);
            game_.prefs().setFloat(w[2], static_cast<float>(n));
        } else if (w[1] == "string") {
            game_.prefs().setString(w[2], w[3]);
        } else {
            return bad(line, "expected: prefs int|float|string KEY VALUE");
        }
        return true;
    }
    if (cmd == "start") {
        if (w.size() > 2) return bad(line, "expected: start [SCENE]");
        const std::string scene = w.size() == 2 ? w[1] : game_.startupScene();
        if (!world.hasScene(scene)) return bad(line, "no scene named " + inQuotes(scene));
        game_.start(scene);
        started_ = true;
        step();
        return true;
    }
    if (cmd == "open") {
        if (!need(2, "open FILE")) return false;
        std::filesystem::path path = w[1];
        if (path.is_relative()) path = std::filesystem::path(file_).parent_path() / path;
        std::vector<engine::LoadError> errors;
        auto scene = engine::SceneLoader(game_.assets()).loadFile(path, errors);
        if (!scene) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.text().c_str());
            return bad(line, "the scene " + inQuotes(w[1]) + " does not load");
        }
        world.loadScene(std::move(scene));
        started_ = true;
        step();
        return true;
    }
    if (cmd == "frames" || cmd == "seconds") {
        double n;
        if (!need(2, "frames N | seconds S") || !parseNumber(w[1], n) || n < 0)
            return bad(line, "expected a count that is not negative");
        const long count = cmd == "frames" ? static_cast<long>(n) : static_cast<long>(std::ceil(n / dt_ - 1e-6));
        for (long i = 0; i < count; ++i) step();
        return true;
    }
    if (cmd == "until") {
        double within = 60;
        if (w.size() < 3 || w[1] != "scene" || (w.size() != 3 && w.size() != 5) ||
            (w.size() == 5 && (w[3] != "within" || !parseNumber(w[4], within))))
            return bad(line, "expected: until scene NAME [within S]");
        const long limit = static_cast<long>(std::ceil(within / dt_));
        for (long i = 0; i <= limit; ++i) {
            if (world.activeSceneName() == w[2]) return true;
            step();
        }
        fail(line, "scene " + inQuotes(w[2]) + " within " + (w.size() == 5 ? w[4] : std::string("60")) + " s",
             "scene " + inQuotes(world.activeSceneName()));
        return true;
    }
    if (cmd == "call") {
        if (w.size() < 3) return bad(line, "expected: call PATH Type.operation [ARG]");
        engine::SceneObject* target = world.findPath(w[1]);
        if (!target) return bad(line, "no object at " + inQuotes(w[1]));
        engine::EventCall call;
        engine::LoadContext ctx(file_);
        engine::YamlDocument argument;
        if (w.size() >= 4) {
            std::string text = w[3];
            for (std::size_t i = 4; i < w.size(); ++i) text += " " + w[i];
            // The argument as YAML, or else as the text it is.
            engine::LoadContext quiet(file_);
            argument = engine::YamlDocument::parse(text, quiet);
            if (!argument.ok()) argument = engine::YamlDocument::text(text);
        }
        const engine::YamlNode arg = argument.root();
        std::string message;
        if (!engine::resolveCall(*target, w[2], w.size() >= 4 ? &arg : nullptr, call, ctx, message))
            return bad(line, message);
        engine::runCall(call);
        return true;
    }
    if (cmd == "focus") {
        if (!need(2, "focus gained|lost") || (w[1] != "gained" && w[1] != "lost"))
            return bad(line, "expected: focus gained|lost");
        world.setApplicationFocus(w[1] == "gained");
        return true;
    }
    if (cmd == "mark") {
        mark_ = game_.capture().messages().size();
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE")) return false;
        if (screenshot && !screenshot(w[1])) fail(line, "a screenshot written to " + inQuotes(w[1]), "no screenshot");
        return true;
    }
    if (cmd == "click" || cmd == "key" || cmd == "action" || cmd == "axis" || cmd == "network") {
        std::string message;
        switch (applyDeviceCommand(world, w, message, [this] { step(); })) {
        case DeviceResult::Done: return true;
        case DeviceResult::Failed: fail(line, message, "nothing handled it"); return true;
        case DeviceResult::Bad: return bad(line, message);
        }
        return true;
    }
    if (cmd == "ads") return adsCommand(line);
    if (cmd == "expect") {
        if (w.size() < 2) return bad(line, "expected: expect WHAT ...");
        const std::string& what = w[1];
        if (what == "scene") {
            if (!need(3, "expect scene NAME")) return false;
            if (world.activeSceneName() != w[2]) fail(line, "scene " + inQuotes(w[2]), "scene " + inQuotes(world.activeSceneName()));
            return true;
        }
        if (what == "active") {
            if (!need(4, "expect active PATH true|false") || (w[3] != "true" && w[3] != "false"))
                return bad(line, "expected: expect active PATH true|false");
            engine::SceneObject* o = world.findPath(w[2]);
            const bool want = w[3] == "true";
            if (!o) fail(line, w[2] + " active " + w[3], "no object at " + inQuotes(w[2]));
            else if (o->activeInHierarchy() != want)
                fail(line, w[2] + " active " + w[3], o->activeInHierarchy() ? "true" : "false");
            return true;
        }
        if (what == "text") {
            if (!need(4, "expect text PATH \"TEXT\"")) return false;
            engine::SceneObject* o = world.findPath(w[2]);
            std::string shown;
            if (!o) fail(line, "text " + inQuotes(w[3]) + " at " + w[2], "no object at " + inQuotes(w[2]));
            else if (!readShownText(*o, shown)) fail(line, "text " + inQuotes(w[3]) + " at " + w[2], "no text element");
            else if (shown != w[3]) fail(line, "text " + inQuotes(w[3]), "text " + inQuotes(shown));
            return true;
        }
        if (what == "field") {
            if (w.size() < 5) return bad(line, "expected: expect field PATH Type.field VALUE [within TOLERANCE]");
            // A number field, or each number of a vector, may be compared within a tolerance.
            std::size_t valueEnd = w.size();
            double tolerance = -1;
            if (w.size() >= 7 && w[w.size() - 2] == "within") {
                if (!parseNumber(w.back(), tolerance) || tolerance < 0)
                    return bad(line, "expected a tolerance of 0 or more after 'within'");
                valueEnd -= 2;
            }
            std::string value = w[4]; // a value may be written with spaces: [1, 2, 3]
            for (std::size_t i = 5; i < valueEnd; ++i) value += " " + w[i];
            engine::SceneObject* o = world.findPath(w[2]);
            if (!o) {
                fail(line, w[3] + " at " + w[2], "no object at " + inQuotes(w[2]));
                return true;
            }
            const std::size_t dot = w[3].rfind('.');
            const engine::TypeInfo* info = dot == std::string::npos ? nullptr : engine::TypeRegistry::instance().find(w[3].substr(0, dot));
            if (!info) return bad(line, "unknown type in " + inQuotes(w[3]));
            const engine::FieldInfo* f = info->field(w[3].substr(dot + 1));
            if (!f) return bad(line, info->name + " has no field " + inQuotes(w[3].substr(dot + 1)));
            void* self = nullptr;
            if (info->type == std::type_index(typeid(engine::SceneObject))) self = info->fromObject(o);
            else
                for (const auto& c : o->components())
                    if (info->fromObject && (self = info->fromObject(c.get()))) break;
            if (!self) {
                fail(line, w[3] + " = " + value, "no " + info->name + " on " + w[2]);
                return true;
            }
            engine::Value want = engine::Value::make(*f->type);
            engine::LoadContext ctx(file_);
            const engine::YamlDocument parsed = engine::YamlDocument::parse(value, ctx);
            if (!parsed.ok()) return bad(line, "the value " + inQuotes(value) + " is not a " + f->type->name());
            f->type->load(want.data(), parsed.root(), ctx);
            if (!ctx.ok()) return bad(line, "the value " + inQuotes(value) + " is not a " + f->type->name());
            engine::Value have = engine::Value::make(*f->type);
            if (f->address) f->type->copy(have.data(), f->address(self), engine::CopyContext{});
            else f->get(self, have.data());
            if (tolerance >= 0) {
                const std::vector<double> a = numbersIn(want.text()), b = numbersIn(have.text());
                bool close = !a.empty() && a.size() == b.size();
                for (std::size_t i = 0; close && i < a.size(); ++i) close = std::fabs(a[i] - b[i]) <= tolerance;
                if (!close) fail(line, w[3] + " = " + value + " within " + w.back(), have.text());
            } else if (!f->type->equal(want.data(), have.data())) {
                fail(line, w[3] + " = " + value, have.text());
            }
            return true;
        }
        if (what == "pref") {
            auto& prefs = game_.prefs();
            if (w.size() == 4 && w[2] == "absent") {
                if (prefs.hasKey(w[3])) fail(line, "pref " + w[3] + " absent", "it is set");
                return true;
            }
            if (w.size() != 5) return bad(line, "expected: expect pref int|float|string KEY VALUE | expect pref absent KEY");
            const std::string& key = w[3];
            double n;
            if (w[2] == "int") {
                if (!parseNumber(w[4], n)) return bad(line, "not a number: " + w[4]);
                auto v = prefs.getInt(key);
                if (!v || *v != static_cast<int>(n)) fail(line, "int " + key + " = " + w[4], v ? std::to_string(*v) : "absent");
            } else if (w[2] == "float") {
                if (!parseNumber(w[4], n)) return bad(line, "not a number: " + w[4]);
                auto v = prefs.getFloat(key);
                if (!v || std::fabs(*v - n) > 1e-4) fail(line, "float " + key + " = " + w[4], v ? std::to_string(*v) : "absent");
            } else if (w[2] == "string") {
                auto v = prefs.getString(key);
                if (!v || *v != w[4]) fail(line, "string " + key + " = " + inQuotes(w[4]), v ? inQuotes(*v) : "absent");
            } else {
                return bad(line, "expected: expect pref int|float|string KEY VALUE");
            }
            return true;
        }
        if (what == "log" || what == "no-log" || what == "log-count") {
            const auto& capture = game_.capture();
            if (what == "log-count") {
                double n;
                if (!need(4, "expect log-count \"TEXT\" N") || !parseNumber(w[3], n)) return bad(line, "expected: expect log-count \"TEXT\" N");
                const int count = capture.count(w[2], mark_);
                if (count != static_cast<int>(n)) fail(line, w[3] + " log lines with " + inQuotes(w[2]), std::to_string(count));
                return true;
            }
            if (!need(3, "expect log \"TEXT\"")) return false;
            const bool present = capture.contains(w[2], mark_);
            if (what == "log" && !present) fail(line, "a log line with " + inQuotes(w[2]), "none");
            if (what == "no-log" && present) fail(line, "no log line with " + inQuotes(w[2]), "one");
            return true;
        }
        if (what == "timescale" || what == "volume") {
            double want;
            if (!need(3, "expect timescale|volume VALUE") || !parseNumber(w[2], want))
                return bad(line, "expected: expect timescale|volume VALUE");
            const double have = what == "timescale" ? engine::Time::timeScale() : engine::AudioListener::volume();
            if (std::fabs(have - want) > 1e-4) fail(line, what + " " + w[2], std::to_string(have));
            return true;
        }
        if (what == "ad") {
            if (!need(4, "expect ad FORMAT shown|hidden") || (w[3] != "shown" && w[3] != "hidden"))
                return bad(line, "expected: expect ad FORMAT shown|hidden");
            const auto format = packages::ads::formatNamed(w[2]);
            if (!format) return bad(line, "no ad format " + inQuotes(w[2]) + " (" + adFormatNames + ")");
            const bool shown = world.system<packages::ads::AdsSdk>().isShown(*format);
            if (shown != (w[3] == "shown")) fail(line, w[2] + " " + w[3], shown ? "shown" : "hidden");
            return true;
        }
        return bad(line, "unknown expectation " + inQuotes(what));
    }
    return bad(line, "unknown command " + inQuotes(cmd));
}

} // namespace app
