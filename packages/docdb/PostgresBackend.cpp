#include "packages/docdb/PostgresBackend.h"

#include "packages/docdb/Json.h"

#include <pqxx/pqxx>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace packages::docdb {

namespace {

// The store's schema; made once per database under an advisory lock so that devices starting
// together do not race on it.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS docdb_documents (
    collection text NOT NULL,
    id text NOT NULL,
    body jsonb NOT NULL,
    PRIMARY KEY (collection, id));

CREATE OR REPLACE FUNCTION docdb_merge(old jsonb, patch jsonb) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE k text; v jsonb; result jsonb;
BEGIN
    result := CASE WHEN jsonb_typeof(old) = 'object' THEN old ELSE '{}'::jsonb END;
    FOR k, v IN SELECT * FROM jsonb_each(patch) LOOP
        IF jsonb_typeof(v) = 'object' THEN
            result := result || jsonb_build_object(k, docdb_merge(result -> k, v));
        ELSE
            result := result || jsonb_build_object(k, v);
        END IF;
    END LOOP;
    RETURN result;
END $f$;

CREATE OR REPLACE FUNCTION docdb_apply(doc jsonb, patch jsonb, increments jsonb) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE result jsonb; inc jsonb; path text[]; stored jsonb;
BEGIN
    result := docdb_merge(doc, patch);
    FOR inc IN SELECT * FROM jsonb_array_elements(increments) LOOP
        path := ARRAY(SELECT jsonb_array_elements_text(inc -> 0));
        stored := result #> path;
        result := jsonb_set(result, path,
            CASE WHEN jsonb_typeof(stored) = 'number'
                 THEN to_jsonb((stored #>> '{}')::numeric + (inc ->> 1)::numeric)
                 ELSE inc -> 1 END, true);
    END LOOP;
    RETURN result;
END $f$;
)SQL";

constexpr long long kSchemaLock = 0x52494447444f4342LL; // any fixed number of our own

// libpq's own connect timeout, so a server that does not answer fails a call in seconds.
std::string withTimeout(std::string url) {
    if (url.find("connect_timeout") != std::string::npos) return url;
    url += url.find('?') == std::string::npos ? "?" : "&";
    return url + "connect_timeout=5";
}

void split(const Map& data, std::vector<std::string>& path, Map& patch, std::string& increments) {
    for (const auto& [name, value] : data) {
        if (const auto* inc = value.get<Increment>()) {
            std::string entry = "[[";
            for (const auto& p : path) entry += json::quote(p) + ",";
            entry += json::quote(name) + "]," + std::to_string(inc->by) + "]";
            increments += (increments.size() > 1 ? "," : "") + entry;
        } else if (const auto* nested = value.get<Map>()) {
            Map sub; // kept even when empty: the increments below need their map to exist
            path.push_back(name);
            split(*nested, path, sub, increments);
            path.pop_back();
            patch[name] = std::move(sub);
        } else {
            patch[name] = value;
        }
    }
}

// The statements every post uses, prepared once per connection (named for pqxx).
constexpr const char* kGet = "docdb_get";
constexpr const char* kMerge = "docdb_merge";
constexpr const char* kReplace = "docdb_replace";
constexpr const char* kRaise = "docdb_raise";

void prepareStatements(pqxx::connection& c) {
    c.prepare(kGet, "SELECT body::text FROM docdb_documents WHERE collection = $1 AND id = $2");
    c.prepare(kMerge, "INSERT INTO docdb_documents (collection, id, body)"
                      " VALUES ($1, $2, docdb_apply('{}'::jsonb, $3::jsonb, $4::jsonb))"
                      " ON CONFLICT (collection, id)"
                      " DO UPDATE SET body = docdb_apply(docdb_documents.body, $3::jsonb, $4::jsonb)");
    c.prepare(kReplace, "INSERT INTO docdb_documents (collection, id, body)"
                        " VALUES ($1, $2, docdb_apply('{}'::jsonb, $3::jsonb, $4::jsonb))"
                        " ON CONFLICT (collection, id) DO UPDATE SET body = EXCLUDED.body");
    // The merge of one counter in one map ({$3: {$4: increment by $5}}), written out in plain
    // expressions: the same document as docdb_apply makes, without its calls into PL/pgSQL,
    // which cost more than the rest of the statement.
    c.prepare(kRaise, "INSERT INTO docdb_documents (collection, id, body)"
                      " VALUES ($1, $2, jsonb_build_object($3::text, jsonb_build_object($4::text, $5::numeric)))"
                      " ON CONFLICT (collection, id) DO UPDATE SET body ="
                      " (CASE WHEN jsonb_typeof(docdb_documents.body) = 'object'"
                      "  THEN docdb_documents.body ELSE '{}'::jsonb END)"
                      " || jsonb_build_object($3::text,"
                      "  (CASE WHEN jsonb_typeof(docdb_documents.body -> $3::text) = 'object'"
                      "   THEN docdb_documents.body -> $3::text ELSE '{}'::jsonb END)"
                      "  || jsonb_build_object($4::text,"
                      "   CASE WHEN jsonb_typeof(docdb_documents.body -> $3::text -> $4::text) = 'number'"
                      "   THEN to_jsonb((docdb_documents.body -> $3::text ->> $4::text)::numeric + $5::numeric)"
                      "   ELSE to_jsonb($5::numeric) END))");
}

// One counter in one map, raised by `by`.
struct Counter {
    std::string map, entry;
    std::int64_t by;
};

// The counter when `data` is exactly one counter in one map; nothing for any other data.
std::optional<Counter> oneCounter(const Map& data) {
    if (data.size() != 1) return std::nullopt;
    const Map* map = data.begin()->second.get<Map>();
    if (!map || map->size() != 1) return std::nullopt;
    const Increment* inc = map->begin()->second.get<Increment>();
    if (!inc) return std::nullopt;
    return Counter{data.begin()->first, map->begin()->first, inc->by};
}

} // namespace

struct PostgresBackend::Impl {
    std::string url;
    std::unique_ptr<pqxx::connection> connection;
    pqxx::transaction_base* open = nullptr; // the transaction() in progress, only during it

    pqxx::connection& connect() {
        if (!connection || !connection->is_open()) {
            try {
                connection = std::make_unique<pqxx::connection>(withTimeout(url));
                prepareStatements(*connection);
            } catch (const std::exception& e) {
                connection.reset();
                // libpq's message names the host or socket, never the password.
                throw std::runtime_error(std::string("PostgreSQL document store: cannot connect: ") + e.what());
            }
        }
        return *connection;
    }

    // `fn`, one statement, inside the open transaction, or else on its own: a single statement
    // is atomic and durable by itself, and spares the round trips of a BEGIN and a COMMIT.
    template <class Fn>
    auto within(Fn&& fn) {
        if (open) return fn(*open);
        pqxx::nontransaction n(connect());
        return fn(n);
    }
};

PostgresBackend::PostgresBackend(std::string url) : impl_(std::make_unique<Impl>()) { impl_->url = std::move(url); }
PostgresBackend::~PostgresBackend() = default;

std::pair<std::string, std::string> PostgresBackend::splitIncrements(const Map& data) {
    std::vector<std::string> path;
    Map patch;
    std::string increments = "[";
    split(data, path, patch, increments);
    return {json::encode(patch), increments + "]"};
}

void PostgresBackend::check() {
    // Two statements under one lock: a transaction of its own even outside transaction().
    auto made = [](pqxx::transaction_base& w) {
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        w.exec(kSchema);
    };
    if (impl_->open) return made(*impl_->open);
    pqxx::work w(impl_->connect());
    made(w);
    w.commit();
}

std::optional<Map> PostgresBackend::get(const std::string& collection, const std::string& id) {
    const std::optional<std::string> body = impl_->within([&](pqxx::transaction_base& w) -> std::optional<std::string> {
        const pqxx::result r = w.exec_prepared(kGet, collection, id);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::string>();
    });
    if (!body) return std::nullopt;
    return json::decodeObject(*body);
}

void PostgresBackend::set(const std::string& collection, const std::string& id, const Map& data, bool merge) {
    if (const auto counter = merge ? oneCounter(data) : std::nullopt) {
        impl_->within([&](pqxx::transaction_base& w) {
            w.exec_prepared(kRaise, collection, id, counter->map, counter->entry, std::to_string(counter->by));
            return 0;
        });
        return;
    }
    // Named copies, not a structured binding: clang 14 (the fuzz and sanitizer builds) cannot capture one.
    const auto split = splitIncrements(data);
    const auto& patch = split.first;
    const auto& increments = split.second;
    impl_->within([&](pqxx::transaction_base& w) {
        w.exec_prepared(merge ? kMerge : kReplace, collection, id, patch, increments);
        return 0;
    });
}

std::vector<std::pair<std::string, Map>> PostgresBackend::list(const std::string& collection) {
    const pqxx::result r = impl_->within([&](pqxx::transaction_base& w) {
        return w.exec_params("SELECT id, body::text FROM docdb_documents WHERE collection = $1 ORDER BY id", collection);
    });
    std::vector<std::pair<std::string, Map>> out;
    for (const auto& row : r) out.emplace_back(row[0].as<std::string>(), json::decodeObject(row[1].as<std::string>()));
    return out;
}

std::vector<std::string> PostgresBackend::collections() {
    const pqxx::result r = impl_->within([](pqxx::transaction_base& w) {
        return w.exec("SELECT DISTINCT collection FROM docdb_documents ORDER BY collection");
    });
    std::vector<std::string> out;
    for (const auto& row : r) out.push_back(row[0].as<std::string>());
    return out;
}

void PostgresBackend::transaction(const std::function<void()>& body) {
    if (impl_->open) {
        body();
        return;
    }
    // Serializable: a read and the write that depends on it are one change, or the server
    // refuses the commit and the whole body runs again on what is stored now.
    for (int attempt = 1;; ++attempt) {
        try {
            pqxx::transaction<pqxx::serializable> w(impl_->connect());
            impl_->open = &w;
            try {
                body();
            } catch (...) {
                impl_->open = nullptr;
                throw;
            }
            impl_->open = nullptr;
            w.commit();
            return;
        } catch (const pqxx::transaction_rollback&) {
            if (attempt >= 50) throw std::runtime_error("PostgreSQL document store: a transaction kept conflicting");
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
        } catch (const pqxx::unique_violation&) {
            if (attempt >= 50) throw std::runtime_error("PostgreSQL document store: a transaction kept conflicting");
        }
    }
}

} // namespace packages::docdb
