/*
 * A car entering a BarrierManagerNetwork trigger raises the arm locally and sends CmdOpenBarrier;
 * the server checks the request, moves its own animator and has RpcOpenBarrier do the same
 * elsewhere. The trigger's id has to equal the NetId of a registry record, or no animator is
 * found. IsOpen on the trigger and opened_ on the server each stop repeats.
 * OpenDoorsTriggerNetwork works apart from this and sends nothing.
 */
#include "online/NetworkBarrier.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/CarController.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "online/ClientInstance.hpp"

using namespace engine;
namespace net = engine::net;

const net::NetClass& NetworkBarrier::NetDescription() const {
    static const net::NetClass cls = net::NetClass::Of<NetworkBarrier>("NetworkBarrier")
                                         .Command<&NetworkBarrier::CmdOpenBarrier>("CmdOpenBarrier", net::NoAuthority)
                                         .Rpc<&NetworkBarrier::RpcOpenBarrier>("RpcOpenBarrier");
    return cls;
}

Animator* NetworkBarrier::GetAnimatorById(int id) const {
    for (const Animator_& a : animators)
        if (a.NetId == id) return a.Animator.get();
    return nullptr;
}

void NetworkBarrier::CmdOpenBarrier(int32_t id, bool open) {
    if (Command<&NetworkBarrier::CmdOpenBarrier>(id, open)) return;
    net::NetworkConnection* sender = commandSender();
    Animator* animator = GetAnimatorById(id);
    if (!animator) return Debug::LogError("Animator not found for id on sv: " + std::to_string(id));
    // A call without a sender, or from the host's own connection, may also close a barrier; a
    // remote client may not.
    if (!open && sender && !sender->isLocal())
        return Debug::LogWarning("CmdOpenBarrier: " + sender->Describe() + " may only open barrier " +
                                 std::to_string(id));
    // Each barrier opens once; a repeated request changes nothing and goes to nobody.
    if (open && opened_.count(id)) return;
    // Comes after the repeat test, so a late duplicate from a car that has driven on is ignored
    // rather than refused.
    if (open && sender && !sender->isLocal() && !NearTrigger(*sender, id))
        return net::NetworkServer::Refuse(*sender, "CmdOpenBarrier from " + sender->Describe() +
                                                       " refused: its car is not near barrier " + std::to_string(id));
    if (open) opened_.insert(id);
    else opened_.erase(id);
    animator->SetBool("Open", open);
    net::NetworkIdentity* player = sender ? sender->identity.get() : nullptr;
    // With no asking player the id sent is 0, which matches no spawned player, so no client skips
    // the change.
    RpcOpenBarrier(id, open, player ? player->netId() : 0);
}

bool NetworkBarrier::NearTrigger(const net::NetworkConnection& conn, int32_t id) const {
    const CarController* car = ClientInstance::CarOf(conn);
    if (!car) return false;
    const Vector3 at = car->transform()->position();
    for (BarrierManagerNetwork* trigger : FindObjectsOfType<BarrierManagerNetwork>())
        if (trigger->id == id)
            if (auto* zone = trigger->GetComponent<BoxCollider>())
                return Vector3::Distance(zone->ClosestPoint(at), at) <= kNearTrigger;
    return false;
}

void NetworkBarrier::RpcOpenBarrier(int32_t id, bool open, uint32_t netId) {
    if (ClientRpc<&NetworkBarrier::RpcOpenBarrier>(id, open, netId)) return;
    const net::NetworkIdentity* local = net::NetworkClient::localPlayer();
    // The asking peer raised its arm in OnTriggerEnter already.
    if (local && local->netId() == netId) return;
    Animator* animator = GetAnimatorById(id);
    if (!animator) return Debug::LogError("Animator not found for id on client: " + std::to_string(id));
    animator->SetBool("Open", open);
}

void BarrierManagerNetwork::Start() {
    // References set beforehand are kept; the searches only fill empty ones.
    if (!networkBarrier) networkBarrier = FindObjectOfType<NetworkBarrier>(true);
    if (!Open) Open = GetComponentInParent<Animator>();
}

void BarrierManagerNetwork::OnTriggerEnter(Collider* other) {
    // The tag is tested on the collider itself, the controller on it or its parents. After the
    // first car, further entries end here.
    if (IsOpen || !other->CompareTag("Player") || !other->GetComponentInParent<CarController>()) return;
    IsOpen = true;
    // The arm rises here at once; the server's word raises it on the other peers.
    if (Open) Open->SetBool("Open", true);
    // A network id of 0 means the registry is not spawned on the network, so the barrier opens on
    // this peer alone.
    if (networkBarrier && networkBarrier->netId() != 0) networkBarrier->CmdOpenBarrier(id, true);
}

std::string BarrierManagerNetwork::InspectState() const {
    // Reads the animator's flag instead of IsOpen, so a barrier raised by the server's message
    // reports open too.
    return Open && Open->GetBool("Open") ? "barrier open" : "barrier closed";
}

void OpenDoorsTriggerNetwork::OnTriggerEnter(Collider* other) {
    Debug::Log(other->gameObject()->name);
    // Unlike the barrier trigger, this one goes by the collider's layer and opens once.
    if (IsOpen || other->gameObject()->layer != CarLayer) return;
    if (Open) Open->SetBool("Open", true);
    IsOpen = true;
}
