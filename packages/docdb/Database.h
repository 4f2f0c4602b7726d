#pragma once

#include "packages/docdb/Backend.h"
#include "packages/docdb/Task.h"
#include "packages/docdb/Value.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace packages::docdb {

class Database;

enum class SetMode { Replace, Merge };

// A document as read: whether it exists, and its fields.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    explicit DocumentSnapshot(std::optional<Map> data) : exists_(data.has_value()), data_(std::move(data).value_or(Map{})) {}
    bool exists() const { return exists_; }
    const Map& toMap() const { return data_; }

private:
    bool exists_ = false;
    Map data_;
};

// A document by collection and id (it need not exist).
struct DocumentReference {
    std::shared_ptr<Database> db;
    std::string collection;
    std::string id;

    Task<Done> set(Map data, SetMode mode = SetMode::Replace) const;
    Task<DocumentSnapshot> get() const;
};

struct CollectionReference {
    std::shared_ptr<Database> db;
    std::string name;
    DocumentReference document(std::string id) const { return {db, name, std::move(id)}; }
};

// The reads and writes of one atomic change; used inside runTransaction's body only, on the
// worker thread. Documents are named by collection and id (a body holds no client).
//
// A body first runs as a look: its one read is a plain read of what is stored, with no lock
// taken (a single read is one consistent view, and so as good as serializable). A body that
// then wants to write, or to read a second document, is stopped and runs again from the start
// inside the store's transaction, where its reads and writes are one change.
class Transaction {
public:
    enum class Mode { Look, Locked };
    // Thrown through the body when a look needs the transaction; a body lets it pass.
    struct NeedsLock {};

    explicit Transaction(Backend& backend, Mode mode = Mode::Locked) : backend_(backend), mode_(mode) {}
    DocumentSnapshot get(const std::string& collection, const std::string& id) {
        if (mode_ == Mode::Look && reads_++ > 0) throw NeedsLock{};
        return DocumentSnapshot(backend_.get(collection, id));
    }
    void set(const std::string& collection, const std::string& id, const Map& data, SetMode mode = SetMode::Replace) {
        if (mode_ == Mode::Look) throw NeedsLock{};
        backend_.set(collection, id, data, mode == SetMode::Merge);
    }

private:
    Backend& backend_;
    Mode mode_;
    int reads_ = 0;
};

// The client: every call is queued to one worker thread that owns the store's connection, and
// its outcome comes back through the poster. The caller never waits. Destroying the client
// finishes the calls already queued (quickly failing them when the store has just refused a
// connection) and stops the worker.
class Database : public std::enable_shared_from_this<Database> {
public:
    using BackendFactory = std::function<std::unique_ptr<Backend>()>;

    static std::shared_ptr<Database> create(BackendFactory makeBackend, Poster post);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    CollectionReference collection(std::string name) { return {shared_from_this(), std::move(name)}; }

    Task<Done> set(const DocumentReference& doc, Map data, SetMode mode);
    Task<DocumentSnapshot> get(const DocumentReference& doc);
    // `body` runs on the worker thread, first as a look and, when it writes, again in the
    // store's transaction (which may run it again when the store asks for a retry).
    Task<Done> runTransaction(std::function<void(Transaction&)> body);
    // Connects (or opens the file) and prepares the tables.
    Task<Done> check();

    // Any work on the worker: `job` runs there with the store, its result comes back posted.
    template <class T>
    Task<T> run(std::function<T(Backend&)> job) {
        auto state = std::make_shared<typename Task<T>::State>();
        state->post = post_;
        enqueue([this, state, job = std::move(job)](bool refuse, const std::string& refusal) {
            Outcome<T> outcome;
            if (refuse) {
                outcome.error = refusal;
            } else {
                try {
                    outcome.value = job(backend());
                    lastFailure_.clear();
                } catch (const std::exception& e) {
                    outcome.error = e.what();
                    noteFailure(e.what());
                }
            }
            Task<T>::finish(state, std::move(outcome));
        });
        return Task<T>(state);
    }

private:
    Database(BackendFactory makeBackend, Poster post);
    using Job = std::function<void(bool refuse, const std::string& refusal)>;
    void enqueue(Job job);
    void work();
    Backend& backend();
    void noteFailure(const std::string& what);

    BackendFactory makeBackend_;
    Poster post_;
    std::unique_ptr<Backend> backend_; // the worker's alone
    std::string lastFailure_;          // the worker's alone

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<std::size_t> queued_ = 0; // jobs_.size(), read without the lock while watching
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace packages::docdb
