/*
 * Applies, stores and marks two either-or choices, gas and steering. Each setter does it all in
 * one go: click sound, preference, effect on the vehicle controls, then the tints of both buttons.
 * Start runs the same setters from the stored values, so panel, preferences and controls agree
 * from then on. InspectState reads the choices back from the button tints.
 */
#include "core/SettingsManager.hpp"

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/MobileControls.hpp"
#include "engine/vehicle/VehicleSettings.hpp"

using namespace engine;

namespace {

void ClickSound() {
    if (MusicController* m = MusicController::Instance.get()) m->ClickSound();
}

void Tint(const Ref<Button>& button, Color color) {
    if (!button) return;
    if (auto* image = button->GetComponent<Image>()) image->color = color;
}

bool TintedOn(const Ref<Button>& button, Color on) {
    const Image* image = button ? button->GetComponent<Image>() : nullptr;
    return image && image->color == on;
}

void ShowGas(bool gradual) {
    MobileControls* controls = MobileControls::Current();
    // A scene may have no on-screen controls; the choice is then only stored and tinted.
    if (!controls) return;
    if (controls->gradualGasButton) controls->gradualGasButton->SetActive(gradual);
    if (controls->gasButton) controls->gasButton->SetActive(!gradual);
}

}  // namespace

void SettingsManager::Start() {
    // Set without notifying, so showing the stored volume does not set off the slider's change
    // handler.
    if (Volume) Volume->SetValueWithoutNotify(PrefKeys::volume.Get());
    // Only a 1 means gradual, which is also what an absent key reads as; another value, such as 2,
    // picks normal and is written back as 0.
    if (PrefKeys::Gradual.Get() == 1) SetGradualButton();
    else SetNormalButton();
    if (PrefKeys::ArrowsButtons.Get() == 1) SetArrowsControls();
    else SetSteeringControls();
}

void SettingsManager::SetGradualButton() {
    ClickSound();
    PrefKeys::Gradual.Set(1);
    ShowGas(true);
    Tint(Gradual, OnColor);
    Tint(Normal, OffColor);
}

void SettingsManager::SetNormalButton() {
    ClickSound();
    PrefKeys::Gradual.Set(0);
    ShowGas(false);
    Tint(Gradual, OffColor);
    Tint(Normal, OnColor);
}

void SettingsManager::SetArrowsControls() {
    ClickSound();
    VehicleSettings::mobileController = MobileController::TouchScreen;
    PrefKeys::ArrowsButtons.Set(1);
    Tint(Arrows, OnColor);
    Tint(Steering, OffColor);
}

void SettingsManager::SetSteeringControls() {
    ClickSound();
    VehicleSettings::mobileController = MobileController::SteeringWheel;
    PrefKeys::ArrowsButtons.Set(0);
    Tint(Arrows, OffColor);
    Tint(Steering, OnColor);
}

void SettingsManager::SetVolume() {
    MusicController* m = MusicController::Instance.get();
    if (m && Volume) m->SetVolume(Volume->value());
}

std::string SettingsManager::InspectState() const {
    if (!Gradual || !Gradual->gameObject()->activeInHierarchy()) return "";
    auto chosen = [this](const Ref<Button>& first, const char* firstName, const Ref<Button>& second,
                         const char* secondName) {
        // The first button wins if both carry OnColor; "none" means that neither image has exactly
        // that colour.
        return TintedOn(first, OnColor) ? firstName : TintedOn(second, OnColor) ? secondName : "none";
    };
    return std::string("gas ") + chosen(Gradual, "gradual", Normal, "normal") + ", steering " +
           chosen(Arrows, "arrows", Steering, "wheel");
}
