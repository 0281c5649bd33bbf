/*
 * Drives the game frame by frame: Step advances the clocks, then runs hooks, fixed steps,
 * behaviour callbacks, delayed calls, coroutines, queued destroys and a waiting scene load.
 * Callbacks may add, stop or destroy things while a list is being walked, so entries are marked
 * dead or set to null first and removed later. Coroutines and delayed calls keep a Ref to their
 * owner, which tells whether it still exists, and a raw pointer that is only compared. Destroys go
 * through object ids, so an object that went in the meantime is skipped.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSettings.hpp"

namespace engine {

namespace detail {

// A started coroutine. It lives on the heap behind a unique_ptr, so its address holds while tasks_
// grows; the promise of the coroutine points back to it.
struct Task {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerPtr = nullptr;
    Routine::Handle top;
    // The innermost suspended frame, the one to resume; top stays the outermost frame, whose end
    // finishes the task and whose handle is destroyed.
    Routine::Handle current;
    WaitKind kind = WaitKind::None;
    // A moment on the scaled or the real clock, depending on kind; other kinds leave it at 0.
    double wakeAt = 0;
    int frameAt = 0;
    std::function<bool()> until;
    bool dead = false;
    // True while the coroutine's code is on the call stack; its frame must not be destroyed then,
    // even if the task is dead.
    bool running = false;
};

struct InvokeCall {
    Ref<Behaviour> owner;
    const Behaviour* ownerPtr = nullptr;
    std::string method;
    double at = 0;
    // Seconds between calls; zero or less means a single call.
    float rate = -1.f;
    bool dead = false;
};

}  // namespace detail

using detail::Task;
using detail::WaitKind;

namespace {
Engine* g_current = nullptr;
constexpr double kMaxFixedBacklog = 0.35;  // a long frame runs at most this much physics
constexpr int kAsyncLoadFrames = 3;        // frames an asynchronous load takes before it opens
}  // namespace

Engine::Engine(std::vector<SceneInfo> buildList) : buildList_(std::move(buildList)) {
    if (g_current) {
        Debug::LogError("Engine: a second engine was started while one is running");
        std::abort();
    }
    g_current = this;
    Time::Reset();
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    templates_ = std::make_unique<Scene>("Templates", -1);
    templates_->live_ = false;
}

Engine::~Engine() {
    // Coroutines end first, while their owners still exist. The scenes follow with g_current still
    // set, so OnDisable and OnDestroy can reach Engine::Current().
    for (auto& t : tasks_) t->dead = true;
    SweepTasks();
    invokes_.clear();
    for (Scene* s : {active_.get(), persistent_.get()})
        for (GameObject* root : s->GetRootGameObjects()) DestroyNow(root);
    active_.reset();
    persistent_.reset();
    templates_.reset();
    hooks_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        Debug::LogError("Engine: no engine is running");
        std::abort();
    }
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

Scene* Engine::targetScene() const { return building_ ? building_ : active_.get(); }

void Engine::Boot(int sceneIndex) { OpenScene(sceneIndex); }

void Engine::AddHook(const std::string& key, FramePhase phase, std::function<void()> hook) {
    // The first hook under a key wins; a second one is dropped, even for another phase.
    if (HasHook(key)) return;
    hooks_.push_back({key, phase, std::move(hook)});
}

bool Engine::HasHook(const std::string& key) const {
    return std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.key == key; });
}

// The size is read again on each pass, so a hook added for the same phase by a running one still
// runs in this pass.
void Engine::RunHooks(FramePhase phase) {
    // A hook may add another (a module made on first use); the deque keeps the running one in place.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) hooks_[i].fn();
}

// ---------------------------------------------------------------- frame

void Engine::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void Engine::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame, and at least one: 0.5 s at 0.02 s gives 25 frames, 0.001
    // s still gives 1.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    StepFrames(std::max(frames, 1), dt);
}

void Engine::Step(float dt) {
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    // The clocks add up in double and are published as float, so rounding to float does not pile
    // up over a long run.
    realtime_ += dt;
    Time::realtimeSinceStartup = static_cast<float>(realtime_);
    Time::unscaledTime = Time::realtimeSinceStartup;
    // At a time scale of 0 the scaled clock stands still while the real one goes on; Update still
    // runs, with a deltaTime of 0.
    double scaled = static_cast<double>(dt) * Time::timeScale;
    time_ += scaled;
    Time::time = static_cast<float>(time_);
    Time::deltaTime = static_cast<float>(scaled);

    RunHooks(FramePhase::Input);

    // Time above the cap is dropped, not caught up later. With a fixed step of 0.1, a frame of 2 s
    // leaves 0.35 here: three steps run and about 0.05 stays for the next frame.
    accumulator_ = std::min(accumulator_ + scaled, kMaxFixedBacklog);
    const double fixed = Time::fixedDeltaTime;
    // The scale is tested on each pass, so a FixedUpdate that pauses the game stops the remaining
    // steps. The small tolerance lets a sum that rounding left just short of a step still count.
    while (Time::timeScale > 0.f && accumulator_ + 1e-9 >= fixed) {
        accumulator_ -= fixed;
        RunFixedStep();
    }
    // Each fixed step overwrote deltaTime with its own length; Update needs the frame's again.
    Time::deltaTime = static_cast<float>(scaled);

    // Starts come after the fixed steps, so a behaviour started here gets Update in this frame but
    // its first FixedUpdate in a later one.
    RunStarts();
    // The count is taken once and entries are reached by index: a callback may append behaviours,
    // which can move the array, and a destroyed one leaves null.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->Update();
    }
    RunInvokes();
    RunRoutines(WaitKind::NextFrame);
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
    RunHooks(FramePhase::LateSystems);
    RunRoutines(WaitKind::EndOfFrame);
    RunDestroys();
    RunPendingLoad();
    // Closing the gaps waits until the frame's walks are over. Each survivor's slot must follow
    // its move, or UnregisterBehaviour would miss it: from A, null, C the result is A, C, and C's
    // slot changes from 2 to 1.
    if (compactBehaviours_) {
        size_t kept = 0;
        for (Behaviour* b : behaviours_)
            if (b) {
                b->engineSlot_ = kept;
                behaviours_[kept++] = b;
            }
        behaviours_.resize(kept);
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
        compactBehaviours_ = false;
    }
}

void Engine::RunFixedStep() {
    Time::inFixedTimeStep = true;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
    RunHooks(FramePhase::Physics);
    RunRoutines(WaitKind::FixedStep);
    Time::inFixedTimeStep = false;
}

void Engine::RunStarts() {
    // Behaviours queued by a Start that runs here lie beyond this count and wait for the next
    // frame.
    size_t n = pendingStart_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        if (!b->isActiveAndEnabled()) continue;  // stays queued until it is enabled
        // The entry and the flags are settled before Start runs, so nothing Start does can queue
        // the behaviour a second time.
        pendingStart_[i] = nullptr;
        b->startQueued_ = false;
        b->started_ = true;
        b->Start();
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

// ---------------------------------------------------------------- behaviours

void Engine::RegisterBehaviour(Behaviour* b) {
    // The slot must equal the index in behaviours_ for as long as the behaviour is registered.
    b->engineSlot_ = behaviours_.size();
    behaviours_.push_back(b);
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    // Found at its slot, not by a search, so that tearing down a scene of many objects stays linear.
    if (b->engineSlot_ < behaviours_.size() && behaviours_[b->engineSlot_] == b) behaviours_[b->engineSlot_] = nullptr;
    // Set to null rather than erased, since RunStarts may be walking this list.
    if (b->startQueued_)
        for (auto& p : pendingStart_)
            if (p == b) p = nullptr;
    compactBehaviours_ = true;
}

// Wakes the components of this one object; children are not visited. Awake runs once per
// behaviour, also for a disabled one, while OnEnable and the queueing for Start need it enabled.
void Engine::Awaken(GameObject* go) {
    if (!go->SceneRunning()) return;
    // Size and active state are read again on each pass, because an Awake may add components or
    // deactivate the object.
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b) continue;
        if (!b->awakened_) {
            // Marked before the call, so that an Awake which leads back here does not run twice.
            b->awakened_ = true;
            RegisterBehaviour(b);
            b->Awake();
        }
        // Tested after Awake, which may have disabled the behaviour or its object.
        if (b->enabled_ && !b->enableCalled_ && go->activeInHierarchy_) {
            b->enableCalled_ = true;
            b->OnEnable();
            ActivateBehaviour(b);
        }
    }
}

// Queues Start unless it has run or is already queued, so switching a behaviour off and on again
// does not repeat it.
void Engine::ActivateBehaviour(Behaviour* b) {
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        pendingStart_.push_back(b);
    }
}

// OnDisable is sent only when it answers an earlier OnEnable. Routines end here, but delayed calls
// stay; RunInvokes decides what becomes of them.
void Engine::DeactivateBehaviour(Behaviour* b) {
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
    }
    StopRoutinesOf(b);
}

// ---------------------------------------------------------------- routines

Coroutine Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto t = std::make_unique<Task>();
    t->id = nextTaskId_++;
    t->owner = owner;
    t->ownerPtr = owner;
    t->top = routine.release();
    // SuspendCurrent finds the task through this pointer, so it must be set before the first
    // resume.
    t->top.promise().task = t.get();
    t->current = t->top;
    Task& ref = *t;
    tasks_.push_back(std::move(t));
    // The routine runs at once up to its first wait, inside this call. It may start others and so
    // grow tasks_, hence the reference to the task itself rather than an index or iterator.
    Resume(ref);
    // The id is copied before the sweep, which may free the task.
    Coroutine c{ref.id};
    if (ref.dead && !ref.running) SweepTasks();
    return c;
}

void Engine::SuspendCurrent(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> until) {
    Task* t = h.promise().task;
    if (!t) return;
    t->current = h;
    t->kind = kind;
    // A wait for the next frame is over once the frame count exceeds this value, so a routine that
    // waits during Update is not resumed later in the same frame.
    t->frameAt = Time::frameCount;
    t->wakeAt = kind == WaitKind::Seconds ? time_ + amount : kind == WaitKind::Realtime ? realtime_ + amount : 0;
    t->until = std::move(until);
}

void Engine::Resume(Task& t) {
    // Walks from the innermost frame out through its callers. If one of them belongs to an object
    // that is gone, the whole task dies without running, as its code could touch that object.
    for (Routine::Handle h = t.current; h; h = h.promise().parent)
        if (!h.promise().self.null() && !Object::Resolve(h.promise().self)) {
            t.dead = true;
            return;
        }
    t.running = true;
    // Cleared so that the old wait cannot match again; a new wait sets it through SuspendCurrent
    // during the resume.
    t.kind = WaitKind::None;
    t.current.resume();
    t.running = false;
    if (t.top.done()) t.dead = true;
}

void Engine::RunRoutines(WaitKind phase) {
    bool any = false;
    ++walkingTasks_;
    // Routines started during this walk have already run to their first wait and are not visited
    // until a later one.
    for (size_t i = 0, n = tasks_.size(); i < n; ++i) {
        Task& t = *tasks_[i];
        if (t.dead || t.running) continue;
        // The owner no longer exists, so the task is dropped without being resumed.
        if (!t.owner) {
            t.dead = true;
            any = true;
            continue;
        }
        bool ready = false;
        // The frame's main pass also serves timed and conditional waits; the other phases wake
        // just the routines that wait for that very phase.
        if (phase == WaitKind::NextFrame) {
            switch (t.kind) {
                case WaitKind::Seconds:
                    ready = time_ + 1e-9 >= t.wakeAt;
                    break;
                case WaitKind::Realtime:
                    ready = realtime_ + 1e-9 >= t.wakeAt;
                    break;
                case WaitKind::NextFrame:
                    ready = Time::frameCount > t.frameAt;
                    break;
                case WaitKind::Until:
                    ready = t.until && t.until();
                    break;
                default:
                    break;
            }
        } else {
            ready = t.kind == phase;
        }
        if (!ready) continue;
        Resume(t);
        any = any || t.dead;
    }
    // The count must drop before the sweep, or SweepTasks would put it off once more.
    --walkingTasks_;
    if (any || sweepPending_) SweepTasks();
}

void Engine::SweepTasks() {
    // A routine that stops another while the list is walked must not pull the list from under it.
    if (walkingTasks_ > 0) {
        sweepPending_ = true;
        return;
    }
    sweepPending_ = false;
    // A frame is destroyed only when it is not running; its locals (child routines) go with it.
    auto it = std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<Task>& t) {
        // A routine that stops itself is dead but still running, so it is kept here and swept
        // after Resume returns.
        if (!t->dead || t->running) return false;
        t->top.destroy();
        return true;
    });
    tasks_.erase(it, tasks_.end());
}

void Engine::StopRoutine(Coroutine c) {
    for (auto& t : tasks_)
        if (t->id == c.id) t->dead = true;
    SweepTasks();
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
    bool any = false;
    // Matched by raw pointer, so the result does not depend on whether the Ref still resolves.
    for (auto& t : tasks_)
        if (t->ownerPtr == owner && !t->dead) t->dead = any = true;
    if (any) SweepTasks();
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

// ---------------------------------------------------------------- invokes

void Engine::AddInvoke(Behaviour* owner, std::string method, float delay, float rate) {
    auto c = std::make_unique<detail::InvokeCall>();
    c->owner = owner;
    c->ownerPtr = owner;
    c->method = std::move(method);
    // A negative delay counts as zero. The clock is the scaled one, so a paused game holds the
    // call back.
    c->at = time_ + std::max(0.f, delay);
    c->rate = rate;
    invokes_.push_back(std::move(c));
}

void Engine::CancelInvokes(const Behaviour* owner, std::string_view method) {
    // Marks without erasing, because a method called from RunInvokes may cancel while that list is
    // walked.
    for (auto& c : invokes_)
        if (c->ownerPtr == owner && (method.empty() || c->method == method)) c->dead = true;
}

bool Engine::IsInvoking(const Behaviour* owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& c) {
        return !c->dead && c->ownerPtr == owner && (method.empty() || c->method == method) && c->owner;
    });
}

void Engine::RunInvokes() {
    bool any = false;
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        detail::InvokeCall& c = *invokes_[i];
        if (c.dead) {
            any = true;
            continue;
        }
        Behaviour* b = c.owner.get();
        if (!b) {
            c.dead = any = true;
            continue;
        }
        if (time_ + 1e-9 < c.at) continue;
        // The next time builds on the planned one, not on the current one, so the rhythm does not
        // drift: due at 1.0 with rate 0.5 and run at 1.02, it is next due at 1.5. This is set
        // before the call, so the method may cancel itself.
        if (c.rate > 0.f) c.at += c.rate;
        else c.dead = any = true;
        // While its behaviour is inactive, a repeating call skips its turn but keeps its rhythm; a
        // single call is made even then.
        if (b->isActiveAndEnabled() || c.rate <= 0.f) b->CallMethod(c.method);
    }
    if (any)
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& c) { return c->dead; }),
                       invokes_.end());
}

// ---------------------------------------------------------------- destroy

void Destroy(Object* object, float delay) {
    if (object) Engine::Current().QueueDestroy(object, delay);
}

void Engine::QueueDestroy(Object* object, float delay) {
    // Holds the id, not the pointer: if the object goes earlier, or is queued twice, the later
    // lookup finds nothing. The delay runs on scaled time.
    if (delay > 0.f) pendingDestroys_.push_back({object->id(), time_ + delay});
    else destroyQueue_.push_back(object->id());
}

void Engine::RunDestroys() {
    if (!pendingDestroys_.empty()) {
        auto it = std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(), [this](const PendingDestroy& p) {
            if (time_ + 1e-9 < p.at) return false;
            destroyQueue_.push_back(p.id);
            return true;
        });
        pendingDestroys_.erase(it, pendingDestroys_.end());
    }
    // Destroy callbacks may queue more; run until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> queue;
        // The batch is moved out first, since callbacks may append to destroyQueue_ during the
        // loop; what they add forms the next batch.
        queue.swap(destroyQueue_);
        for (ObjectId id : queue) {
            Object* o = Object::Resolve(id);
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
}

// OnDisable comes before OnDestroy, each only if its counterpart ran. Routines and delayed calls
// are ended after the callbacks, which catches those the callbacks started.
void Engine::TearDown(Behaviour* b) {
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
    }
    if (b->awakened_) b->OnDestroy();
    StopRoutinesOf(b);
    CancelInvokes(b, "");
    UnregisterBehaviour(b);
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) TearDown(b);
    auto& v = go->components_;
    // Searched for after TearDown, whose callbacks may have changed the list.
    auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

void Engine::DestroyNow(GameObject* go) {
    ObjectId id = go->id();
    // A copy, because each child detaches itself from this transform as it is destroyed. Children
    // go before their parent's own components are torn down.
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* ch : children) DestroyNow(ch->gameObject());
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) TearDown(b);
    }
    if (Object::Resolve(id) != go) return;  // already gone through a callback
    go->transform()->SetParent(nullptr, false);
    go->EraseFromScene();
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    Engine& e = Engine::Current();
    // OpenScene destroys the roots of the active scene alone, so an object in the persistent scene
    // outlives the change.
    go->MoveToScene(e.persistentScene());
}

// ---------------------------------------------------------------- scenes

bool Engine::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    // A later request replaces one that has not opened yet. The index is checked when the scene
    // opens, not here.
    pendingLoad_ = buildIndex;
    pendingOp_ = std::move(op);
    pendingOpFrames_ = 0;
    return true;
}

void Engine::RunPendingLoad() {
    if (pendingLoad_ < 0) return;
    // With an operation, progress reads 0.3, 0.6 and 0.9 on three frames and the scene opens on
    // the fourth; without one it opens at the end of the current frame.
    if (pendingOp_ && pendingOpFrames_ < kAsyncLoadFrames) {
        ++pendingOpFrames_;
        pendingOp_->progress = 0.9f * static_cast<float>(pendingOpFrames_) / kAsyncLoadFrames;
        return;
    }
    int index = pendingLoad_;
    auto op = std::move(pendingOp_);
    // Cleared before opening, so that a load requested by the new scene's builder or an Awake is
    // kept for a later frame.
    pendingLoad_ = -1;
    OpenScene(index);
    if (op) {
        op->progress = 1.f;
        op->isDone = true;
    }
}

void Engine::OpenScene(int buildIndex) {
    // A bad index is logged before anything is destroyed, so the current scene stays open.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Debug::LogError("Engine: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    for (GameObject* root : active_->GetRootGameObjects()) DestroyNow(root);
    // Lighting belongs to the scene: each one starts from the defaults and its builder sets its own.
    RenderSettings::Reset();
    active_ = std::make_unique<Scene>(buildList_[static_cast<size_t>(buildIndex)].name, buildIndex);
    ++sceneOpens_;
    // While this is set, targetScene sends new objects to the scene being built.
    building_ = active_.get();
    active_->building_ = true;
    if (buildList_[static_cast<size_t>(buildIndex)].build) buildList_[static_cast<size_t>(buildIndex)].build(*active_);
    active_->building_ = false;
    building_ = nullptr;
    Scene* scene = active_.get();
    // Awake in creation order; a builder's parent is created before its children. An Awake that
    // keeps its object across scene changes takes the children along, and they still wake.
    std::vector<ObjectId> ids;
    for (const auto& o : scene->objects_)
        if (o) ids.push_back(o->id());
    // Goes by a list of ids because an Awake may create or destroy objects; those gone resolve to
    // nothing and are passed over.
    for (ObjectId id : ids)
        if (auto* go = dynamic_cast<GameObject*>(Object::Resolve(id));
            go && (go->scene_ == scene || go->scene_ == persistent_.get()))
            Awaken(go);
}

}  // namespace engine
