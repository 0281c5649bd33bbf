/*
 * Adds the dashboard component to the player's canvas, builds its widgets under one "Dashboard"
 * node and stores each in the component's fields, so the component can reach them without a
 * search. The labels start at 0 KM/H and gear N.
 */
#include "scenes/DashboardContent.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "garage/VehicleDashboardAdditions.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

VehicleDashboardAdditions* BuildDashboard(GameObject* playerCanvas) {
    auto* dashboard = playerCanvas->AddComponent<VehicleDashboardAdditions>();
    Transform* root = GameObject::Create("Dashboard", playerCanvas->transform())->transform();

    Transform* speed = GameObject::Create("Speed", root)->transform();
    dashboard->SpeedHundreds = ui::Label(speed, "Hundreds", "0");
    dashboard->SpeedTens = ui::Label(speed, "Tens", "0");
    dashboard->SpeedUnits = ui::Label(speed, "Units", "0");
    // Despite its field name this label holds the unit; the number is split over the three digit
    // labels above.
    dashboard->SpeedText = ui::Label(speed, "Unit", "KM/H");
    dashboard->GearText = ui::Label(root, "Gear", "N");

    // Green far off, amber nearer, red close.
    dashboard->SensorColors = {Color{0.2f, 0.85f, 0.3f, 1.f}, Color{1.f, 0.75f, 0.1f, 1.f},
                               Color{0.95f, 0.15f, 0.1f, 1.f}};
    // Both sensor pictures hang under one object, so a single SetActive on collisionObject covers
    // front and back. They start hidden.
    GameObject* sensors = GameObject::Create("Sensors", root);
    dashboard->collisionObject = sensors;
    dashboard->collisionDetectorFront = ui::Picture(sensors->transform(), "Front", "SensorFront");
    dashboard->collisionDetectorBack = ui::Picture(sensors->transform(), "Back", "SensorBack");
    sensors->SetActive(false);

    auto* beep = GameObject::Create("Beep", root)->AddComponent<AudioSource>();
    beep->clip = LoadAudioClip("Beep");
    dashboard->beepSource = beep;
    dashboard->minFrequency = 0.1f;
    dashboard->maxFrequency = 0.6f;
    return dashboard;
}

}  // namespace scenes
