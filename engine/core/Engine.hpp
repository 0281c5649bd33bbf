#pragma once
// The main loop. One Engine exists at a time; the game reaches it through the engine's services
// (SceneManager, Time, Destroy, ...) rather than through this class.
//
// Engine::Step(dt), in order: input -> fixed steps from an accumulator of scaled time (FixedUpdate,
// physics, contacts, routines waiting for the physics step) -> Start of new behaviours -> Update ->
// invokes and routines -> LateUpdate -> late systems (tweens) -> end-of-frame routines ->
// deferred destroys -> a pending scene load.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace detail {
struct Task;
struct InvokeCall;
}  // namespace detail

/// Where in the frame a module's hook runs.
enum class FramePhase {
    Input,        ///< first, before the fixed steps
    Physics,      ///< in each fixed step, after FixedUpdate (physics integration and contacts)
    LateSystems,  ///< after LateUpdate (tweens)
};

class Engine {
public:
    explicit Engine(std::vector<SceneInfo> buildList = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// Opens a scene of the build list at once (a cold start opens 0).
    void Boot(int sceneIndex = 0);
    /// Advances one frame of `dt` real seconds.
    void Step(float dt);
    /// Steps `n` frames of `dt`.
    void StepFrames(int n, float dt = 1.f / 60.f);
    /// Steps frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);

    const std::vector<SceneInfo>& buildList() const { return buildList_; }
    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    Scene* templateScene() const { return templates_.get(); }
    /// Scenes opened so far: a module that must see every new scene compares this each frame.
    uint64_t sceneOpenCount() const { return sceneOpens_; }
    /// The scene new objects go to: the one being built, else the active one.
    Scene* targetScene() const;

    /// Runs `hook` at that phase of every frame while this engine lives. `key` makes it once per module.
    void AddHook(const std::string& key, FramePhase phase, std::function<void()> hook);
    bool HasHook(const std::string& key) const;

    /// Number of routines alive (tests and benchmarks).
    size_t routineCount() const;

private:
    // The engine's own services (objects, behaviours, routines, scene loads, Destroy) reach the
    // loop through these; the game reaches them through those services.
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend void Destroy(Object* object, float delay);
    friend void detail::Suspend(Routine::Handle h, detail::WaitKind kind, double amount, std::function<bool()> until);
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Coroutine c);
    void StopRoutinesOf(const Behaviour* owner);
    void AddInvoke(Behaviour* owner, std::string method, float delay, float rate);
    void CancelInvokes(const Behaviour* owner, std::string_view method);  // empty: all
    bool IsInvoking(const Behaviour* owner, std::string_view method) const;
    void QueueDestroy(Object* object, float delay);
    bool RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);
    void SuspendCurrent(Routine::Handle h, detail::WaitKind kind, double amount, std::function<bool()> until);
    void Awaken(GameObject* root);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b);

    void RunFixedStep();
    void RunStarts();
    void RunRoutines(detail::WaitKind phaseKind);
    void RunInvokes();
    void RunHooks(FramePhase phase);
    void RunDestroys();
    void RunPendingLoad();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    /// OnDisable and OnDestroy of a behaviour that goes, and the end of its routines and invokes.
    void TearDown(Behaviour* b);
    void OpenScene(int buildIndex);
    void Resume(detail::Task& t);
    void SweepTasks();

    std::vector<SceneInfo> buildList_;
    std::unique_ptr<Scene> active_, persistent_, templates_;
    Scene* building_ = nullptr;
    std::vector<Behaviour*> behaviours_;  // awakened, in order; null where destroyed
    std::vector<Behaviour*> pendingStart_;
    std::vector<std::unique_ptr<detail::Task>> tasks_;
    std::vector<std::unique_ptr<detail::InvokeCall>> invokes_;
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<ObjectId> destroyQueue_;
    struct Hook {
        std::string key;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::deque<Hook> hooks_;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> pendingOp_;
    int pendingOpFrames_ = 0;
    double accumulator_ = 0, time_ = 0, realtime_ = 0;
    uint64_t nextTaskId_ = 1;
    uint64_t sceneOpens_ = 0;
    bool compactBehaviours_ = false;
    int walkingTasks_ = 0;       // RunRoutines is walking tasks_
    bool sweepPending_ = false;  // a sweep waits for that walk to end
};

}  // namespace engine
