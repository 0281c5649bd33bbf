/*
 * Boots a small Engine from a list of named scenes, advances it by hand with chosen frame times,
 * and checks what objects, routines, handles and scene loads did. Callbacks are observed through
 * Recorder, which writes into the fixture's log by way of a global pointer, so the order of
 * entries is the order of calls. Boot comes before objects are created, and changes that the
 * engine defers show only after a further step. Checks that outlive an object go through Ref
 * handles, since a raw pointer would dangle. Two maths tests use neither the fixture nor the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {

// Set only while a CoreTest test runs. An Engine local to a test body is destroyed before TearDown
// clears this, so callbacks raised during its destruction still find a live log.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Reads tagName at the moment of each callback, so a name set after Awake has already run leaves
// "r.Awake" in the log.
struct Recorder : Behaviour {
    ENGINE_COMPONENT(Recorder)
    std::string tagName = "r";
    void Awake() override { Note(tagName + ".Awake"); }
    void OnEnable() override { Note(tagName + ".OnEnable"); }
    void Start() override { Note(tagName + ".Start"); }
    void FixedUpdate() override { Note(tagName + ".FixedUpdate"); }
    void Update() override { Note(tagName + ".Update"); }
    void LateUpdate() override { Note(tagName + ".LateUpdate"); }
    void OnDisable() override { Note(tagName + ".OnDisable"); }
    void OnDestroy() override { Note(tagName + ".OnDestroy"); }
};

// Carries handles in three shapes, to an object, to a component and inside a vector, so that
// copying must deal with each of them.
struct Holder : Behaviour {
    ENGINE_COMPONENT(Holder)
    Ref<GameObject> target;
    Ref<Holder> other;
    std::vector<Ref<Transform>> list;
};

// Copies handles the way a component's own copy constructor may: into a temporary, into a list
// that grows (and so moves what it holds), and into a listener's capture.
struct CopyingHolder : Behaviour {
    ENGINE_COMPONENT(CopyingHolder)
    CopyingHolder() = default;
    // Does not copy grown from the source but fills it afresh with 40 handles. The vector
    // reallocates several times on the way, so handles are moved while the copy is still being
    // built.
    CopyingHolder(const CopyingHolder& o) : Behaviour(o), target(o.target), onUse(o.onUse) {
        Ref<GameObject> temporary = o.target;
        for (int i = 0; i < 40; ++i) grown.push_back(temporary);
    }
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> grown;
    // Copying the std::function copies the lambda inside it, and with that any Ref the lambda
    // captured by value.
    std::function<GameObject*()> onUse;
};

struct Counter : Behaviour {
    ENGINE_COMPONENT(Counter)
    int ticks = 0;
    int resumed = 0;
    void Tick() { ++ticks; }
    // Lets Invoke find Tick by its string name. The table is a function-local static, built on the
    // first call and shared by all Counters, so the returned pointer stays valid.
    const MethodTable* GetMethodTable() const override {
        static const MethodTable t = MakeMethodTable<Counter>({{"Tick", &Counter::Tick}});
        return &t;
    }
    // Never returns by itself, so it ends only when something stops it. The frame keeps a plain
    // this pointer and must not be resumed after the component is gone.
    Routine WaitLoop(float s) {
        for (;;) {
            co_await WaitForSeconds{s};
            ++resumed;
        }
    }
};

class CoreTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // Sixty steps make one second, up to float rounding, so waits are checked a frame to either
    // side of their due time.
    static constexpr float dt = 1.f / 60.f;
};

}  // namespace

TEST_F(CoreTest, FrameOrderFollowsTheEngineContract) {
    Engine e({{"A", [](Scene&) {
                   auto* go = GameObject::Create("a");
                   go->AddComponent<Recorder>();
               }}});
    e.Boot(0);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    // A 0.02 s frame is worth one fixed step, yet the first frame logs no FixedUpdate because
    // Start has not run by then. The second frame has it, ahead of Update.
    e.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"})) << "no FixedUpdate before Start";
    log.clear();
    e.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(CoreTest, ComponentsAwakeInTheOrderTheyWereAdded) {
    Engine e({{"A", [](Scene&) {
                   auto* go = GameObject::Create("a");
                   // The name is set after AddComponent returns and still appears in the Awake
                   // entry: callbacks of objects built by a scene's setup function wait until that
                   // function is done. On a running scene Awake comes inside AddComponent instead.
                   go->AddComponent<Recorder>()->tagName = "first";
                   go->AddComponent<Recorder>()->tagName = "second";
               }}});
    e.Boot(0);
    // Awake and OnEnable run as a pair for one component before the next component's Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(CoreTest, RoutinesWaitOnGameTimeAndStandStillAtTimeScaleZero) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    int scaled = 0, real = 0, frames = 0, eof = 0;
    // A coroutine lambda's captures live in the lambda object, not in the coroutine frame. Each
    // lambda is therefore kept in a named local; starting a temporary one would leave the frame
    // reading a dead closure after its first wait.
    auto waitScaled = [&]() -> Routine {
        co_await WaitForSeconds{0.5f};
        ++scaled;
    };
    auto waitReal = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        ++real;
    };
    auto everyFrame = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    };
    auto endOfFrame = [&]() -> Routine {
        for (;;) {
            co_await EndOfFrame{};
            ++eof;
        }
    };
    c->StartCoroutine(waitScaled());
    c->StartCoroutine(waitReal());
    c->StartCoroutine(everyFrame());
    c->StartCoroutine(endOfFrame());
    Time::timeScale = 0.f;
    // One second passes unscaled and none scaled: the realtime wait of 0.5 s ends, the scaled one
    // has not moved, and the per-frame waits resume 60 times regardless of the time scale.
    e.StepFrames(60, dt);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(eof, 60);
    Time::timeScale = 1.f;
    // 29 frames are about 0.483 s, short of 0.5, and two more make about 0.517. The exact 30th
    // frame is not checked, as rounding could put it on either side.
    e.StepFrames(29, dt);
    EXPECT_EQ(scaled, 0);
    e.StepFrames(2, dt);
    EXPECT_EQ(scaled, 1);
}

TEST_F(CoreTest, WaitShorterThanAFrameResumesOncePerFrame) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // A frame of about 16.7 ms would hold some sixteen waits of 1 ms. Ten resumes in ten frames
    // show that the surplus time is not caught up.
    c->StartCoroutine(c->WaitLoop(0.001f));
    e.StepFrames(10, dt);
    EXPECT_EQ(c->resumed, 10);
}

TEST_F(CoreTest, FixedStepWaitAndFixedStepsFollowScaledTime) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    int steps = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            co_await FixedStep{};
            ++steps;
        }
    };
    c->StartCoroutine(r());
    // Each 0.02 s frame yields one fixed step, hence 50. With the time scale at zero, 50 more
    // frames add none.
    e.StepFrames(50, 0.02f);
    EXPECT_EQ(steps, 50);
    Time::timeScale = 0.f;
    e.StepFrames(50, 0.02f);
    EXPECT_EQ(steps, 50);
}

TEST_F(CoreTest, NestedRoutineRunsInsideAndOuterGoesOn) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    std::vector<int> order;
    auto inner = [&]() -> Routine {
        order.push_back(1);
        co_await WaitForSeconds{0.1f};
        order.push_back(2);
    };
    auto outer = [&]() -> Routine {
        order.push_back(0);
        co_await inner();
        order.push_back(3);
    };
    c->StartCoroutine(outer());
    // StartCoroutine runs the body at once up to its first real wait, and awaiting a routine
    // enters it directly, so 0 and 1 are there before any step.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    // 12 frames are 0.2 s, enough for the inner wait of 0.1 s. The outer routine then goes on, and
    // both leave the engine's count.
    e.StepFrames(12, dt);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreTest, WaitUntilAndStopCoroutine) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    bool flag = false;
    int done = 0;
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++done;
    };
    c->StartCoroutine(r());
    // A second run of the same lambda, waiting on the same flag. Only the run that was not stopped
    // may add to done, so the result is 1 and not 2.
    Coroutine stopped = c->StartCoroutine(r());
    e.StepFrames(3, dt);
    c->StopCoroutine(stopped);
    flag = true;
    e.Step(dt);
    EXPECT_EQ(done, 1);
}

TEST_F(CoreTest, DeactivationAndDestroyStopRoutines) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* go = GameObject::Create("c");
    auto* c = go->AddComponent<Counter>();
    // A wait of zero seconds still gives up the frame, so one step means one resume rather than an
    // endless loop.
    c->StartCoroutine(c->WaitLoop(0.f));
    e.Step(dt);
    EXPECT_EQ(c->resumed, 1);
    // Deactivation drops the object's routines immediately; no step is needed before the count
    // reads zero.
    go->SetActive(false);
    EXPECT_EQ(e.routineCount(), 0u);
    {
        // Starting a routine on an inactive object is refused with a false handle and a logged
        // error. The capture is scoped to this block so that it covers just this attempt.
        LogCapture cap;
        EXPECT_FALSE(c->StartCoroutine(c->WaitLoop(0.f)));
        EXPECT_TRUE(cap.Contains(LogType::Error, "inactive"));
    }
    go->SetActive(true);
    c->StartCoroutine(c->WaitLoop(0.f));
    // Destroy only marks the object, so the routine count is read after the step that carries it
    // out.
    Destroy(go);
    e.Step(dt);
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreTest, ARoutineMayStopOthersAndDeactivateTheirObjects) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* victims = GameObject::Create("victims");
    auto* v = victims->AddComponent<Counter>();
    struct Stopper : Behaviour {
        ENGINE_COMPONENT(Stopper)
        Coroutine target;
        Ref<GameObject> others;
        Routine Run() {
            // StartCoroutine runs the body up to this point at once, while target and others are
            // still unset. Waiting a frame gives the test time to fill them in.
            co_await NextFrame{};
            StopCoroutine(target);
            // Ends the second of the victim's routines, which has no stored handle, by switching
            // off its object. The first was stopped through its handle.
            others->SetActive(false);
        }
    };
    auto* s = GameObject::Create("stopper")->AddComponent<Stopper>();
    s->StartCoroutine(s->Run());  // walked first, so the list shrinks behind it
    s->target = v->StartCoroutine(v->WaitLoop(0.f));
    v->StartCoroutine(v->WaitLoop(0.f));
    s->others = victims;
    e.StepFrames(3, dt);
    EXPECT_EQ(e.routineCount(), 0u);
    // Two routines ran on the victim, and each may have resumed at most once before it was ended.
    EXPECT_LE(v->resumed, 2);
}

TEST_F(CoreTest, DestroyIsDeferredAndHandlesTurnFalse) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* go = GameObject::Create("victim");
    auto* child = GameObject::Create("child", go->transform());
    child->AddComponent<Recorder>()->tagName = "child";
    // Handles are taken now because go and child must not be dereferenced after the step that
    // destroys them.
    Ref<GameObject> ref = go;
    Ref<Recorder> childRef = child->GetComponent<Recorder>();
    struct Killer : Behaviour {
        ENGINE_COMPONENT(Killer)
        Ref<GameObject> victim;
        bool sawAlive = false;
        void Update() override {
            Destroy(victim.get());
            // Read straight after Destroy, in the same Update, to show that the handle stays true
            // until the frame ends.
            sawAlive = static_cast<bool>(victim);
        }
    };
    auto* k = GameObject::Create("k")->AddComponent<Killer>();
    k->victim = go;
    e.Step(dt);
    EXPECT_TRUE(k->sawAlive) << "destroy waits for the end of the frame";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_NE(std::find(log.begin(), log.end(), "child.OnDestroy"), log.end());
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(CoreTest, ManyDestroyedAtOnceLeaveTheRestInTheirOrder) {
    auto name = [](int i) { return std::string("o").append(std::to_string(i)); };
    Engine e({{"A", nullptr}});
    e.Boot(0);
    std::vector<GameObject*> all;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create(name(i));
        go->AddComponent<Recorder>()->tagName = go->name;
        all.push_back(go);
    }
    e.Step(dt);
    // Removes every second object in one batch, so a removal that swaps the last element into the
    // gap would disturb the order checked below.
    for (int i = 0; i < 100; i += 2) Destroy(all[static_cast<size_t>(i)]);
    e.Step(dt);
    // Moves o3 out of the active scene's roots, while its place in the update order is expected to
    // stay as it was.
    DontDestroyOnLoad(all[3]);
    GameObject::Create("late")->AddComponent<Recorder>()->tagName = "late";
    // Drops the earlier frames and the destruction entries, leaving exactly one frame to compare.
    log.clear();
    e.Step(dt);

    std::vector<std::string> roots, updates, expected;
    for (GameObject* go : e.activeScene()->GetRootGameObjects()) roots.push_back(go->name);
    // The dot is part of the suffix, so FixedUpdate and LateUpdate entries do not match. Cutting
    // its 7 characters turns "o51.Update" into "o51".
    for (const std::string& s : log)
        if (s.ends_with(".Update")) updates.push_back(s.substr(0, s.size() - 7));
    for (int i = 1; i < 100; i += 2)
        if (i != 3) expected.push_back(name(i));
    expected.push_back("late");
    EXPECT_EQ(roots, expected);
    // Without o3 the list starts o1, o5, so index 1 puts it back between them. That gives 50 roots
    // but 51 updates.
    expected.insert(expected.begin() + 1, "o3");  // kept, it still updates where it was
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(GameObject::Find("o51"), all[51]);
    EXPECT_EQ(GameObject::Find("o50"), nullptr);
    EXPECT_EQ(e.persistentScene()->GetRootGameObjects(), std::vector<GameObject*>{all[3]});
}

TEST_F(CoreTest, DelayedDestroyAndInvoke) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* go = GameObject::Create("c");
    auto* c = go->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    c->InvokeRepeating("Tick", 1.f, 0.25f);
    // Stops at 0.49 s, just before the single Invoke is due at 0.5; the next 0.02 s passes it.
    e.StepSeconds(0.49f, 0.01f);
    EXPECT_EQ(c->ticks, 0);
    e.StepSeconds(0.02f, 0.01f);
    EXPECT_EQ(c->ticks, 1);
    e.StepSeconds(0.755f, 0.01f);  // t = 1.265: repeats at 1.0 and 1.25
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    c->CancelInvoke("Tick");
    // Without the cancel, this second would add four ticks, at 1.5, 1.75, 2.0 and 2.25.
    e.StepSeconds(1.f, 0.01f);
    EXPECT_EQ(c->ticks, 3);
    {
        // The capture spans both the Invoke call and the step, so the error for an unknown name
        // counts whichever of the two logs it.
        LogCapture cap;
        c->Invoke("Nope", 0.f);
        e.Step(0.01f);
        EXPECT_TRUE(cap.Contains(LogType::Error, "Nope"));
    }
    Ref<GameObject> ref = go;
    Destroy(go, 0.3f);
    // At 0.28 s the object still lives; 0.03 s more passes the 0.3 s delay.
    e.StepSeconds(0.28f, 0.01f);
    EXPECT_TRUE(ref);
    e.StepSeconds(0.03f, 0.01f);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, InstantiateCopiesDeeplyAndRemapsInnerHandles) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* outside = GameObject::Create("outside");
    GameObject* tpl = GameObject::CreateTemplate("Car");
    GameObject* body = GameObject::Create("Body", tpl->transform());
    body->transform()->localPosition = {1, 2, 3};
    body->tag = "Player";
    body->layer = 8;
    auto* h = tpl->AddComponent<Holder>();
    auto* bh = body->AddComponent<Holder>();
    auto* rec = body->AddComponent<Recorder>();
    rec->tagName = "copy";
    h->target = body;
    h->other = bh;
    // One handle into the template and one to an object outside it. In the copy the first must
    // point at the new Body and the second must stay unchanged.
    h->list = {body->transform(), outside->transform()};
    bh->target = outside;
    EXPECT_TRUE(log.empty()) << "templates are never awakened";

    GameObject* parent = GameObject::Create("parent");
    GameObject* copy = Instantiate(tpl, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Car(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    GameObject* cbody = copy->transform()->Find("Body")->gameObject();
    EXPECT_EQ(cbody->tag, "Player");
    EXPECT_EQ(cbody->layer, 8);
    EXPECT_EQ(cbody->transform()->localPosition, (Vector3{1, 2, 3}));
    auto* ch = copy->GetComponent<Holder>();
    EXPECT_EQ(ch->target.get(), cbody);
    EXPECT_EQ(ch->other.get(), cbody->GetComponent<Holder>());
    EXPECT_EQ(ch->list[0].get(), cbody->transform());
    EXPECT_EQ(ch->list[1].get(), outside->transform()) << "handles to outside objects stay";
    EXPECT_EQ(cbody->GetComponent<Holder>()->target.get(), outside);
    EXPECT_EQ(h->target.get(), body) << "the template keeps its own handles";
    // Instantiate awakens the copy before it returns, and tagName has been copied by then, so the
    // entry reads "copy.Awake" and not "r.Awake".
    EXPECT_EQ(log, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    log.clear();
    e.Step(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"copy.Start", "copy.Update", "copy.LateUpdate"}));
}

TEST_F(CoreTest, HandlesCopiedAnywhereDuringInstantiateFollowTheCopyAndNothingIsWrittenLater) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* tpl = GameObject::CreateTemplate("Prop");
    GameObject* part = GameObject::Create("Part", tpl->transform());
    auto* holder = tpl->AddComponent<CopyingHolder>();
    holder->target = part;
    // A separate local, so that the lambda captures its own Ref by value. Capturing holder instead
    // would read the template's handle through a raw pointer and prove nothing about the copy.
    Ref<GameObject> captured = part;
    holder->onUse = [captured] { return captured.get(); };

    // Repeated so that each copy must lead to its own Part, not to the template's or to one from
    // an earlier round.
    for (int round = 0; round < 3; ++round) {
        GameObject* copy = Instantiate(tpl);
        GameObject* copyPart = copy->transform()->Find("Part")->gameObject();
        auto* h = copy->GetComponent<CopyingHolder>();
        EXPECT_EQ(h->target.get(), copyPart);
        // An assertion rather than an expectation, because front and back on an empty vector are
        // undefined.
        ASSERT_EQ(h->grown.size(), 40u);
        EXPECT_EQ(h->grown.front().get(), copyPart);
        EXPECT_EQ(h->grown.back().get(), copyPart);
        EXPECT_EQ(h->onUse(), copyPart) << "a listener's captured handle follows the copy";
    }
    EXPECT_EQ(holder->target.get(), part);
    EXPECT_EQ(holder->onUse(), part);
}

TEST_F(CoreTest, PersistentObjectsSurviveSceneChanges) {
    Engine e({{"A",
               [](Scene&) {
                   auto* keep = GameObject::Create("keep");
                   keep->AddComponent<Recorder>()->tagName = "keep";
                   DontDestroyOnLoad(keep);
                   GameObject::Create("gone")->AddComponent<Recorder>()->tagName = "gone";
               }},
              {"B", [](Scene&) { GameObject::Create("b"); }}});
    e.Boot(0);
    Ref<GameObject> keep = GameObject::Find("keep");
    Ref<GameObject> gone = GameObject::Find("gone");
    // True means the request was accepted; the old scene stays active and its objects live until
    // the step below.
    EXPECT_TRUE(SceneManager::LoadScene("B"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A") << "the load happens at the end of the frame";
    e.Step(dt);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // The index is the scene's position in the list given to Engine, counted from zero.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "gone.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keep.OnDestroy"), log.end());
}

TEST_F(CoreTest, AsyncLoadReportsProgressThenOpens) {
    Engine e({{"A", nullptr}, {"B", nullptr}});
    e.Boot(0);
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The limit of 20 frames turns a load that never finishes into a failed assertion instead of a
    // hang.
    while (!op->isDone && progress.size() < 20) {
        e.Step(dt);
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_GT(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    LogCapture cap;
    // An unknown scene gives a null operation and an error naming it, so callers have to check the
    // result before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(cap.Contains(LogType::Error, "Nowhere"));
}

TEST_F(CoreTest, ActiveFlagsFollowTheHierarchy) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    leaf->AddComponent<Recorder>()->tagName = "leaf";
    // Only mid's own flag changes. The leaf keeps activeSelf but is inactive in the hierarchy, so
    // Find and the plain child search pass over it; the search given true still finds it.
    mid->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    // The upward search begins at the object itself, so the leaf finds its own Transform and not
    // that of mid.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    mid->SetActive(true);
    EXPECT_EQ(GameObject::Find("root/mid/leaf"), leaf);
    EXPECT_EQ(root->transform()->GetChild(0), mid->transform());
    // Fields set after AddComponent on a running scene come after Awake, hence "r".
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "leaf.OnDisable", "leaf.OnEnable"}));
}

TEST(Math, EulerAnglesApplyZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    Vector3 f = q * Vector3::forward();
    // x = 90 tips forward down to -y; y = 90 then leaves it there.
    EXPECT_NEAR(f.y, -1.f, 1e-5f);
    Quaternion z = Quaternion::Euler(0, 90, 90);
    Vector3 up = z * Vector3::up();
    // z = 90 turns up to -x; y = 90 turns -x to +z.
    EXPECT_NEAR(up.z, 1.f, 1e-5f);
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 5, 180}, Vector3{45, 270, 0}}) {
        Quaternion a = Quaternion::Euler(e);
        // Rotations are compared, not angles, because different Euler triples can describe the
        // same rotation.
        Quaternion b = Quaternion::Euler(a.eulerAngles());
        EXPECT_LT(Quaternion::Angle(a, b), 0.1f);  // float acos near 1 is coarse
    }
}

TEST(Math, TransformPointRoundTrips) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* p = GameObject::Create("p");
    p->transform()->localPosition = {5, 0, 0};
    p->transform()->localRotation = Quaternion::Euler(0, 90, 0);
    p->transform()->localScale = {2, 2, 2};
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->localPosition = {0, 0, 1};
    // The parent scales (0, 0, 1) to (0, 0, 2), the quarter turn about y makes that (2, 0, 0), and
    // its position adds 5 to x, giving (7, 0, 0).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 7.f, 1e-5f);
    EXPECT_NEAR(w.z, 0.f, 1e-5f);
    Vector3 back = p->transform()->InverseTransformPoint(w);
    EXPECT_NEAR(back.z, 1.f, 1e-5f);
    // Detaching keeps the world position, so the local position has to be recomputed from the
    // former parent's transform.
    c->transform()->SetParent(nullptr);
    EXPECT_NEAR(c->transform()->position().x, 7.f, 1e-5f);
}

namespace {
struct Worker : Behaviour {
    ENGINE_COMPONENT(Worker)
    int steps = 0;
    Routine Work() {
        for (;;) {
            co_await NextFrame{};
            ++steps;  // would touch freed memory once this object is gone
        }
    }
};
}  // namespace

TEST_F(CoreTest, RoutineAwaitedFromAnotherObjectEndsWhenThatObjectGoes) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* waiter = GameObject::Create("waiter")->AddComponent<Counter>();
    auto* worker = GameObject::Create("worker")->AddComponent<Worker>();
    bool after = false;
    // The worker pointer is captured by value, while after is written by reference to show whether
    // the outer routine ever got past its await.
    auto outer = [&, worker]() -> Routine {
        co_await worker->Work();
        after = true;
    };
    waiter->StartCoroutine(outer());
    e.StepFrames(3, dt);
    EXPECT_EQ(worker->steps, 3);
    Destroy(worker->gameObject());
    // The outer routine was started on waiter, which is still alive, but it awaits a body
    // belonging to the destroyed worker. Both must end: resuming the inner one would touch the
    // dead object, and treating it as finished would set after.
    e.StepFrames(3, dt);
    EXPECT_FALSE(after);
    EXPECT_EQ(e.routineCount(), 0u);
}
