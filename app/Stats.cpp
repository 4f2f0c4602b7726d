/*
 * Turns the counter documents of the configured store into a text table, and day names into
 * numbers that sort by date. printStats settles --since before it touches the store, takes the
 * order of events from the index collection, builds a row per document, then prints dated rows by
 * day and undated ones last. Rows are held back until all reading is done, so a store that throws
 * halfway leaves no partial table on `out`.
 */
#include "app/Stats.h"

#include "engine/prefs/DataDirectory.h"
#include "packages/docdb/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <vector>

namespace app {

namespace docdb = packages::docdb;

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// True only when the whole text is one integer that fits: the end pointer check turns down "12a",
// and an overflow comes back as an error. from_chars needs no terminator, so slices of a longer
// string can be passed.
bool number(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

bool validDay(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before kDays[month - 1] is read, so month 0 or 13 never indexes outside
    // the table.
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1] && year >= 0;
}

// Values in number order where both are numbers ("9" before "10"), else in text order.
bool valueBefore(const std::string& a, const std::string& b) {
    int x, y;
    const bool na = number(a, x), nb = number(b, y);
    if (na && nb) return x < y;
    // A number goes before any text, which keeps the order consistent for std::sort: "9", "10",
    // "easy". x and y are compared only when both were parsed.
    if (na != nb) return na;
    return a < b;
}

// One row of the table: the sum of its counts, and a "parameter value: count" text for each of
// them.
struct Line {
    std::int64_t total = 0;
    std::vector<std::string> parts;
};

} // namespace

std::optional<int> parseCounterDay(const std::string& text) {
    int year, month, day;
    if (text == "today") {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, so 7 March 2025 arrives as 125, 2, 7 and
        // gives 20250307.
        return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    }
    // The length test comes first, so the indexing and the fixed slices stay inside the text.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && number(std::string_view(text).substr(0, 4), year) &&
        number(std::string_view(text).substr(5, 2), month) && number(std::string_view(text).substr(8, 2), day) &&
        validDay(year, month, day))
        return year * 10000 + month * 100 + day;
    if (text.size() == 9 && text[2] == '-' && text[6] == '-' && number(std::string_view(text).substr(0, 2), day) &&
        number(std::string_view(text).substr(7, 2), year)) {
        const std::string_view name = std::string_view(text).substr(3, 3);
        // Month names must match exactly, capitals included. "07-Mar-25" matches at m = 2 and
        // gives 20250307, the same number as "2025-03-07".
        for (int m = 0; m < 12; ++m)
            if (name == kMonths[m] && validDay(2000 + year, m + 1, day)) return (2000 + year) * 10000 + (m + 1) * 100 + day;
    }
    return std::nullopt;
}

int printStats(const Options& options, std::FILE* out, std::FILE* err) {
    std::optional<int> since;
    if (!options.since.empty()) {
        since = parseCounterDay(options.since);
        if (!since) {
            std::fprintf(err, "ridgeline: --since: expected a day as YYYY-MM-DD, dd-MMM-yy or today, found \"%s\"\n",
                         options.since.c_str());
            return 2;
        }
    }
    const auto dataDir = options.dataDir.empty() ? engine::defaultDataDirectory() : options.dataDir;
    const docdb::Settings settings = docdb::Settings::resolve(dataDir);
    // Day, then event in the order the index first listed it.
    std::map<int, std::vector<std::pair<std::string, Line>>> days;
    std::vector<std::pair<std::string, Line>> undated;
    try {
        // An embedded store whose file does not exist yet counts as empty, not as an error, hence
        // exit code 0.
        if (settings.kind == docdb::Settings::Kind::Embedded && !std::filesystem::exists(settings.file)) {
            std::fprintf(out, "no counters yet (%s)\n", settings.description().c_str());
            return 0;
        }
        const auto store = settings.makeBackend();
        store->check();
        const auto index = store->get("All Collection Names", "Collections");
        std::vector<std::pair<int, std::string>> events;
        if (index)
            for (const auto& [field, name] : *index) {
                int n;
                // Field names are the events' positions, kept as numbers because in text order
                // "10" would come before "2". Entries with another kind of name or value are
                // passed over.
                if (const auto* text = name.get<std::string>(); text && number(field, n)) events.emplace_back(n, *text);
            }
        std::sort(events.begin(), events.end());
        // Collections the index never got to list (the game quit between a count and its listing).
        int next = events.empty() ? 1 : events.back().first + 1;
        for (const std::string& name : store->collections()) {
            if (name == "All Collection Names") continue;
            if (std::none_of(events.begin(), events.end(), [&](const auto& e) { return e.second == name; }))
                events.emplace_back(next++, name);
        }
        for (const auto& [order, event] : events) {
            for (const auto& [id, document] : store->list(event)) {
                Line line;
                for (const auto& [parameter, counters] : document) {
                    const auto* map = counters.get<docdb::Map>();
                    // A field that is not a map holds no counters and adds nothing, but its
                    // document still gets a row.
                    if (!map) continue;
                    std::vector<std::string> values;
                    for (const auto& [value, count] : *map) values.push_back(value);
                    std::sort(values.begin(), values.end(), valueBefore);
                    for (const auto& value : values) {
                        const auto* n = map->at(value).get<std::int64_t>();
                        if (!n) continue;
                        line.total += *n;
                        line.parts.push_back(parameter + " " + value + ": " + std::to_string(*n));
                    }
                }
                const auto day = parseCounterDay(id);
                // The id is the day's name. One that does not parse cannot be compared with
                // `since`, so its row is kept apart and printed only when no `since` is given.
                if (!day) undated.emplace_back(id + " " + event, std::move(line));
                else if (!since || *day >= *since) days[*day].emplace_back(id + " " + event, std::move(line));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "ridgeline: --stats: %s\n", e.what());
        return 2;
    }
    std::fprintf(out, "day event count (parameter value: count, ...) from the %s\n", settings.description().c_str());
    auto print = [&](const std::pair<std::string, Line>& row) {
        std::string parts;
        for (const auto& p : row.second.parts) parts += (parts.empty() ? "" : ", ") + p;
        std::fprintf(out, "%s %lld (%s)\n", row.first.c_str(), static_cast<long long>(row.second.total), parts.c_str());
    };
    for (const auto& [day, rows] : days)
        for (const auto& row : rows) print(row);
    if (!since)
        for (const auto& row : undated) print(row);
    // With `since` the undated rows were not printed, so an empty `days` alone means nothing was
    // shown; without it both must be empty.
    if (days.empty() && (since || undated.empty())) std::fprintf(out, "no counters%s\n", since ? " since that day" : "");
    return 0;
}

} // namespace app
