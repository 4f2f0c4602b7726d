#include "packages/docdb/Database.h"

#include <chrono>
#include <stdexcept>

namespace packages::docdb {

Task<Done> DocumentReference::set(Map data, SetMode mode) const { return db->set(*this, std::move(data), mode); }
Task<DocumentSnapshot> DocumentReference::get() const { return db->get(*this); }

std::shared_ptr<Database> Database::create(BackendFactory makeBackend, Poster post) {
    return std::shared_ptr<Database>(new Database(std::move(makeBackend), std::move(post)));
}

Database::Database(BackendFactory makeBackend, Poster post)
    : makeBackend_(std::move(makeBackend)), post_(std::move(post)) {
    worker_ = std::thread([this] { work(); });
}

Database::~Database() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

namespace {

// A call's continuation usually starts the next call within microseconds (a post's write is
// followed by its index update): the worker watches the queue this long before it sleeps,
// sparing the sleep and the wake-up each such hand-off would cost.
constexpr auto kWatchAfterWork = std::chrono::microseconds(50);

// One turn of a busy wait: tells the core we are waiting without giving it up (giving it up on
// a busy machine can cost a whole time slice).
void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

void Database::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        queued_.store(jobs_.size(), std::memory_order_release);
    }
    wake_.notify_one();
}

void Database::work() {
    bool worked = false;
    for (;;) {
        if (worked) {
            const auto until = std::chrono::steady_clock::now() + kWatchAfterWork;
            while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until)
                relax();
        }
        Job job;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            queued_.store(jobs_.size(), std::memory_order_release);
            stopping = stopping_;
        }
        worked = true;
        // Shutting down after the store refused us: the rest fails at once instead of each
        // waiting out a connection attempt.
        const bool refuse = stopping && !lastFailure_.empty();
        job(refuse, refuse ? "document store unavailable at shutdown: " + lastFailure_ : std::string{});
    }
}

Backend& Database::backend() {
    if (!backend_) {
        if (!makeBackend_) throw std::runtime_error("document store: no store is configured");
        auto made = makeBackend_();
        made->check();
        backend_ = std::move(made);
    }
    return *backend_;
}

void Database::noteFailure(const std::string& what) {
    lastFailure_ = what;
    // A connection that failed is made afresh by the next call.
    backend_.reset();
}

Task<Done> Database::set(const DocumentReference& doc, Map data, SetMode mode) {
    return run<Done>([collection = doc.collection, id = doc.id, data = std::move(data), mode](Backend& b) {
        b.set(collection, id, data, mode == SetMode::Merge);
        return Done{};
    });
}

Task<DocumentSnapshot> Database::get(const DocumentReference& doc) {
    return run<DocumentSnapshot>([collection = doc.collection, id = doc.id](Backend& b) {
        return DocumentSnapshot(b.get(collection, id));
    });
}

Task<Done> Database::runTransaction(std::function<void(Transaction&)> body) {
    return run<Done>([body = std::move(body)](Backend& b) {
        // Most bodies only read (an index that already lists its name): one plain read, no lock.
        try {
            Transaction look(b, Transaction::Mode::Look);
            body(look);
            return Done{};
        } catch (const Transaction::NeedsLock&) {
        }
        b.transaction([&] {
            Transaction tx(b);
            body(tx);
        });
        return Done{};
    });
}

Task<Done> Database::check() {
    return run<Done>([](Backend&) { return Done{}; }); // backend() connects and checks
}

} // namespace packages::docdb
