/*
 * Tweens live in one shared list, which a hook in the engine's LateSystems phase steps once per
 * frame. Each step resolves the target, uses up the delay, captures start values through `begin`,
 * and hands the eased fraction to `apply`. The DO functions differ only in the two callbacks they
 * give StartTween. A start value is read when the delay ends, not when the tween is created, so
 * chained or delayed tweens go on from where the object is by then.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {
namespace {

// Holds shared ownership of the tweens, so one keeps running even if the caller drops the returned
// pointer.
struct Runner {
    std::vector<TweenPtr> tweens;
    void Step() {
        // The count is taken up front, so a tween started by a callback in this pass waits for the
        // next frame. Indexing is needed because such a start may reallocate the vector.
        size_t n = tweens.size();
        for (size_t i = 0; i < n; ++i) {
            TweenPtr t = tweens[i];  // a completion may start or kill others
            if (t->IsActive()) t->Advance(Time::deltaTime, Time::unscaledDeltaTime);
        }
        // Dead tweens are removed only after the loop, so indices stay valid while callbacks run.
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
                     tweens.end());
    }
};

Runner& TheRunner() {
    // One runner per engine: a new engine starts with none running.
    static Runner runner;
    // The address alone does not identify an engine, as a new one may be allocated where the old
    // one was. The missing hook reveals that case.
    static const Engine* owner = nullptr;
    Engine& e = Engine::Current();
    if (owner != &e || !e.HasHook("tweens")) {
        runner.tweens.clear();
        owner = &e;
        e.AddHook("tweens", FramePhase::LateSystems, [] { TheRunner().Step(); });
    }
    return runner;
}

}  // namespace

// Keeps the target's id instead of a pointer, so that each step can look the object up again and
// end the tween once it is gone.
Tween::Tween(Object* target, float duration, std::function<void()> begin, std::function<void(float)> apply)
    : target_(target ? target->id() : ObjectId{}),
      duration_(duration),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

// The flags are set and the callback moved out before it is called, so a callback that kills this
// same tween finds it dead and the completion does not run twice.
void Tween::Finish() {
    dead_ = completed_ = true;
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    if (complete && Object::Resolve(target_)) {
        // A tween killed during its delay has not captured its start values yet, and `apply` would
        // compute from unset ones.
        if (!began_ && begin_) begin_();
        if (apply_) apply_(Evaluate(ease_, 1.f));
        Finish();
        return;
    }
    // Without `complete`, or with the target gone, the value stays where the last step left it and
    // the completion is not called.
    dead_ = true;
}

bool Tween::Advance(float scaledDt, float unscaledDt) {
    if (dead_) return false;
    if (!Object::Resolve(target_)) {
        dead_ = true;
        return false;
    }
    float dt = unscaled_ ? unscaledDt : scaledDt;
    if (delay_ > 0.f) {
        delay_ -= dt;
        if (delay_ > 0.f) return true;
        // Time beyond the delay counts towards the tween: with 0.010 s of delay left and a frame
        // of 0.016 s, it starts 0.006 s in.
        dt = -delay_;
        delay_ = 0.f;
    }
    if (!began_) {
        // Marked before the call, so that `begin` runs once even if it leads back here.
        began_ = true;
        if (begin_) begin_();
    }
    elapsed_ += dt;
    // A duration of zero or less finishes in the first step after the delay, without a division.
    // The minimum makes the last fraction exactly 1 when a frame runs past the end.
    float f = duration_ <= 0.f ? 1.f : std::min(elapsed_ / duration_, 1.f);
    if (apply_) apply_(Evaluate(ease_, f));
    if (f >= 1.f) Finish();
    return !dead_;
}

TweenPtr StartTween(Object* target, float duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto t = std::make_shared<Tween>(target, duration, std::move(begin), std::move(apply));
    // Nothing is applied yet, so the caller can still chain SetEase, SetDelay or OnComplete before
    // the first step.
    TheRunner().tweens.push_back(t);
    return t;
}

int KillTweens(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completions may start new tweens and so change the runner's list; the loop walks a copy. The
    // new ones are not killed by this call.
    auto copy = TheRunner().tweens;
    for (auto& t : copy)
        if (t->IsActive() && t->target() == target->id()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int ActiveTweenCount() {
    auto& ts = TheRunner().tweens;
    // Counts by state instead of size, because killed tweens stay in the list until the next step
    // ends.
    return static_cast<int>(std::count_if(ts.begin(), ts.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

namespace {
// Drives a value of type V from its value at the start to `to`, through get/set on a live target.
template <class V, class Get, class Set>
TweenPtr TweenTo(Object* target, V to, float duration, Get get, Set set) {
    // Shared by both callbacks: the first writes the start value and the second reads it each
    // frame. For 2 to 10 with the default OutQuad, half the duration gives f = 0.75 and so the
    // value 8. Curves that overshoot carry it past `to` for a while.
    auto from = std::make_shared<V>();
    Ref<Object> ref(target);
    return StartTween(
        target, duration,
        [ref, from, get] {
            if (ref) *from = get();
        },
        [ref, from, to, set](float f) {
            if (ref) set(*from + (to - *from) * f);
        });
}
}  // namespace

TweenPtr DOFillAmount(Image* image, float to, float duration) {
    Ref<Image> r(image);
    return TweenTo<float>(
        image, to, duration, [r] { return r->fillAmount(); }, [r](float v) { r->SetFillAmount(v); });
}

TweenPtr DOMove(Transform* t, Vector3 to, float duration) {
    Ref<Transform> r(t);
    return TweenTo<Vector3>(
        t, to, duration, [r] { return r->position(); }, [r](Vector3 v) { r->SetPosition(v); });
}

TweenPtr DOLocalMove(Transform* t, Vector3 to, float duration) {
    Ref<Transform> r(t);
    return TweenTo<Vector3>(
        t, to, duration, [r] { return r->localPosition; }, [r](Vector3 v) { r->localPosition = v; });
}

TweenPtr DOScale(Transform* t, Vector3 to, float duration) {
    Ref<Transform> r(t);
    return TweenTo<Vector3>(
        t, to, duration, [r] { return r->localScale; }, [r](Vector3 v) { r->localScale = v; });
}

TweenPtr DOScale(Transform* t, float to, float duration) { return DOScale(t, Vector3{to, to, to}, duration); }

namespace {
// Arcs of height `power` from where the transform is (world or local) to `to`.
TweenPtr Jump(Transform* t, Vector3 to, float power, int jumps, float duration, bool local) {
    Ref<Transform> r(t);
    auto from = std::make_shared<Vector3>();
    // At least one arc; zero or a negative count would otherwise break the phase below.
    jumps = std::max(jumps, 1);
    auto tw = StartTween(
        t, duration, [r, from, local] { *from = local ? r->localPosition : r->position(); },
        [r, from, to, power, jumps, local](float f) {
            Vector3 p = *from + (to - *from) * f;
            // The phase runs 0..1 within each arc, and 4 * phase * (1 - phase) peaks at 1 in its
            // middle. With two jumps, f = 0.25 gives phase 0.5 and the full `power`.
            float phase = std::fmod(f * static_cast<float>(jumps), 1.f);
            if (f < 1.f) p.y += power * 4.f * phase * (1.f - phase);
            if (local) r->localPosition = p;
            else r->SetPosition(p);
        });
    // Replaces the default OutQuad, which would make the first arcs quicker than the last.
    tw->SetEase(Ease::Linear);
    return tw;
}
}  // namespace

TweenPtr DOJump(Transform* t, Vector3 to, float power, int jumps, float duration) {
    return Jump(t, to, power, jumps, duration, false);
}

TweenPtr DOLocalJump(Transform* t, Vector3 to, float power, int jumps, float duration) {
    return Jump(t, to, power, jumps, duration, true);
}

namespace {
// A decaying zig-zag offset: full strength at the start, none at the end.
float ShakeOffset(float f, float strength, int vibrato, float phase) {
    // `phase` is in whole turns, not radians. With vibrato 10 and phase 0, f = 0.525 lies a
    // quarter turn into a swing, so the offset is 0.475 * strength.
    return strength * (1.f - f) * std::sin((f * static_cast<float>(std::max(vibrato, 1)) + phase) * 2.f * Mathf::PI);
}
}  // namespace

TweenPtr DOShakePosition(Transform* t, float duration, float strength, int vibrato) {
    Ref<Transform> r(t);
    auto base = std::make_shared<Vector3>();
    auto tw = StartTween(
        t, duration, [r, base] { *base = r->localPosition; },
        [r, base, strength, vibrato](float f) {
            // The axes are about a third of a turn apart, so they do not swing together along one
            // diagonal. Offsets are added to the captured base, not to the current position, so
            // they do not pile up.
            r->localPosition =
                *base + Vector3{ShakeOffset(f, strength, vibrato, 0.f), ShakeOffset(f, strength, vibrato, 0.33f),
                                ShakeOffset(f, strength, vibrato, 0.66f)};
            if (f >= 1.f) r->localPosition = *base;
        });
    tw->SetEase(Ease::Linear);
    return tw;
}

TweenPtr DOShakeScale(Transform* t, float duration, float strength, int vibrato) {
    Ref<Transform> r(t);
    auto base = std::make_shared<Vector3>();
    auto tw = StartTween(
        t, duration, [r, base] { *base = r->localScale; },
        [r, base, strength, vibrato](float f) {
            // One offset serves all three axes, so the proportions change only as far as the base
            // scale is uneven.
            float s = ShakeOffset(f, strength, vibrato, 0.f);
            r->localScale = *base + Vector3{s, s, s};
            if (f >= 1.f) r->localScale = *base;
        });
    tw->SetEase(Ease::Linear);
    return tw;
}

TweenPtr DOValue(Object* target, float from, float to, float duration, std::function<void(float)> set) {
    Ref<Object> r(target);
    // Needs no `begin`, since the start value is given by the caller.
    return StartTween(target, duration, nullptr, [r, from, to, set](float f) {
        if (r) set(from + (to - from) * f);
    });
}

}  // namespace engine
