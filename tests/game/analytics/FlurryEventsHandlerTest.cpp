/*
 * Checks that posted game events become counters per day in a document store, and that a store
 * which is down or not ready costs the count and nothing more. The cases of AnalyticsCounters run
 * once on SQLite and once on PostgreSQL: SetUp chooses the settings, configures the document
 * database with them and fixes the poster's clock, and startPoster then creates the component.
 * Posts finish over later frames, so tests call settle before reading. Reads go through a backend
 * of their own, opened from the same settings, so they see what was really stored.
 */
#include "game/analytics/DayDocumentId.h"
#include "game/analytics/FlurryEventsHandler.h"
#include "packages/docdb/App.h"
#include "support/PostgresCluster.h"
#include "support/TempDirectory.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using game::EventParameter;
using game::FlurryEventsHandler;
using game::GameEvent;
namespace docdb = packages::docdb;

namespace {

// A moment in the device's local time zone.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so March 2025 becomes 125 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out daylight saving itself; a fixed 0 would move summer
    // times by an hour in zones that have it.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Sets the process-wide TZ variable for the length of a scope and puts the former value back.
// Local times meant for that zone must be built while the object lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set before, so that the destructor removes the variable instead of
    // setting it to an empty text, which means something else to the C library.
    std::optional<std::string> old_;
};

enum class Store { Embedded, Server };

} // namespace

// The poster against a real store: the embedded SQLite file, and a PostgreSQL server started
// for the test. The same cases run against both.
class AnalyticsCounters : public testing_support::WorldFixture, public ::testing::WithParamInterface<Store> {
protected:
    // Leaves an empty store behind in both modes: the SQLite file lies in a new temporary folder,
    // while the shared PostgreSQL server has its table dropped.
    void SetUp() override {
        WorldFixture::SetUp();
        if (GetParam() == Store::Embedded) {
            settings = docdb::Settings::embedded(dir / "analytics.sqlite");
        } else {
            std::string why;
            PostgresCluster* cluster = PostgresCluster::shared(why);
            // The skip returns from SetUp here, before the database and the clock are configured;
            // TearDown still runs and has to cope with that.
            if (!cluster) GTEST_SKIP() << "no PostgreSQL for the server store: " << why;
            settings = docdb::Settings::server(cluster->url());
            pqxx::connection c(cluster->url());
            // Without a transaction the DROP takes effect at once and needs no commit. IF EXISTS
            // covers the first test on a new server.
            pqxx::nontransaction n(c);
            n.exec("DROP TABLE IF EXISTS docdb_documents");
        }
        docdb::App::configure(settings);
        // Reads now at the time of the call, so a test can change the day by assigning to it. The
        // function holds this, so TearDown must clear it before the fixture goes away.
        FlurryEventsHandler::clock = [this] { return now; };
    }
    void TearDown() override {
        FlurryEventsHandler::clock = nullptr;
        WorldFixture::TearDown();
        // Comes after the world is torn down, so the poster is gone by the time the settings
        // return to their defaults.
        docdb::App::configure({});
    }

    // A start-up scene holding the poster, its dependency check finished.
    FlurryEventsHandler& startPoster(bool waitForCheck = true) {
        loadBuiltScene("Startup", [](engine::Scene& scene) {
            scene.createRoot("FlurryEventsHandler").addComponent<FlurryEventsHandler>().isToShowLogs = true;
        });
        // db is set once the dependency check has finished; a post made before that is dropped, so
        // most tests wait for it here.
        if (waitForCheck) waitUntil([] { return FlurryEventsHandler::Instance && FlurryEventsHandler::Instance->db; });
        return *FlurryEventsHandler::Instance;
    }
    // Runs frames until the condition holds, for at most 5000 rounds. The 1 ms sleep gives work
    // outside the frame loop real time to finish. A timeout is a fatal failure, which leaves this
    // helper but not its caller.
    void waitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    // Every post made so far has run to its end: each round lets one more step of a post's
    // chain (write, then index) through the client's queue.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            bool idle = false;
            // The callback writes to a local by reference, so the round must wait for it before
            // idle goes out of scope.
            FlurryEventsHandler::Instance->db->check().then([&](const auto&) { idle = true; });
            waitUntil([&] { return idle; });
        }
    }
    // Gives an empty optional when the document does not exist.
    std::optional<docdb::Map> stored(const std::string& collection, const std::string& id) {
        auto store = settings.makeBackend();
        return store->get(collection, id);
    }
    // Walks from event (collection) to day (document) to parameter (field) to value (key of the
    // nested map). For LevelComplete, 07-Mar-25, Level, 3 it returns the number of such posts. A
    // missing step gives a null value, which differs from a count, so comparisons fail instead of
    // crashing.
    docdb::Value counter(const std::string& event, const std::string& day, const std::string& parameter,
                         const std::string& value) {
        const auto doc = stored(event, day);
        if (!doc || !doc->count(parameter)) return nullptr;
        // get returns a pointer that is null when the field holds something other than a map.
        const auto* map = doc->at(parameter).get<docdb::Map>();
        if (!map || !map->count(value)) return nullptr;
        return map->at(value);
    }
    // One document lists the collections: its fields are "1", "2" and so on, its values the event
    // names.
    std::optional<docdb::Map> index() { return stored("All Collection Names", "Collections"); }

    TempDirectory dir;
    docdb::Settings settings;
    // Mid-afternoon, well away from midnight, so the expected document is 07-Mar-25 unless a test
    // moves the clock.
    std::time_t now = localMoment(2025, 3, 7, 15, 30, 0);
};

TEST(DayDocumentId, TwoDigitDayEnglishMonthTwoDigitYear) {
    // Pins the zone, so that building the moment and formatting it agree on the date whatever the
    // machine is set to.
    ScopedTimeZone tz("UTC0");
    struct Case {
        int y, m, d;
        const char* id;
    } cases[] = {{2025, 3, 7, "07-Mar-25"}, {2024, 12, 31, "31-Dec-24"}, {2000, 1, 1, "01-Jan-00"},
                 {2031, 9, 15, "15-Sep-31"}, {2026, 5, 2, "02-May-26"}};
    for (const Case& c : cases) EXPECT_EQ(game::dayDocumentId(localMoment(c.y, c.m, c.d, 12, 0, 0)), c.id);
}

TEST_P(AnalyticsCounters, WinsOfOneDayCountInOneNestedMap) {
    FlurryEventsHandler& poster = startPoster();
    poster.PostEvent(GameEvent::LevelComplete, 3, EventParameter::Level);
    settle();
    EXPECT_EQ(counter("LevelComplete", "07-Mar-25", "Level", "3"), docdb::Value(1));
    poster.PostEvent(GameEvent::LevelComplete, 3, EventParameter::Level);
    poster.PostEvent(GameEvent::LevelComplete, 4, EventParameter::Level);
    // No frame has run since the two calls, so both posts are still under way.
    EXPECT_EQ(poster.postsInFlight(), 2);
    settle();
    EXPECT_EQ(poster.postsInFlight(), 0);
    // Compares the whole document, so a stray field or a second map for the same parameter would
    // fail too.
    EXPECT_EQ(stored("LevelComplete", "07-Mar-25"),
              (docdb::Map{{"Level", docdb::Map{{"3", std::int64_t{2}}, {"4", std::int64_t{1}}}}}));
}

TEST_P(AnalyticsCounters, EveryOverloadFilesTheSameCounter) {
    FlurryEventsHandler& poster = startPoster();
    poster.PostEvent(GameEvent::RetryBtn, 2, EventParameter::Click);
    poster.PostEvent(GameEvent::RetryBtn, std::string("2"), EventParameter::Click);
    poster.PostEvent(GameEvent::RetryBtn, 2, std::string("Click"));
    poster.PostEvent(GameEvent::RetryBtn, std::string("2"), std::string("Click"));
    poster.PostEventMain("RetryBtn", "2", "Click");
    settle();
    // Five calls, one counter: the number 2 and the text "2" must give the same key, and the enum
    // values the same names as their texts.
    EXPECT_EQ(counter("RetryBtn", "07-Mar-25", "Click", "2"), docdb::Value(5));
}

TEST_P(AnalyticsCounters, TheIndexListsEachCollectionOnceInFirstPostOrder) {
    FlurryEventsHandler& poster = startPoster();
    poster.PostEvent(GameEvent::LevelSelect, 0, EventParameter::Select);
    settle();
    EXPECT_EQ(index(), (docdb::Map{{"1", "LevelSelect"}}));
    poster.PostEvent(GameEvent::LevelComplete, 0, EventParameter::Level);
    settle();
    poster.PostEvent(GameEvent::LevelSelect, 1, EventParameter::Select);
    poster.PostEvent(GameEvent::LevelComplete, 1, EventParameter::Level);
    settle();
    // The repeated posts add no third entry and leave the numbering as it was.
    EXPECT_EQ(index(), (docdb::Map{{"1", "LevelSelect"}, {"2", "LevelComplete"}}));
}

TEST_P(AnalyticsCounters, TwoNewEventsInOneFrameAreBothListed) {
    FlurryEventsHandler& poster = startPoster();
    poster.PostEvent(GameEvent::HomeBtn, 0, EventParameter::Click);
    poster.PostEvent(GameEvent::LevelFail, 0, EventParameter::Level);
    poster.PostEvent(GameEvent::RetryBtn, 0, EventParameter::Click);
    settle();
    const auto listed = index();
    ASSERT_TRUE(listed);
    // Three entries show that posts racing for the next number did not overwrite one another. The
    // names are compared as a set because their order is not part of the rule here.
    ASSERT_EQ(listed->size(), 3u);
    std::set<std::string> names;
    for (const auto& [field, name] : *listed) names.insert(*name.get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"HomeBtn", "LevelFail", "RetryBtn"}));
}

TEST_P(AnalyticsCounters, HostileValuesAreStoredAsText) {
    FlurryEventsHandler& poster = startPoster();
    const std::string values[] = {"it's \"quoted\"", "'; DROP TABLE docdb_documents; --", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAE",
                                  "back\\slash\nline", "$1", "{\"not\": \"a map\"}"};
    // The value becomes a map key and the parameter a field name, so quotes, SQL fragments and
    // JSON-like text pass through both places and must come back unchanged.
    for (const auto& v : values) poster.PostEvent(GameEvent::LevelSelect, v, std::string("Select ') OR 1=1 --"));
    settle();
    for (const auto& v : values) EXPECT_EQ(counter("LevelSelect", "07-Mar-25", "Select ') OR 1=1 --", v), docdb::Value(1)) << v;
}

TEST_P(AnalyticsCounters, LocalMidnightStartsANewDayDocument) {
    ScopedTimeZone tz("XYZ+5"); // five hours behind UTC: the UTC date is already the next day
    FlurryEventsHandler& poster = startPoster();
    // In this zone the moment is 04:59:59 UTC on 8 March. A date taken in UTC would put both posts
    // into 08-Mar-25 with a count of 2 and leave 07-Mar-25 empty.
    now = localMoment(2025, 3, 7, 23, 59, 59);
    poster.PostEvent(GameEvent::LevelComplete, 1, EventParameter::Level);
    settle();
    now = localMoment(2025, 3, 8, 0, 0, 1);
    poster.PostEvent(GameEvent::LevelComplete, 1, EventParameter::Level);
    settle();
    EXPECT_EQ(counter("LevelComplete", "07-Mar-25", "Level", "1"), docdb::Value(1));
    EXPECT_EQ(counter("LevelComplete", "08-Mar-25", "Level", "1"), docdb::Value(1));
}

TEST_P(AnalyticsCounters, APostBeforeTheDependencyCheckIsLoggedAndLost) {
    FlurryEventsHandler& poster = startPoster(false);
    // The case means something only while the check is still open, so stop if db is already there.
    ASSERT_FALSE(poster.db);
    poster.PostEvent(GameEvent::LevelComplete, 3, EventParameter::Level);
    EXPECT_EQ(capture->count("LevelComplete not counted"), 1);
    EXPECT_EQ(poster.postsInFlight(), 0);
    waitUntil([&] { return bool(poster.db); });
    EXPECT_TRUE(logged(FlurryEventsHandler::kReadyLine));
    settle();
    // Nothing turns up even after the store is ready: an early post is dropped, not held back for
    // later.
    EXPECT_FALSE(stored("LevelComplete", "07-Mar-25"));
    EXPECT_FALSE(index());
}

TEST_P(AnalyticsCounters, EachPostLogsItsFourColouredLines) {
    FlurryEventsHandler& poster = startPoster();
    // Starting the poster writes log lines too, so the four expected ones are counted from here.
    const std::size_t from = capture->messages().size();
    poster.PostEvent(GameEvent::LevelComplete, 3, EventParameter::Level);
    // A reference to the live list, so the size check after the second post sees new messages too.
    const auto& m = capture->messages();
    ASSERT_EQ(m.size(), from + 4);
    EXPECT_EQ(m[from].text, "<color=green>< ---------------------------></color>");
    EXPECT_EQ(m[from + 1].text, "Event:  <color=purple>LevelComplete</color>");
    EXPECT_EQ(m[from + 2].text, "Level: <color=yellow>3</color>");
    EXPECT_EQ(m[from + 3].text, "<color=red>< ---------------------------></color>");
    poster.isToShowLogs = false;
    poster.PostEvent(GameEvent::LevelComplete, 3, EventParameter::Level);
    EXPECT_EQ(m.size(), from + 4);
    // Lets both posts finish before the fixture takes the world and the store apart.
    settle();
}

TEST_P(AnalyticsCounters, TheStoreDownIsLoggedAndTheGameGoesOn) {
    if (GetParam() == Store::Embedded) {
        // A plain file where a folder is needed keeps SQLite from creating its database below it.
        std::ofstream(dir / "blocker") << "a file where the data folder should be";
        settings = docdb::Settings::embedded(dir / "blocker" / "analytics.sqlite");
    } else {
        std::string why;
        // The cluster pointer is good here, since SetUp skips the test when there is none.
        settings = docdb::Settings::server(PostgresCluster::shared(why)->downUrl());
    }
    // Replaces the settings from SetUp and must come before startPoster, so the poster is built
    // against the store that is down.
    docdb::App::configure(settings);
    FlurryEventsHandler& poster = startPoster();
    poster.PostEvent(GameEvent::LevelFail, 2, EventParameter::Level);
    waitUntil([&] { return capture->contains("LevelFail not counted"); });
    frames(5); // the frames go on
    EXPECT_EQ(capture->count("LevelFail not counted"), 1);
    // A failed write must end the post as a successful one does, or the number in flight would
    // stay up for good.
    EXPECT_EQ(poster.postsInFlight(), 0);
}

// The poster is kept across scene loads, and a second copy removes itself.
TEST_P(AnalyticsCounters, OnePosterSurvivesSceneLoads) {
    FlurryEventsHandler& first = startPoster();
    loadBuiltScene("Next", [](engine::Scene& scene) {
        scene.createRoot("FlurryEventsHandler").addComponent<FlurryEventsHandler>();
    });
    frames(2);
    EXPECT_EQ(FlurryEventsHandler::Instance.get(), &first);
    EXPECT_EQ(world->findObjectsOfType<FlurryEventsHandler>().size(), 1u);
    EXPECT_EQ(game::AnalyticsPoster::instance(), &first);
    // The kept poster must still reach its store after the scene change, not merely exist.
    first.PostEvent(GameEvent::HomeBtn, 1, EventParameter::Click);
    settle();
    EXPECT_EQ(counter("HomeBtn", "07-Mar-25", "Click", "1"), docdb::Value(1));
}

INSTANTIATE_TEST_SUITE_P(Stores, AnalyticsCounters, ::testing::Values(Store::Embedded, Store::Server),
                         [](const auto& info) { return info.param == Store::Embedded ? "embedded" : "server"; });
