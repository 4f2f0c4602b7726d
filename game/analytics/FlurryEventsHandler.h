#pragma once

#include "engine/data/Reflection.h"
#include "engine/scene/Behaviour.h"
#include "game/app/AnalyticsPoster.h"
#include "packages/docdb/App.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace game {

// Counts gameplay events per day in the document store: one collection per event, one document
// per local day, a map of counters per parameter, and an index of every collection written.
// Survives scene changes; a copy met in a later scene removes itself. Nothing is queued or
// retried: a post made while the store is not ready or not reachable is logged and lost.
class FlurryEventsHandler : public engine::Behaviour, public AnalyticsPoster {
public:
    static inline engine::Ref<FlurryEventsHandler> Instance;
    static constexpr const char* kIndexCollection = "All Collection Names";
    static constexpr const char* kIndexDocument = "Collections";
    // Logged once the dependency check has finished and posts are counted.
    static constexpr const char* kReadyLine = "Analytics: counting events in the document store";
    // The clock posts are dated by (tests set it); empty: the device's clock.
    static inline std::function<std::time_t()> clock;

    bool isToShowLogs = false;
    // The database; empty until the dependency check has finished.
    std::shared_ptr<packages::docdb::Database> db;

    static void describe(engine::TypeBuilder<FlurryEventsHandler>& t);

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;
    void onDestroy() override;

    void PostEvent(GameEvent gameEvent, int value, EventParameter eventParameter) override;
    void PostEvent(GameEvent gameEvent, const std::string& value, EventParameter eventParameter);
    void PostEvent(GameEvent gameEvent, int value, const std::string& eventParameter);
    void PostEvent(GameEvent gameEvent, const std::string& value, const std::string& eventParameter);
    void PostEventMain(const std::string& gameEvent, const std::string& value, const std::string& eventParameter);
    // The write, started and not awaited.
    void AddEventData(const std::string& eventName, const std::string& eventParameter, const std::string& stringValue);
    // Lists `collectionName` in the index unless it is there. The read and the write are one
    // transaction, so two new events posted together are both listed.
    packages::docdb::Task<packages::docdb::Done> CheckAndAddCollection(const std::string& collectionName);
    // Posts whose write or index entry is still on its way (counted or lost when it ends).
    int postsInFlight() const { return postsInFlight_; }

private:
    bool isPrimary_ = false;
    int postsInFlight_ = 0;
    std::shared_ptr<packages::docdb::App> app_;
};

} // namespace game
