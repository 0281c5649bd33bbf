/*
 * Puts together the chasing police car and the burst of stones as templates. MakePoliceCar equips
 * whatever root it is given, so the same steps serve a parked car and the chase template, which
 * BuildMapPropTemplates then changes in one flag. Driver, lamps, sound and marker start disabled
 * and do nothing until they are enabled.
 */
#include "scenes/MapPropTemplates.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/vehicle/PoliceSiren.hpp"
#include "scenes/PlainCar.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;

engine::AICarController* MakePoliceCar(GameObject* root) {
    static const auto paint = engine::MakeMaterial("PolicePaint", {0.08f, 0.1f, 0.25f});
    engine::CarController* car = MakePlainCar(root, {}, paint, kTrafficLayer);
    // A parked police car holds still until its driver takes over.
    car->canControl = false;
    auto* ai = root->AddComponent<engine::AICarController>();
    ai->SetEnabled(false);

    auto lamp = [&](const char* name, float x, Color c) {
        GameObject* go = AddNode(root->transform(), name, {x, 1.2f, 0.f});
        auto* l = go->AddComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->color = c;
        l->range = 8.f;
        l->SetEnabled(false);
        return l;
    };
    auto* siren = root->AddComponent<engine::PoliceSiren>();
    siren->redLight = lamp("SirenRed", -0.4f, Color::red());
    siren->blueLight = lamp("SirenBlue", 0.4f, Color::blue());

    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->clip = engine::LoadAudioClip("Siren");
    sound->loop = true;
    sound->playOnAwake = true;
    sound->SetEnabled(false);

    auto* marker = root->AddComponent<engine::WaypointIndicator>();
    marker->description = "POLICE";
    marker->SetEnabled(false);
    // Done after the lamps are added, so that their nodes get the traffic layer too.
    SetLayerRecursively(root, kTrafficLayer);
    return ai;
}

std::shared_ptr<MapPropTemplates> BuildMapPropTemplates() {
    auto t = std::make_shared<MapPropTemplates>();

    GameObject* chase = GameObject::CreateTemplate("PoliceChaseCar");
    // The returned driver is not needed here: it stays disabled in the template, as do the sound
    // and the marker.
    MakePoliceCar(chase);
    // The chasing car comes with its siren on.
    chase->GetComponent<engine::PoliceSiren>()->sirenOn = true;
    t->policeChaseCar = chase;

    GameObject* stones = GameObject::CreateTemplate("StonesBurst");
    auto* burst = stones->AddComponent<engine::ParticleSystem>();
    burst->duration = 1.5f;
    burst->burstCount = 40;
    // A spawned burst removes itself once it has finished, so the spawner need not keep track of
    // it.
    burst->stopAction = engine::ParticleStopAction::Destroy;
    t->stoneBurst = stones;
    return t;
}

}  // namespace scenes
