#pragma once
// Scene names of the maps, as the map list names them.
inline constexpr const char* kMapParkingLot = "ParkingLot";
inline constexpr const char* kMapHarbour = "Harbour";
inline constexpr const char* kMapDowntown = "Downtown";
inline constexpr const char* kMapBigCity = "BigCity";
