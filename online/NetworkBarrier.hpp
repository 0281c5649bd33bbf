#pragma once
// The scene's registry of the barriers that open for every player of an online match: one networked
// scene object per online driving scene. A barrier's trigger asks it to open the barrier by
// number; the server opens it and tells every client, and each client but the one that asked
// opens its own copy. Barrier numbers agree on every peer because every peer spawns the level's
// objects in file order.
//
// The server opens only a barrier the level holds, takes a client's request only to open, only
// once a barrier, and only while its own copy of that client's car is near the barrier's trigger.
// Fields set in scenes/MapScenes.cpp (BuildMatch); the level loader fills the registry.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/render/Animator.hpp"

class NetworkBarrier : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(NetworkBarrier)

    struct Animator_ {
        int NetId = 0;  ///< the barrier's number, not a network id
        engine::Ref<engine::Animator> Animator;
    };
    std::vector<Animator_> animators;
    /// Metres from a barrier's trigger within which a client's car may ask for it: the car's
    /// half length (the trigger sees its body) and the poses still on their way.
    static constexpr float kNearTrigger = 5.f;

    const engine::net::NetClass& NetDescription() const override;

    /// The animator of the first record numbered `id`; null when there is none.
    engine::Animator* GetAnimatorById(int id) const;
    void CmdOpenBarrier(int32_t id, bool open);
    void RpcOpenBarrier(int32_t id, bool open, uint32_t netId);

private:
    /// Server: whether the car of `conn` is near the trigger of barrier `id`.
    bool NearTrigger(const engine::net::NetworkConnection& conn, int32_t id) const;
    std::set<int32_t> opened_;  // server: barriers opened so far
};
