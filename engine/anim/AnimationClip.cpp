/*
 * Builds a clip from a YAML map, carrying on past a bad key so that one load can report several
 * problems, and hands the clip out only if the context is still without errors at the end.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/LoadContext.h"

#include <cmath>

namespace engine {

namespace {
void report(LoadContext& ctx, const YamlNode& at, const std::string& message) {
    ctx.error(at, ctx.where() == "value" ? message : ctx.where() + ": " + message);
}
} // namespace

std::shared_ptr<AnimationClip> AnimationClip::read(const YamlNode& root, LoadContext& ctx) {
    if (!root.isMap()) {
        report(ctx, root, "a clip is a map with 'length' and optionally 'name', 'loop', 'events' and 'properties'");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    for (const auto& kv : root) {
        const std::string key = kv.first.scalar();
        if (key == "name") {
            if (kv.second.isScalar() && !kv.second.scalar().empty()) clip->setName(kv.second.scalar());
            else report(ctx, kv.second, "expected a clip name");
        } else if (key == "length") {
            // The negated test also refuses NaN, which compares false with everything, along with
            // zero, negative and infinite lengths. Playback divides by this value.
            if (fields::readFloat(kv.second, clip->length, ctx, "a length in seconds") &&
                !(clip->length > 0.0f && std::isfinite(clip->length)))
                report(ctx, kv.second, "a clip needs a length above 0 seconds");
        } else if (key == "loop") {
            bool loop = false;
            if (kv.second.isScalar() && fields::parseBool(kv.second.view(), loop)) clip->loop = loop;
            else report(ctx, kv.second, "expected true or false");
        } else if (key == "properties") {
            readAnimatedProperties(kv.second, clip->properties, ctx);
        } else if (key != "events") {
            report(ctx, kv.first, "unknown key '" + key + "' in a clip (expected name, length, loop, events or properties)");
        }
    }
    // Events wait until the loop is done because their times are checked against the length, and
    // the map may list its keys in any order. Read in place, an event at 1.5 written ahead of
    // `length: 2` would be held against the default of 1 second.
    if (const YamlNode events = root["events"]) readAnimationEvents(events, clip->length, clip->events, ctx);
    return ctx.ok() ? clip : nullptr;
}

} // namespace engine
