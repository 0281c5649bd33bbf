#pragma once
// Timed routines: C++20 coroutines that a behaviour runs frame by frame.
//
//   engine::Routine Fade() { for (...) { alpha -= 0.01f; co_await engine::NextFrame{}; } }
//   StartCoroutine(Fade());
//
// A routine runs at once up to its first wait; the engine resumes it when the wait is over. It stops
// when it ends, when its owner is destroyed or deactivated, or on StopCoroutine. Awaiting another
// Routine runs it inside this one and goes on when it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace engine {

namespace detail {
struct Task;
}

class Routine {
public:
    struct promise_type {
        detail::Task* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        /// The object whose member routine this is: the whole routine ends once that object is
        /// gone, so a routine awaited across objects never runs on a destroyed one.
        ObjectId self;

        promise_type() = default;
        template <class Self, class... Args>
        explicit promise_type(Self& object, Args&...) {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) self = object.id();
        }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

/// The handle StartCoroutine gives back, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until };
/// Puts the awaiting routine to sleep until the wait is over.
void Suspend(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> until = {});

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { Suspend(h, K, 0.0); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (stands still while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Realtime, seconds); }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame : detail::SimpleWait<detail::WaitKind::NextFrame> {};
/// Waits until the end of this frame (after LateUpdate and tweens).
struct EndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};
/// Waits until after the next physics step.
struct FixedStep : detail::SimpleWait<detail::WaitKind::FixedStep> {};

/// Waits until the condition holds, tested once per frame.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Until, 0.0, pred); }
    void await_resume() const noexcept {}
};

}  // namespace engine
