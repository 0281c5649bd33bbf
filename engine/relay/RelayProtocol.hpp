#pragma once
// The relay's wire protocol over ENet (channel 0 reliable and ordered, channel 1 unreliable).
// Every packet starts with one byte naming it; fields use the networking library's encoding.
//
//   peer -> relay                                  relay -> peer
//   Hello     u8 version, string key               Welcome      u32 session id
//   ListRooms                                      Refused      u8 reason, string text (then closed)
//   Create    string name, string data, u8 size,   RoomList     u16 count, then per room: u32 id,
//             string password (empty: public)                   string name, string data, u8 max,
//   Join      u32 room id, string password                      u8 current, bool private
//   Leave                                          Created      u32 room id
//   ToHost    bytes (a client's frame)             Joined       u32 room id, u32 client id
//   ToClient  u32 client id, bytes (host's frame)  JoinRefused  u8 reason
//   Kick      u32 client id                        ClientJoined u32 client id (to the host)
//   Ping      u32 token                            ClientLeft   u32 client id (to the host)
//                                                  RoomClosed   (to clients: the host left)
//                                                  FromHost     bytes
//                                                  FromClient   u32 client id, bytes
//                                                  Pong         u32 token
//                                                  RoomListMore u16 count, then rooms as in RoomList
//
// A room's password travels only in Create and Join and is compared by the relay; the room list
// says only whether a room is private. A room list holds every room, those a player can join
// first: RoomList carries as many as one packet holds and then a u32 total of the whole list, and
// RoomListMore packets follow with the rest, in order, until the total is reached. A reader that
// knows only RoomList reads its rooms and stops there.
#include <cstddef>
#include <cstdint>

namespace engine::relay {

inline constexpr uint8_t kProtocolVersion = 1;
/// The relay key both sides use unless a setting says otherwise (15 characters).
inline constexpr const char* kDefaultAuthKey = "QuellmarkRelay1";

enum class Op : uint8_t {
    Hello = 0x01,
    ListRooms = 0x02,
    Create = 0x03,
    Join = 0x04,
    Leave = 0x05,
    ToHost = 0x06,
    ToClient = 0x07,
    Kick = 0x08,
    Ping = 0x09,
    Welcome = 0x81,
    Refused = 0x82,
    RoomList = 0x83,
    Created = 0x84,
    Joined = 0x85,
    JoinRefused = 0x86,
    ClientJoined = 0x87,
    ClientLeft = 0x88,
    RoomClosed = 0x89,
    FromHost = 0x8A,
    FromClient = 0x8B,
    Pong = 0x8C,
    RoomListMore = 0x8D,
};

enum class Refusal : uint8_t {
    BadKey = 1,
    NoHello = 2,
    Malformed = 3,
    RateLimit = 4,
    Full = 5,
};

enum class JoinRefusal : uint8_t {
    UnknownRoom = 0,
    RoomFull = 1,
    WrongPassword = 2,
    TooManyTries = 3,
    AlreadyInRoom = 4,
    BadRequest = 5,
};

/// Field limits the relay enforces (bytes of UTF-8).
inline constexpr size_t kMaxRoomName = 64;
inline constexpr size_t kMaxRoomData = 256;
inline constexpr size_t kMaxPassword = 64;
inline constexpr size_t kMaxKey = 256;
/// Largest packet the relay accepts; a larger one ends the session.
inline constexpr size_t kMaxPacket = 16 * 1024;
/// Most rooms a reader takes from one list, whatever a relay sends.
inline constexpr size_t kMaxListedRooms = 65535;
inline constexpr int kChannels = 2;
/// Both ends give up on a quiet link within these (ENet's minimum and maximum timeout, in ms):
/// a dead host must not hold its room, nor a dead relay its players, for ENet's own 30 s.
inline constexpr uint32_t kLinkTimeoutMinMs = 3000, kLinkTimeoutMaxMs = 8000;

}  // namespace engine::relay
