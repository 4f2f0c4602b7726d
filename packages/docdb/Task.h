#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace packages::docdb {

// Hands a continuation to the thread that must run it (the game's main thread).
using Poster = std::function<void(std::function<void()>)>;

struct Done {};

// What a call came to: a value, or the error that ended it.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::string error;
    bool ok() const { return value.has_value(); }
};

// A call running on the client's worker thread. Its continuation is posted back through the
// poster given to the client, so it runs on the main thread, never on the worker.
template <class T>
class Task {
public:
    struct State {
        std::mutex mutex;
        std::optional<Outcome<T>> outcome;
        std::function<void(const Outcome<T>&)> continuation;
        Poster post;
    };

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Runs `fn` with the outcome on the poster's thread once the call has finished.
    void then(std::function<void(const Outcome<T>&)> fn) const {
        std::unique_lock lock(state_->mutex);
        if (state_->outcome) {
            Outcome<T> outcome = *state_->outcome;
            lock.unlock();
            state_->post([fn = std::move(fn), outcome = std::move(outcome)] { fn(outcome); });
            return;
        }
        state_->continuation = std::move(fn);
    }

    // The worker's side: the call has finished.
    static void finish(const std::shared_ptr<State>& state, Outcome<T> outcome) {
        std::unique_lock lock(state->mutex);
        if (!state->continuation) {
            state->outcome = std::move(outcome);
            return;
        }
        auto fn = std::move(state->continuation);
        state->continuation = nullptr;
        lock.unlock();
        state->post([fn = std::move(fn), outcome = std::move(outcome)] { fn(outcome); });
    }

private:
    std::shared_ptr<State> state_;
};

} // namespace packages::docdb
