#pragma once
// Tweens: a value driven from where it is to a goal over a duration, once per frame after
// LateUpdate. Each tween belongs to a target object and dies with it.
//
//   DOFillAmount(bar, 0.8f, 0.1f)->SetEase(Ease::InOutQuart);
#include <functional>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Image;
class Transform;

class Tween {
public:
    /// `apply` gets the eased fraction 0..1; `begin` runs once when the delay is over (captures start values).
    Tween(Object* target, float duration, std::function<void()> begin, std::function<void(float)> apply);

    Tween* SetEase(Ease e) {
        ease_ = e;
        return this;
    }
    Tween* SetDelay(float seconds) {
        delay_ = seconds;
        return this;
    }
    /// True: runs on real time, so it goes on while the game is paused.
    Tween* SetUpdate(bool unscaledTime) {
        unscaled_ = unscaledTime;
        return this;
    }
    Tween* OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return this;
    }
    /// Stops it; with complete, jumps to the end and calls the completion first.
    void Kill(bool complete = false);
    bool IsActive() const { return !dead_; }
    bool IsComplete() const { return completed_; }
    ObjectId target() const { return target_; }

    /// Advances by the frame's time; false once it is over. The tween runner calls this.
    bool Advance(float scaledDt, float unscaledDt);

private:
    void Finish();
    ObjectId target_;
    float duration_;
    float delay_ = 0.f;
    float elapsed_ = 0.f;
    bool began_ = false, dead_ = false, completed_ = false, unscaled_ = false;
    Ease ease_ = Ease::OutQuad;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

/// Starts a tween of the running engine.
TweenPtr StartTween(Object* target, float duration, std::function<void()> begin, std::function<void(float)> apply);
/// Kills every tween of a target (optionally completing them).
int KillTweens(const Object* target, bool complete = false);
/// Number of running tweens (tests).
int ActiveTweenCount();

TweenPtr DOFillAmount(Image* image, float to, float duration);
TweenPtr DOMove(Transform* t, Vector3 to, float duration);
TweenPtr DOLocalMove(Transform* t, Vector3 to, float duration);
TweenPtr DOScale(Transform* t, Vector3 to, float duration);
TweenPtr DOScale(Transform* t, float to, float duration);
/// Moves to `to` in `jumps` arcs of height `power`.
TweenPtr DOJump(Transform* t, Vector3 to, float power, int jumps, float duration);
/// As DOJump, on the local position.
TweenPtr DOLocalJump(Transform* t, Vector3 to, float power, int jumps, float duration);
/// Shakes the local position by up to `strength` and comes back to where it was.
TweenPtr DOShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10);
/// Shakes the local scale by up to `strength` and comes back.
TweenPtr DOShakeScale(Transform* t, float duration, float strength = 1.f, int vibrato = 10);
/// A float from `from` to `to`, handed to `set` every frame (owned by `target`).
TweenPtr DOValue(Object* target, float from, float to, float duration, std::function<void(float)> set);

}  // namespace engine
