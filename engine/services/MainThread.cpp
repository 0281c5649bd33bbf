/*
 * Carries steps from worker threads to the main thread through one locked queue. An engine hook
 * joins the workers and then drains the queue.
 */
#include "engine/services/MainThread.hpp"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {
namespace {

constexpr const char* kHookKey = "engine.MainThread";

struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::vector<std::thread> workers;  // main thread only
    std::thread::id mainId;
    bool mainKnown = false;

    // Destroying a thread that is still joinable ends the program, so the workers are joined while
    // the mutex and queue still exist.
    ~State() { JoinWorkers(); }

    void JoinWorkers() {
        std::vector<std::thread> done;
        done.swap(workers);
        for (auto& w : done)
            if (w.joinable()) w.join();
    }

    void Drain() {
        std::vector<std::function<void()>> steps;
        {
            // The lock covers only the swap: a step may call Post without deadlock, and what it
            // posts waits for the next drain.
            std::lock_guard lock(mutex);
            steps.swap(queue);
        }
        for (auto& s : steps) s();
    }
};

State& Shared() {
    static State s;
    return s;
}

}  // namespace

void MainThread::Post(std::function<void()> step) {
    if (!step) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(step));
}

void MainThread::Attach() {
    State& s = Shared();
    if (!s.mainKnown) {
        s.mainId = std::this_thread::get_id();
        s.mainKnown = true;
    }
    if (!Engine::Exists()) return;
    Engine& e = Engine::Current();
    if (e.HasHook(kHookKey)) return;
    // Old workers are joined before the queue is cleared, or one could still post into the new
    // engine's queue.
    s.JoinWorkers();
    {
        std::lock_guard lock(s.mutex);
        s.queue.clear();
    }
    e.AddHook(kHookKey, FramePhase::Input, [] {
        State& st = Shared();
        st.JoinWorkers();  // first, so that what they posted runs now and not whenever they got to it
        st.Drain();
    });
}

void MainThread::RunOnWorker(std::function<void()> work) {
    // Attaching first keeps the new worker out of the join and clear done for a new engine.
    Attach();
    Shared().workers.emplace_back(std::move(work));
}

void MainThread::Flush() {
    State& s = Shared();
    s.JoinWorkers();
    s.Drain();
}

size_t MainThread::Pending() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

bool MainThread::IsMainThread() {
    const State& s = Shared();
    // Before the first Attach, every thread counts as the main one.
    return !s.mainKnown || s.mainId == std::this_thread::get_id();
}

}  // namespace engine
