/*
 * Turns each posted event into an increment of a counter in the document store. The PostEvent
 * overloads reduce their arguments to strings and pass them through PostEventMain to AddEventData,
 * which merges the increment into the day's document and, once that write has succeeded, has the
 * event's collection listed in the index. Posts count only after start() has opened the client and
 * its dependency check has set db. The continuations hold a Ref to the component and test it,
 * because it can be destroyed while a write is on its way.
 */
#include "game/analytics/FlurryEventsHandler.h"

#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "game/analytics/DayDocumentId.h"

#include <span>

namespace game {

namespace docdb = packages::docdb;

namespace {

// Finds the enumerator's name in its enumMembers table. A value without a row there is written as
// its number, so it still gets a usable key.
template <class E>
std::string memberName(E value) {
    for (const auto& m : std::span<const engine::EnumMember<E>>(enumMembers(E{})))
        if (m.value == value) return m.name;
    return std::to_string(static_cast<int>(value));
}

// A post that did not make it: the count is lost, the game goes on.
void reportLost(const std::string& eventName, const std::string& error) {
    engine::Console::exception("Analytics: " + eventName + " not counted: " + error);
}

} // namespace

void FlurryEventsHandler::describe(engine::TypeBuilder<FlurryEventsHandler>& t) {
    t.field("isToShowLogs", &FlurryEventsHandler::isToShowLogs);
}

void FlurryEventsHandler::awake() {
    engine::World& world = engine::World::current();
    // The search meets this component too, so a count of 1 means it is alone and 2 means another
    // copy already exists.
    int posters = 0;
    world.forEachObject([&](engine::SceneObject& o) {
        for (const auto& c : o.components())
            if (dynamic_cast<FlurryEventsHandler*>(c.get())) ++posters;
    });
    if (posters > 1 || (Instance && Instance.get() != this)) {
        world.destroy(sceneObject());
        return;
    }
    world.dontDestroyOnLoad(sceneObject());
    // Set only on the copy that stays. A duplicate marked for destruction may still reach start(),
    // and this flag keeps it from opening a second client.
    isPrimary_ = true;
    if (!Instance) Instance = this;
    AnalyticsPoster::setLookup([] { return static_cast<AnalyticsPoster*>(FlurryEventsHandler::Instance.get()); });
}

void FlurryEventsHandler::start() {
    if (!isPrimary_) return;
    // The world outlives this component, whose client is stopped in onDestroy.
    engine::World* world = &engine::World::current();
    // The client hands its callbacks to this function, which queues them on the world. The world
    // is captured here, so current() is not asked again when a callback arrives.
    app_ = docdb::App::defaultInstance([world](std::function<void()> fn) { world->post(std::move(fn)); });
    engine::Ref<FlurryEventsHandler> self = this;
    app_->checkAndFixDependencies().then([self](const docdb::Outcome<docdb::DependencyStatus>&) {
        // The check can finish after the component is gone or after onDestroy has released the
        // client; in both cases db must stay empty.
        if (!self || !self->app_) return;
        self->db = self->app_->database();
        engine::Console::log(kReadyLine);
    });
}

void FlurryEventsHandler::onDestroy() {
    // The last holder of the client finishes what is queued and stops its thread.
    db.reset();
    app_.reset();
}

// The number becomes text because it serves as a key in the counter map: values are tallied, not
// summed.
void FlurryEventsHandler::PostEvent(GameEvent gameEvent, int value, EventParameter eventParameter) {
    PostEvent(gameEvent, std::to_string(value), memberName(eventParameter));
}

void FlurryEventsHandler::PostEvent(GameEvent gameEvent, const std::string& value, EventParameter eventParameter) {
    PostEvent(gameEvent, value, memberName(eventParameter));
}

void FlurryEventsHandler::PostEvent(GameEvent gameEvent, int value, const std::string& eventParameter) {
    PostEvent(gameEvent, std::to_string(value), eventParameter);
}

void FlurryEventsHandler::PostEvent(GameEvent gameEvent, const std::string& value, const std::string& eventParameter) {
    PostEventMain(memberName(gameEvent), value, eventParameter);
}

void FlurryEventsHandler::PostEventMain(const std::string& gameEvent, const std::string& value,
                                        const std::string& eventParameter) {
    if (isToShowLogs) {
        engine::Console::log("<color=green>< ---------------------------></color>");
        engine::Console::log("Event:  <color=purple>" + gameEvent + "</color>");
        engine::Console::log(eventParameter + ": <color=yellow>" + value + "</color>");
        engine::Console::log("<color=red>< ---------------------------></color>");
    }
    // AddEventData takes the parameter before the value, the reverse of the order here. Both are
    // strings, so the compiler would not notice a swap.
    AddEventData(gameEvent, eventParameter, value);
}

void FlurryEventsHandler::AddEventData(const std::string& eventName, const std::string& eventParameter,
                                       const std::string& stringValue) {
    const std::string day = dayDocumentId(clock ? clock() : std::time(nullptr));
    if (!db) {
        reportLost(eventName, "the database is not ready (its dependency check has not finished)");
        return;
    }
    const docdb::DocumentReference document = db->collection(eventName).document(day);
    // Posting the value 7 twice under one parameter leaves {parameter: {"7": 2}}. The increment
    // spares a read of the old count, and the merge below keeps the document's other counters.
    docdb::Map data{{eventParameter, docdb::Map{{stringValue, docdb::Increment{1}}}}};
    engine::Ref<FlurryEventsHandler> self = this;
    // Raised before the write starts and lowered once on each way out: a failed write, a handler
    // that is gone or has released its database, or a finished index step.
    ++postsInFlight_;
    const auto landed = [self] {
        if (self) --self->postsInFlight_;
    };
    document.set(std::move(data), docdb::SetMode::Merge).then([self, eventName, landed](const docdb::Outcome<docdb::Done>& wrote) {
        if (!wrote.ok()) {
            landed();
            return reportLost(eventName, wrote.error);
        }
        // onDestroy may have emptied db while the write was under way. The event is counted by
        // then; only its index step is skipped.
        if (!self || !self->db) return landed();
        self->CheckAndAddCollection(eventName).then([eventName, landed](const docdb::Outcome<docdb::Done>& listed) {
            landed();
            if (!listed.ok()) reportLost(eventName + " (in the collection index)", listed.error);
        });
    });
}

// Uses db without a check, so callers must make sure it is set, as AddEventData does.
docdb::Task<docdb::Done> FlurryEventsHandler::CheckAndAddCollection(const std::string& collectionName) {
    return db->runTransaction([collectionName](docdb::Transaction& tx) {
        const docdb::DocumentSnapshot index = tx.get(kIndexCollection, kIndexDocument);
        if (index.exists()) {
            const docdb::Map& fields = index.toMap();
            // Names are stored as values under numbered keys, so the whole map is searched by
            // value. A name already listed ends the transaction with nothing to write.
            for (const auto& [name, value] : fields)
                if (value == docdb::Value(collectionName)) return;
            // The next key is the entry count plus one: with "1" to "3" present the new name goes
            // under "4". This relies on entries never being removed, since a gap would make the
            // key hit an existing one.
            tx.set(kIndexCollection, kIndexDocument, docdb::Map{{std::to_string(fields.size() + 1), collectionName}},
                   docdb::SetMode::Merge);
        } else {
            tx.set(kIndexCollection, kIndexDocument, docdb::Map{{"1", collectionName}}, docdb::SetMode::Replace);
        }
    });
}

} // namespace game
