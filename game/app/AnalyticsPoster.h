#pragma once

#include "game/app/EventParameter.h"
#include "game/app/GameEvent.h"

#include <functional>

namespace game {

// The analytics poster as the rest of the app calls it. The poster is optional: callers ask
// AnalyticsPoster::instance() and skip the post when it answers nullptr.
//
// The analytics subsystem plugs in from its registration function, once:
//   AnalyticsPoster::setLookup([] { return FlurryEventsHandler::Instance.get(); });
// where FlurryEventsHandler derives from AnalyticsPoster; until then there is no poster.
class AnalyticsPoster {
public:
    virtual ~AnalyticsPoster() = default;

    // Counts one `gameEvent` under `eventParameter` with `value` in decimal.
    virtual void PostEvent(GameEvent gameEvent, int value, EventParameter eventParameter) = 0;

    // The live poster, or nullptr.
    static AnalyticsPoster* instance() { return lookup() ? lookup()() : nullptr; }
    static void setLookup(std::function<AnalyticsPoster*()> find) { lookup() = std::move(find); }

private:
    static std::function<AnalyticsPoster*()>& lookup() {
        static std::function<AnalyticsPoster*()> find;
        return find;
    }
};

} // namespace game
