/*
 * Limits the log lines and refused messages of a remote connection. Refuse charges two allowances,
 * one for staying connected and one for log lines; lines over the limit are counted and later
 * summed up by the frame sync. The drop itself waits until ServerReceive has finished with the
 * message.
 */
#include "engine/core/Time.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine::net {

namespace {

std::string LeftOut(int count) { return "(" + std::to_string(count) + " more refused commands left out)"; }

}  // namespace

void NetworkServer::Refuse(NetworkConnection& from, const std::string& why, LogType type) {
    // The host's own client is this process: nothing of it is flooding.
    if (from.isLocal()) return Debug::LogAs(type, why);
    const float now = Time::realtimeSinceStartup;
    // Only marks the connection, because the caller is still using it.
    if (!from.refusalAllowance.Take(now)) from.refusedTooMany = true;
    if (from.refusalLog.Take(now)) Debug::LogAs(type, why);
    else ++from.refusalsLeftOut;
}

// Bounds the log as Refuse does, without counting towards a drop.
void NetworkServer::LogRefusal(NetworkConnection& from, const std::string& why) {
    if (from.isLocal() || from.refusalLog.Take(Time::realtimeSinceStartup)) Debug::LogWarning(why);
    else ++from.refusalsLeftOut;
}

void ServerReportLeftOutRefusals() {
    const float now = Time::realtimeSinceStartup;
    for (auto& [id, conn] : NetState::Get().connections) {
        // The count is tested first, so a connection with nothing to report spends no log
        // allowance.
        if (conn->refusalsLeftOut == 0 || !conn->refusalLog.Take(now)) continue;
        Debug::LogWarning(conn->Describe() + ": " + LeftOut(conn->refusalsLeftOut));
        conn->refusalsLeftOut = 0;
    }
}

// Takes an id, since the connection may have gone while its message was handled.
void ServerDropIfRefusedTooMany(int connectionId) {
    NetworkConnection* found = NetworkServer::connection(connectionId);
    if (!found || !found->refusedTooMany) return;
    NetworkConnection& conn = *found;
    std::string line = "Dropped " + conn.Describe() + ": it sent more refused commands than a player could";
    if (conn.refusalsLeftOut) line += " " + LeftOut(conn.refusalsLeftOut);
    Debug::LogWarning(line);
    NetworkServer::Disconnect(conn.connectionId);
}

}  // namespace engine::net
