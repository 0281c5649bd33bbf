/*
 * Passes control between nested coroutines and owns their frames. Awaiting a child jumps straight
 * into it, its final suspend jumps back to the parent, and timed waits hand the suspended handle
 * to the engine.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // The child joins the parent's task, so both belong to the same running routine.
    h_.promise().task = parent.promise().task;
    h_.promise().parent = parent;
    return h_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (h.promise().parent) return h.promise().parent;
    return std::noop_coroutine();
}

// The exception ends here: the routine goes on to its final suspend, and an awaiting parent
// resumes as if the child had finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an exception");
    }
}

namespace detail {
void Suspend(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> until) {
    Engine::Current().SuspendCurrent(h, kind, amount, std::move(until));
}
}  // namespace detail

}  // namespace engine
