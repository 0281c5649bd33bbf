/*
 * Plays curves into component fields and moves parts through clips, at most one clip at a time,
 * all on frame time scaled by speed. Update picks a clip, poses it by elapsed fraction and hands
 * it to Finish, which records the new state before raising the end event.
 */
#include "engine/render/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

const AnimationClip* Animator::playingClip() const {
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(playing_)] : nullptr;
}

void Animator::Pose(const AnimationClip& clip, float fraction) const {
    Transform* t = clip.target.get();
    if (!t) return;
    if (!(clip.fromPosition == clip.toPosition))
        t->localPosition = Vector3::Lerp(clip.fromPosition, clip.toPosition, fraction);
    if (!(clip.fromEuler == clip.toEuler))
        t->localRotation = Quaternion::Euler(Vector3::Lerp(clip.fromEuler, clip.toEuler, fraction));
}

void Animator::Play(const std::string& state) {
    currentState = state;
    playing_ = -1;
    for (const AnimationClip& c : clips)
        if (c.name == state) Pose(c, 1.f);
}

void Animator::Finish(const AnimationClip& clip) {
    currentState = clip.name;
    playing_ = -1;
    if (clip.endEvent.empty()) return;
    // Copied because a called method may change clips, which would leave the clip reference
    // dangling.
    const std::string event = clip.endEvent;
    // Ids are gathered first, since a method may add or remove components; each is resolved again
    // just before its call.
    std::vector<ObjectId> receivers;
    for (const auto& c : gameObject()->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            if (const MethodTable* table = b->GetMethodTable())
                if (std::any_of(table->begin(), table->end(), [&](const MethodEntry& m) { return m.name == event; }))
                    receivers.push_back(b->id());
    for (ObjectId id : receivers)
        if (auto* b = dynamic_cast<Behaviour*>(Object::Resolve(id))) b->CallMethod(event);
}

void Animator::Update() {
    const float dt = Time::deltaTime * speed;

    if (!floatChannels.empty()) {
        channelTime_ += dt;
        for (const FloatChannel& ch : floatChannels) {
            Component* target = ch.target.get();
            if (!target || !ch.set) continue;
            const float length = ch.curve.length();
            // A looping curve of length 2 is read at 1 when channelTime_ is 5; without loop,
            // Evaluate holds the last key's value.
            const float t = ch.loop && length > 0.f ? std::fmod(channelTime_, length) : channelTime_;
            ch.set(target, ch.curve.Evaluate(t));
        }
    }

    if (playing_ < 0) {
        for (size_t i = 0; i < clips.size(); ++i) {
            // List order decides between several set parameters. The current state is skipped, so
            // a bool left true does not replay its clip, but two left true make their clips
            // alternate.
            if (!GetBool(clips[i].parameter) || clips[i].name == currentState) continue;
            playing_ = static_cast<int>(i);
            clipTime_ = 0.f;
            break;
        }
    }
    if (const AnimationClip* clip = playingClip()) {
        // A clip started above advances in the same Update: with length 0.5 and dt 0.1 its first
        // pose is at 0.2.
        clipTime_ += dt;
        const float fraction = clip->length > 0.f ? Mathf::Clamp01(clipTime_ / clip->length) : 1.f;
        Pose(*clip, fraction);
        if (fraction >= 1.f) Finish(*clip);
    }
}

}  // namespace engine
