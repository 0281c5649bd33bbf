/*
 * Carries a component's synchronised variables and remote calls between peers as bytes.
 * CollectDirty encodes the fields and compares them with sent_, OnSerialize writes those that
 * differ, and OnDeserialize decodes and applies them on the receiving side. A delta's OnSerialize
 * and RunHostHooks both rely on the mask CollectDirty leaves in dirtyBits_, so they belong after
 * it and before MarkSent, which clears the mask and replaces the old bytes. Calls end in Send,
 * which puts an address before the encoded arguments. Ownership and role are asked of the
 * NetworkIdentity on the object or above it.
 */
#include "engine/net/NetworkBehaviour.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine::net {

namespace detail {
// NetworkBehaviour::Call clears this on its first match, so a body that calls the same method on
// the same object again sends that second call instead of running it.
Dispatching g_dispatching;
}

void NetWrite(NetWriter& w, NetworkIdentity* v) { w.WriteUInt32(v ? v->netId() : 0); }

void NetRead(NetReader& r, NetworkIdentity*& v) {
    const uint32_t id = r.ReadUInt32();
    // On a host both tables exist and the server's is used. Id 0 or a failed read gives null
    // without a lookup.
    v = id && r.ok() ? (NetworkServer::active() ? NetworkServer::FindSpawned(id) : NetworkClient::FindSpawned(id))
                     : nullptr;
}

void NetWrite(NetWriter& w, GameObject* v) {
    // Looks only on the object itself, unlike netIdentity(), which also searches its parents: a
    // child without its own NetworkIdentity travels as 0 and arrives as null.
    NetWrite(w, v ? v->GetComponent<NetworkIdentity>() : static_cast<NetworkIdentity*>(nullptr));
}

void NetRead(NetReader& r, GameObject*& v) {
    NetworkIdentity* id = nullptr;
    NetRead(r, id);
    v = id ? id->gameObject() : nullptr;
}

const NetClass& NetworkBehaviour::NetDescription() const {
    static const NetClass empty = NetClass::Of<NetworkBehaviour>("NetworkBehaviour");
    return empty;
}

NetworkIdentity* NetworkBehaviour::netIdentity() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<NetworkIdentity>() : nullptr;
}

uint32_t NetworkBehaviour::netId() const {
    auto* id = netIdentity();
    return id ? id->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
    auto* id = netIdentity();
    return id && id->isServer();
}

bool NetworkBehaviour::isClient() const {
    auto* id = netIdentity();
    return id && id->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
    auto* id = netIdentity();
    return id && id->isLocalPlayer();
}

bool NetworkBehaviour::hasAuthority() const {
    auto* id = netIdentity();
    return id && id->hasAuthority();
}

NetworkConnection* NetworkBehaviour::connectionToClient() const {
    auto* id = netIdentity();
    return id ? id->connectionToClient() : nullptr;
}

NetworkConnection* NetworkBehaviour::commandSender() const { return NetState::Get().currentSender; }

// ---------------------------------------------------------------- state

void NetworkBehaviour::OnSerialize(NetWriter& w, bool initialState) {
    const auto& vars = NetDescription().vars;
    if (initialState) {
        for (const auto& v : vars) v.write(*this, w);
        return;
    }
    // Drops custom bits that have no variable behind them: with 3 variables the limit is (1 << 3)
    // - 1 = 7, so custom bit 8 makes CollectDirty report a change but is not in the written mask.
    // 64 variables take the other branch because shifting a 64-bit value by 64 is undefined.
    const uint64_t mask = vars.size() >= 64 ? dirtyBits_ : dirtyBits_ & ((uint64_t{1} << vars.size()) - 1);
    w.WriteUInt64(mask);
    for (size_t i = 0; i < vars.size(); ++i)
        if (mask & (uint64_t{1} << i)) vars[i].write(*this, w);
}

void NetworkBehaviour::OnDeserialize(NetReader& r, bool initialState) {
    const auto& vars = NetDescription().vars;
    uint64_t mask = ~uint64_t{0};
    if (!initialState) {
        mask = r.ReadUInt64();
        // With 3 variables a mask of 9 leaves 1 after the shift and fails the reader, so the loop
        // below decodes nothing.
        if (vars.size() < 64 && (mask >> vars.size()) != 0) r.Fail("a change names a variable that does not exist");
    }
    // Decode everything first: a message that fails half way changes nothing.
    std::vector<std::function<void(NetworkBehaviour&)>> apply;
    for (size_t i = 0; i < vars.size() && r.ok(); ++i)
        if (mask & (uint64_t{1} << i)) apply.push_back(vars[i].decode(r));
    if (r.failed()) return;
    // Values are set in declaration order, each followed by its hook, so a hook still sees the old
    // values of variables declared after its own.
    for (auto& a : apply) a(*this);
}

uint64_t NetworkBehaviour::CollectDirty() {
    const auto& vars = NetDescription().vars;
    if (sent_.size() != vars.size()) MarkSent();
    // The mask is rebuilt on each call: a field sent as 5, set to 7 and back to 5 before the next
    // call is not dirty.
    dirtyBits_ = customDirty_;
    for (size_t i = 0; i < vars.size() && i < 64; ++i) {
        NetWriter w;
        vars[i].write(*this, w);
        if (w.bytes() != sent_[i]) dirtyBits_ |= uint64_t{1} << i;
    }
    return dirtyBits_;
}

void NetworkBehaviour::MarkSent() {
    const auto& vars = NetDescription().vars;
    sent_.resize(vars.size());
    for (size_t i = 0; i < vars.size(); ++i) {
        NetWriter w;
        vars[i].write(*this, w);
        sent_[i] = std::move(w.bytes());
    }
    dirtyBits_ = customDirty_ = 0;
}

void NetworkBehaviour::RunHostHooks() {
    const auto& vars = NetDescription().vars;
    for (size_t i = 0; i < vars.size() && i < 64; ++i)
        if ((dirtyBits_ & (uint64_t{1} << i)) && vars[i].hostHook && i < sent_.size())
            vars[i].hostHook(*this, sent_[i]);
}

// ---------------------------------------------------------------- calls

void NetworkBehaviour::Send(const NetClass& cls, int index, CallKind kind, const NetWriter& args) {
    // The index is still -1 for a method that NetDescription() never registered.
    if (index < 0 || index >= static_cast<int>(cls.calls.size())) {
        Debug::LogError("A remote call of " + cls.className + " is not in its NetDescription");
        return;
    }
    const detail::CallEntry& e = cls.calls[static_cast<size_t>(index)];
    NetworkIdentity* id = netIdentity();
    NetState& s = NetState::Get();
    if (!id || id->netId() == 0) {
        Debug::LogError(e.name + " called on " + name() + ", which is not spawned.");
        return;
    }
    NetWriter msg;
    const Msg kindByte = kind == CallKind::Command     ? Msg::Command
                         : kind == CallKind::ClientRpc ? Msg::Rpc
                                                       : Msg::Target;
    msg.WriteByte(static_cast<uint8_t>(kindByte));
    msg.WriteUInt32(id->netId());
    msg.WriteByte(componentIndex);
    msg.WriteByte(static_cast<uint8_t>(index));
    msg.WriteBytes(args.bytes().data(), args.size());
    switch (kind) {
        case CallKind::Command:
            if (!s.clientActive) return Debug::LogError("Command " + e.name + " called without an active client.");
            if (e.options.requiresAuthority && !id->hasAuthority())
                return Debug::LogWarning("Command " + e.name + " called on an object without authority.");
            SendToServer(msg, e.options.channel);
            return;
        case CallKind::ClientRpc:
            if (!s.serverActive) return Debug::LogError("RPC " + e.name + " called without an active server.");
            // Peers that have not loaded the server's scene are skipped, and the call is not kept
            // for them.
            for (auto& [cid, conn] : s.connections)
                if (conn->isReady) SendToConnection(*conn, msg, e.options.channel);
            return;
        case CallKind::TargetRpc: {
            if (!s.serverActive) return Debug::LogError("TargetRPC " + e.name + " called without an active server.");
            NetworkConnection* owner = id->connectionToClient();
            if (!owner) return Debug::LogError("TargetRPC " + e.name + " called on an object without an owner.");
            SendToConnection(*owner, msg, e.options.channel);
            return;
        }
    }
}

}  // namespace engine::net
