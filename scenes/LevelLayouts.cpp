#include "scenes/LevelLayouts.hpp"

#include "scenes/MapNames.hpp"

using engine::Vector3;

namespace {

// Cars stand a little above the ground and settle on their suspension.
constexpr float kCarY = 0.6f;

PlacedObject Spot(float x, float z, float yaw = 0.f) { return {"ParkingTarget", -1, {x, 0.f, z}, {0.f, yaw, 0.f}}; }
PlacedObject Cone(float x, float z) { return {"Cone", -1, {x, 0.f, z}, {}}; }
PlacedObject Arrow(const char* kind, float x, float z, float yaw = 0.f) {
    return {kind, -1, {x, 0.01f, z}, {0.f, yaw, 0.f}};
}
PlacedObject Barrier(float x, float z, float yaw = 0.f) { return {"ParkBarrier", -1, {x, 0.f, z}, {0.f, yaw, 0.f}}; }
PlacedObject Parked(int variant, float x, float z, float yaw = 0.f) {
    return {"PropCar", variant, {x, 0.f, z}, {0.f, yaw, 0.f}};
}
PlacedObject Logo(int variant, float x, float z, float yaw = 0.f) {
    return {"BarrierLogo", variant, {x, 0.f, z}, {0.f, yaw, 0.f}};
}
PlacedObject Container(int variant, float x, float z, float yaw = 0.f) {
    return {"Container", variant, {x, 0.f, z}, {0.f, yaw, 0.f}};
}
PlacedObject Table(int variant, float x, float z, float yaw = 0.f) {
    return {"Tables", variant, {x, 0.f, z}, {0.f, yaw, 0.f}};
}
PlacedObject Obstacles(int variant, float x, float z, float yaw = 0.f) {
    return {"ObstaclesProps", variant, {x, 0.f, z}, {0.f, yaw, 0.f}};
}

void ConeLine(std::vector<PlacedObject>& out, float x, float z0, float z1, float step) {
    for (float z = z0; z <= z1 + 0.001f; z += step) out.push_back(Cone(x, z));
}

LevelLayout Base(int id, const char* map, float timer, Vector3 start, float startYaw = 0.f) {
    LevelLayout l;
    l.levelID = id;
    l.map = map;
    l.timer = timer;
    l.startPosition = {start.x, kCarY, start.z};
    l.startRotation = {0.f, startYaw, 0.f};
    // The opponent starts beside the player, facing the same way.
    l.opponentPosition = {start.x + 4.f, kCarY, start.z};
    l.opponentRotation = l.startRotation;
    return l;
}

std::vector<LevelLayout> Build() {
    std::vector<LevelLayout> all;

    // Level 0: a wide spot straight ahead, where a car stops after two seconds of throttle and a
    // short brake.
    {
        LevelLayout l = Base(0, kMapParkingLot, 120.f, {12.f, 0.f, 10.f});
        l.objects = {Arrow("ForwardArrow", 12.f, 14.f),
                     {"ParkingTarget", -1, {12.f, 0.f, 17.f}, {}, {1.5f, 1.f, 1.6f}}};
        all.push_back(l);
    }
    // Level 1: a coned lane to a spot a little to the right.
    {
        LevelLayout l = Base(1, kMapParkingLot, 100.f, {12.f, 0.f, 10.f});
        l.objects = {Spot(14.f, 30.f), Arrow("ForwardArrow", 12.f, 16.f)};
        ConeLine(l.objects, 9.f, 14.f, 26.f, 3.f);
        ConeLine(l.objects, 17.f, 14.f, 26.f, 3.f);
        all.push_back(l);
    }
    // Level 2: between two parked cars.
    {
        LevelLayout l = Base(2, kMapParkingLot, 90.f, {12.f, 0.f, 10.f});
        l.objects = {Parked(0, 9.f, 32.f), Spot(12.f, 32.f), Parked(1, 15.f, 32.f), Arrow("ForwardArrow", 12.f, 18.f),
                     Cone(8.f, 24.f),      Cone(16.f, 24.f)};
        all.push_back(l);
    }
    // Level 3: turn right into a bay framed by logo barriers.
    {
        LevelLayout l = Base(3, kMapParkingLot, 90.f, {12.f, 0.f, 10.f});
        l.objects = {Arrow("RightArrow", 12.f, 22.f, 0.f),
                     Spot(24.f, 30.f, 90.f),
                     Logo(0, 24.f, 33.f, 90.f),
                     Logo(1, 24.f, 27.f, 90.f),
                     Parked(2, 24.f, 36.f, 90.f),
                     Cone(18.f, 36.f),
                     Cone(18.f, 24.f)};
        all.push_back(l);
    }
    // Level 4: harbour yard, through a barrier to a spot between containers.
    {
        LevelLayout l = Base(4, kMapHarbour, 90.f, {14.f, 0.f, 8.f});
        l.objects = {Barrier(14.f, 16.f), Container(0, 10.f, 30.f), Spot(14.f, 30.f), Container(1, 18.f, 30.f),
                     Arrow("ForwardArrow", 14.f, 12.f)};
        all.push_back(l);
    }
    // Level 5: traffic on, a left turn past a table row.
    {
        LevelLayout l = Base(5, kMapHarbour, 80.f, {14.f, 0.f, 8.f});
        l.traffic = true;
        l.trafficCars = 6;
        l.objects = {
            Arrow("LeftArrow", 14.f, 20.f), Table(0, 8.f, 14.f),      Table(1, 8.f, 18.f), Spot(4.f, 28.f, -90.f),
            Container(2, 4.f, 34.f, 90.f),  Barrier(9.f, 28.f, 90.f), Cone(2.f, 23.f),     Cone(6.f, 23.f)};
        all.push_back(l);
    }
    // Level 6: a slalom of obstacle groups.
    {
        LevelLayout l = Base(6, kMapHarbour, 75.f, {14.f, 0.f, 8.f});
        l.objects = {Obstacles(0, 11.f, 18.f), Obstacles(1, 17.f, 26.f), Obstacles(2, 11.f, 34.f),
                     Spot(15.f, 42.f),         Container(0, 11.f, 42.f), Container(1, 19.f, 42.f, 0.f),
                     Barrier(15.f, 38.f)};
        all.push_back(l);
    }
    // Level 7: traffic on, reverse into a tight slot between parked cars.
    {
        LevelLayout l = Base(7, kMapHarbour, 70.f, {14.f, 0.f, 8.f});
        l.traffic = true;
        l.trafficCars = 8;
        l.objects = {Parked(3, 10.8f, 30.f, 180.f),
                     Spot(14.f, 30.f, 180.f),
                     Parked(0, 17.2f, 30.f, 180.f),
                     Container(2, 14.f, 36.f, 90.f),
                     Barrier(14.f, 20.f),
                     Cone(10.f, 24.f),
                     Cone(18.f, 24.f),
                     {"Cone", -1, {14.f, 0.f, 25.f}, {}, {1.5f, 1.5f, 1.5f}}};
        all.push_back(l);
    }
    // Level 8: downtown street, parallel parking.
    {
        LevelLayout l = Base(8, kMapDowntown, 70.f, {10.f, 0.f, 6.f});
        l.objects = {Parked(1, 14.f, 20.f),           Spot(14.f, 26.5f),    Parked(2, 14.f, 33.f),
                     Arrow("RightArrow", 10.f, 16.f), Logo(0, 16.f, 26.5f), Cone(12.f, 38.f)};
        all.push_back(l);
    }
    // Level 9: traffic on, around a block of tables to a spot at an angle.
    {
        LevelLayout l = Base(9, kMapDowntown, 65.f, {10.f, 0.f, 6.f});
        l.traffic = true;
        l.trafficCars = 10;
        l.objects = {Table(0, 10.f, 18.f),    Table(1, 12.f, 18.f),        Obstacles(2, 6.f, 24.f),
                     Spot(16.f, 30.f, 45.f),  Parked(3, 20.f, 26.f, 45.f), Parked(0, 12.f, 34.f, 45.f),
                     Barrier(16.f, 22.f, 0.f)};
        all.push_back(l);
    }
    // Level 10: a narrow coned corridor with barriers, reverse at the end.
    {
        LevelLayout l = Base(10, kMapDowntown, 55.f, {10.f, 0.f, 6.f});
        ConeLine(l.objects, 8.f, 12.f, 36.f, 2.f);
        ConeLine(l.objects, 12.f, 12.f, 36.f, 2.f);
        l.objects.push_back(Barrier(10.f, 20.f));
        l.objects.push_back(Barrier(10.f, 30.f));
        l.objects.push_back(Spot(16.f, 42.f, 270.f));
        l.objects.push_back(Parked(2, 16.f, 45.f, 270.f));
        l.objects.push_back(Parked(1, 16.f, 39.f, 270.f));
        l.objects.push_back(Container(1, 22.f, 42.f));  // the end wall, along the spot's far end
        all.push_back(l);
    }
    // Level 11: traffic on, everything at once, little time.
    {
        LevelLayout l = Base(11, kMapDowntown, 45.f, {10.f, 0.f, 6.f});
        l.traffic = true;
        l.trafficCars = 12;
        l.objects = {Barrier(10.f, 14.f),      Obstacles(0, 7.f, 20.f),
                     Obstacles(1, 13.f, 26.f), Table(1, 7.f, 32.f),
                     Container(2, 13.f, 36.f), Parked(0, 17.f, 42.f, 90.f),
                     Spot(17.f, 45.f, 90.f),   Parked(3, 17.f, 48.f, 90.f),
                     Logo(1, 21.f, 45.f),      Cone(13.f, 42.f),
                     Cone(13.f, 48.f)};
        all.push_back(l);
    }
    return all;
}

}  // namespace

const std::vector<LevelLayout>& LevelLayouts() {
    static const std::vector<LevelLayout> layouts = Build();
    return layouts;
}
