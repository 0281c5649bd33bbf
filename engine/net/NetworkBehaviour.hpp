#pragma once
// Networked components: synchronised variables, commands, client RPCs and target RPCs.
//
// A networked class derives from NetworkBehaviour, sits on (or under) an object with a
// NetworkIdentity, and describes its wire surface once in NetDescription():
//
//   const net::NetClass& NetDescription() const override {
//       static const net::NetClass cls = net::NetClass::Of<Car>("Car")
//           .Var(&Car::playerName, &Car::OnNameChange)   // bit 1, hook (old, new) on clients
//           .Var(&Car::isReady)                          // bit 2
//           .Command<&Car::CmdSetup>("CmdSetup")         // client -> server, owner only
//           .Command<&Car::CmdWin>("CmdWin", net::NoAuthority)
//           .Rpc<&Car::RpcReceive>("RpcReceive")         // server -> every client, the host's too
//           .Target<&Car::TargetSpawned>("TargetSpawned");// server -> the owner
//       return cls;
//   }
//
// A remote call is one method whose first line hands it to the library; the rest of the body is
// what runs on the receiving side:
//
//   void Car::CmdSetup(std::string name, int level) {
//       if (Command<&Car::CmdSetup>(name, level)) return;   // sent: the server runs the rest
//       playerName = name;                                    // on the server
//   }
//
// Synchronised variables are plain fields, written on the server only; the library compares them
// with what it last sent once a frame, sends a change as a 64-bit mask (bit i for the i-th Var)
// followed by the changed values, and a full state to a peer that receives the object. Hooks run on
// every client when a value changes, on the host as the server sets it.
//
// Every call received goes through one guard: a command where no server is active ("Command
// CmdX called on client."), an RPC or target RPC where no client is active ("RPC RpcX called on
// server.", "TargetRPC TargetX called on server."), a command from a connection that does not own
// the object (unless the call waives it), and arguments that do not decode are dropped with one log
// line; a handler that throws is logged and the peer goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/net/NetCodec.hpp"

namespace engine {
class GameObject;
}

namespace engine::net {

class NetworkIdentity;
class NetworkConnection;
class NetworkBehaviour;

// Object references travel as their net id (0 for none) and resolve on the receiving peer.
void NetWrite(NetWriter& w, NetworkIdentity* v);
void NetRead(NetReader& r, NetworkIdentity*& v);
void NetWrite(NetWriter& w, GameObject* v);
void NetRead(NetReader& r, GameObject*& v);

enum class CallKind : uint8_t { Command, ClientRpc, TargetRpc };

struct CallOptions {
    bool requiresAuthority = true;  ///< commands: only the owner's connection may send it
    int channel = 0;                ///< 0 reliable and ordered, 1 unreliable
};
/// For a command any client may send; the body finds the sender with commandSender().
inline constexpr CallOptions NoAuthority{false, 0};
/// For an unreliable call (transform snapshots).
inline constexpr CallOptions Unreliable{true, 1};

namespace detail {

template <class T>
struct MemberSig;
template <class C, class... P>
struct MemberSig<void (C::*)(P...)> {
    using Class = C;
    using Args = std::tuple<std::decay_t<P>...>;
    static void Write(NetWriter& w, const std::decay_t<P>&... args) { (NetWrite(w, args), ...); }
};

template <auto M>
struct CallSlot {
    static inline int index = -1;
};

struct SyncVarEntry {
    const char* name;
    std::function<void(const NetworkBehaviour&, NetWriter&)> write;
    /// Decodes a value; the applier sets it and runs the hook when the value changed.
    std::function<std::function<void(NetworkBehaviour&)>(NetReader&)> decode;
    /// The hook for a change made on this peer's server (host), given the old value's bytes.
    std::function<void(NetworkBehaviour&, const std::vector<uint8_t>& oldBytes)> hostHook;
};

struct CallEntry {
    std::string name;
    CallKind kind;
    CallOptions options;
    /// Decodes the arguments; false when they do not decode (nothing was called).
    std::function<bool(NetworkBehaviour&, NetReader&)> invoke;
};

/// Set while the library runs a call's body, so that the body's hand-over line lets it through.
struct Dispatching {
    const NetworkBehaviour* target = nullptr;
    int index = -1;
};
extern Dispatching g_dispatching;

}  // namespace detail

/// The wire surface of one networked class: its synchronised variables and remote calls, in order.
class NetClass {
public:
    template <class C>
    static NetClass Of(const char* className) {
        NetClass c;
        c.className = className;
        return c;
    }

    template <class C, class T>
    NetClass& Var(T C::*field) {
        return AddVar<C, T>(field, nullptr);
    }
    template <class C, class T>
    NetClass& Var(T C::*field, void (C::*hook)(T, T)) {
        return AddVar<C, T>(field, hook);
    }

    template <auto M>
    NetClass& Command(const char* name, CallOptions o = {}) {
        return AddCall<M>(name, CallKind::Command, o);
    }
    template <auto M>
    NetClass& Rpc(const char* name, CallOptions o = {}) {
        return AddCall<M>(name, CallKind::ClientRpc, o);
    }
    template <auto M>
    NetClass& Target(const char* name, CallOptions o = {}) {
        return AddCall<M>(name, CallKind::TargetRpc, o);
    }

    std::string className;
    std::vector<detail::SyncVarEntry> vars;  ///< at most 64
    std::vector<detail::CallEntry> calls;    ///< at most 255

private:
    template <class C, class T>
    NetClass& AddVar(T C::*field, void (C::*hook)(T, T));
    template <auto M>
    NetClass& AddCall(const char* name, CallKind kind, CallOptions o);
};

class NetworkBehaviour : public Behaviour {
public:
    NetworkBehaviour() = default;
    NetworkBehaviour(const NetworkBehaviour& o) : Behaviour(o) {}  // a copy has sent nothing yet

    /// The class's synchronised variables and calls; a class without either keeps the empty one.
    virtual const NetClass& NetDescription() const;

    NetworkIdentity* netIdentity() const;
    uint32_t netId() const;
    bool isServer() const;       ///< spawned by this peer's active server
    bool isClient() const;       ///< spawned on this peer's active client
    bool isLocalPlayer() const;  ///< the player object of this peer's own connection
    bool hasAuthority() const;   ///< this peer's client owns the object
    /// On the server: the owner's connection (null for a server-owned object).
    NetworkConnection* connectionToClient() const;
    /// Inside a command's body on the server: the connection that sent it.
    NetworkConnection* commandSender() const;

    // ---- lifecycle notifications, on the objects of a spawn
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartAuthority() {}

    /// Writes this component's state: everything when `initialState`, else the mask of
    /// syncVarDirtyBits() and the changed variables. Override to add custom state (call the base).
    virtual void OnSerialize(NetWriter& w, bool initialState);
    /// Reads what OnSerialize wrote; a failed read marks `r` failed and changes nothing.
    virtual void OnDeserialize(NetReader& r, bool initialState);

    /// Bits of the variables that changed since the last send (valid while serializing).
    uint64_t syncVarDirtyBits() const { return dirtyBits_; }
    /// Marks custom state as changed, so that the next send carries a delta for this component.
    void SetDirtyBit(uint64_t bits) { customDirty_ |= bits; }

    // ---- the hand-over line at the top of a remote call's body (see the header comment).
    /// True when the call was handed on (sent, or refused and logged): the caller returns.
    template <auto M, class... A>
    bool Command(const A&... args) {
        return Call<M>(CallKind::Command, args...);
    }
    template <auto M, class... A>
    bool ClientRpc(const A&... args) {
        return Call<M>(CallKind::ClientRpc, args...);
    }
    template <auto M, class... A>
    bool TargetRpc(const A&... args) {
        return Call<M>(CallKind::TargetRpc, args...);
    }

    // ---- used by the library
    /// Compares the variables with what was last sent; returns the dirty mask (and keeps it).
    uint64_t CollectDirty();
    /// Takes the current values as sent (after a spawn or a delta).
    void MarkSent();
    /// Runs the hooks of the dirty variables for a change made by this peer's server.
    void RunHostHooks();
    uint8_t componentIndex = 0;

private:
    template <auto M, class... A>
    bool Call(CallKind kind, const A&... args) {
        const NetClass& cls = NetDescription();
        const int index = detail::CallSlot<M>::index;
        if (detail::g_dispatching.target == this && detail::g_dispatching.index == index) {
            detail::g_dispatching = {};
            return false;  // the library is running this body: let it through
        }
        NetWriter w;
        detail::MemberSig<decltype(M)>::Write(w, args...);
        Send(cls, index, kind, w);
        return true;
    }
    void Send(const NetClass& cls, int index, CallKind kind, const NetWriter& args);

    std::vector<std::vector<uint8_t>> sent_;
    uint64_t dirtyBits_ = 0;
    uint64_t customDirty_ = 0;
};

// ---------------------------------------------------------------- templates

template <class C, class T>
NetClass& NetClass::AddVar(T C::*field, void (C::*hook)(T, T)) {
    detail::SyncVarEntry e;
    e.name = "var";
    e.write = [field](const NetworkBehaviour& b, NetWriter& w) { NetWrite(w, static_cast<const C&>(b).*field); };
    e.decode = [field, hook](NetReader& r) -> std::function<void(NetworkBehaviour&)> {
        auto value = std::make_shared<T>();
        NetRead(r, *value);
        return [field, hook, value](NetworkBehaviour& b) {
            C& c = static_cast<C&>(b);
            NetWriter before, after;
            NetWrite(before, c.*field);
            NetWrite(after, *value);
            if (before.bytes() == after.bytes()) return;
            T old = std::move(c.*field);
            c.*field = *value;
            if (hook) (c.*hook)(std::move(old), *value);
        };
    };
    if (hook)
        e.hostHook = [field, hook](NetworkBehaviour& b, const std::vector<uint8_t>& oldBytes) {
            C& c = static_cast<C&>(b);
            T old{};
            NetReader r(oldBytes);
            NetRead(r, old);
            (c.*hook)(std::move(old), c.*field);
        };
    vars.push_back(std::move(e));
    return *this;
}

template <auto M>
NetClass& NetClass::AddCall(const char* name, CallKind kind, CallOptions o) {
    using Sig = detail::MemberSig<decltype(M)>;
    using C = typename Sig::Class;
    detail::CallSlot<M>::index = static_cast<int>(calls.size());
    const int index = detail::CallSlot<M>::index;
    detail::CallEntry e;
    e.name = name;
    e.kind = kind;
    e.options = o;
    e.invoke = [index](NetworkBehaviour& b, NetReader& r) {
        typename Sig::Args args;
        std::apply([&](auto&... a) { (NetRead(r, a), ...); }, args);
        if (r.failed()) return false;
        if (!r.atEnd()) {
            r.Fail("bytes left after the arguments");
            return false;
        }
        detail::Dispatching saved = detail::g_dispatching;
        detail::g_dispatching = {&b, index};
        struct Restore {
            detail::Dispatching s;
            ~Restore() { detail::g_dispatching = s; }
        } restore{saved};
        std::apply([&](auto&... a) { (static_cast<C&>(b).*M)(a...); }, args);
        return true;
    };
    calls.push_back(std::move(e));
    return *this;
}

}  // namespace engine::net
