#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

/// Does work on threads of its own, ahead of a walk that takes what was made one piece after another, each by the name
/// it was asked under. The pieces asked for last are made first, as a walk asks for those below the folder that it has
/// just entered and takes them before the rest. Only a few made pieces wait to be taken at a time, so that a wide
/// tree's do not all wait in memory.
///
/// A job may run on any thread, and so touches nothing that the walk changes meanwhile.
template <class Made>
class WorkAhead {
public:
    using Job = std::function<Made()>;
    struct Asked {
        std::string name;
        Job job;
    };

    WorkAhead() : state_(std::make_unique<State>()) {}
    /// Stops working, and lets go of what was made and not taken.
    ~WorkAhead() {
        {
            const std::lock_guard lock(state_->mutex);
            state_->stopping = true;
        }
        state_->room.notify_all();
        for (std::thread& thread : state_->threads) thread.join();
    }
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    /// To be made in this order, before all that were asked for earlier and not yet begun.
    void Ask(std::vector<Asked> asked) {
        if (asked.empty()) return;
        static const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
        State& state = *state_;
        const std::lock_guard lock(state.mutex);
        state.asked.insert(state.asked.begin(), std::make_move_iterator(asked.begin()),
                           std::make_move_iterator(asked.end()));
        // A thread for a piece or two would not pay for itself.
        const std::size_t wanted = std::min({State::MostThreads, cores, (state.asked.size() + 1) / 2});
        try {
            while (state.threads.size() < wanted) state.threads.emplace_back([&state] { state.MakeAsked(); });
        } catch (const std::system_error&) {
            // The threads there make the rest, and the walk makes what they have not reached.
        }
        state.room.notify_all();
    }

    /// What the job made, waited for if it is under way; a failure that it threw is thrown here. Nothing when it was
    /// not asked for, or not yet begun, and then it never will be: the caller makes it itself.
    std::optional<Made> Take(const std::string& name) {
        State& state = *state_;
        std::unique_lock lock(state.mutex);
        if (!state.made.contains(name)) {
            const auto queued = std::ranges::find(state.asked, name, &Asked::name);
            if (queued != state.asked.end()) state.asked.erase(queued);
            return std::nullopt;
        }
        state.done.wait(lock, [&] { return state.made.at(name).done; });
        const auto taken = state.made.find(name);
        Piece piece = std::move(taken->second);
        state.made.erase(taken);
        // Threads that a full window stopped are woken when half of it has been taken, not at every piece taken.
        const bool wake = state.made.size() == State::MostWaiting / 2;
        lock.unlock();
        if (wake) state.room.notify_all();
        if (piece.failure) std::rethrow_exception(piece.failure);
        return std::move(piece.made);
    }

private:
    struct Piece {
        bool done = false;
        std::optional<Made> made;
        /// Such as running out of memory, which reaches the walk as it would without threads.
        std::exception_ptr failure;
    };

    struct State {
        // Beyond a few, more threads only queue in the file system.
        static constexpr std::size_t MostThreads = 8;
        /// Enough to keep the threads busy while the walk takes their pieces.
        static constexpr std::size_t MostWaiting = 64;

        std::mutex mutex;
        std::condition_variable room;                 ///< For the threads: there is a piece to make, and room for it.
        std::condition_variable done;                 ///< For the walk: a piece is made.
        std::deque<Asked> asked;                      ///< Not yet begun, the soonest needed first.
        std::unordered_map<std::string, Piece> made;  ///< Under way or made, and not yet taken.
        bool stopping = false;
        std::vector<std::thread> threads;

        void MakeAsked() {
            std::unique_lock lock(mutex);
            for (;;) {
                room.wait(lock, [this] { return stopping || (!asked.empty() && made.size() < MostWaiting); });
                if (stopping) return;
                Asked next = std::move(asked.front());
                asked.pop_front();
                if (!made.try_emplace(next.name).second) continue;  // Asked for twice.
                lock.unlock();
                Piece piece{.done = true};
                try {
                    piece.made = next.job();
                } catch (...) {
                    piece.failure = std::current_exception();
                }
                lock.lock();
                made.at(next.name) = std::move(piece);
                done.notify_all();
            }
        }
    };

    std::unique_ptr<State> state_;
};

}  // namespace orvane
