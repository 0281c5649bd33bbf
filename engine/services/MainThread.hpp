#pragma once
// Handing work from platform threads to the main thread.
//
// Platform stand-ins (ads, analytics) finish some work on worker threads, as the real SDKs do.
// Game state lives on the main thread only, so whatever a worker wants done there goes through
// Post and runs at the start of a later frame (FramePhase::Input), in the order it was posted.
//
// Workers started with RunOnWorker are joined by the engine at the next frame's input phase, just
// before the queue is drained: what a worker started in frame F posts runs in F + 1, however fast
// the thread was. That keeps runs on the fixed clock repeatable.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    /// Queues `step` to run on the main thread at the start of a later frame. Safe from any thread.
    static void Post(std::function<void()> step);
    /// Main thread only: makes the current engine drain the queue each frame (idempotent). The first
    /// call in a new engine drops steps left over from an earlier one.
    static void Attach();
    /// Main thread only: runs `work` on a new worker thread, tracked until the engine joins it.
    static void RunOnWorker(std::function<void()> work);
    /// Main thread only: waits for every worker, then runs every queued step now.
    static void Flush();
    /// Steps waiting in the queue.
    static size_t Pending();
    /// True while the calling thread is the main thread (the one that first attached).
    static bool IsMainThread();
};

}  // namespace engine
