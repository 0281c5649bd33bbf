/*
 * Drives the parking sensors, the beep, the speed digits and the gear label of the player's
 * dashboard. LateUpdate reads the obstacle distances and turns the nearer one into a beep
 * interval, currentFrequency; the next frame's Update counts timeFrequency up to that interval and
 * plays the sound. An interval of 0 means the display is off, and both halves rely on that.
 */
#include "garage/VehicleDashboardAdditions.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Time.hpp"
#include "levels/CarControllerAdditions.hpp"

using namespace engine;

namespace {

constexpr Color kDigit{1.f, 1.f, 1.f, 240.f / 255.f};
constexpr Color kLeadingZero{1.f, 1.f, 1.f, 170.f / 255.f};

// A place the number does not reach shows a dimmer 0 instead of going blank.
void Digit(const Ref<Text>& label, int digit, bool carries) {
    if (Text* t = label.get()) {
        t->text = std::to_string(carries ? digit : 0);
        t->color = carries ? kDigit : kLeadingZero;
    }
}

void Show(const Ref<GameObject>& go, bool on) {
    // SetActive is called only on a real change, as this runs every frame.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void Show(const Ref<Image>& image, bool on) {
    if (image) Show(Ref<GameObject>(image->gameObject()), on);
}

}  // namespace

Color VehicleDashboardAdditions::ColorFor(float d) const {
    // The bounds belong to the nearer band: exactly 1.1 gives the middle colour and exactly 0.8
    // the near one.
    return d > 1.1f ? SensorColors[0] : d > 0.8f ? SensorColors[1] : SensorColors[2];
}

void VehicleDashboardAdditions::Update() {
    if (const CarController* car = vehicle()) BeepStep(car->NGear, Time::deltaTime);
}

void VehicleDashboardAdditions::BeepStep(bool neutral, float dt) {
    neutral_ = neutral;
    // Neutral leaves timeFrequency as it is, so the count resumes where it stopped.
    if (neutral || currentFrequency <= 0.f) return;
    if (timeFrequency < currentFrequency) {
        timeFrequency += dt;
        return;
    }
    timeFrequency = 0.f;
    if (AudioSource* beep = beepSource.get()) beep->Play();
}

void VehicleDashboardAdditions::LateUpdate() {
    VehicleDashboard::LateUpdate();
    const CarController* car = vehicle();
    if (!car) return;
    // A car of another controller type has no sensors; it passes 0 for both sides, which turns the
    // display off.
    const auto* additions = dynamic_cast<const CarControllerAdditions*>(car);
    SensorDisplay(additions ? additions->frontCollisionDistance : 0.f,
                  additions ? additions->backCollisionDistance : 0.f);
    ShowSpeed(KMH);
    ShowGear();
}

void VehicleDashboardAdditions::SensorDisplay(float f, float b) {
    front_ = f;
    back_ = b;
    // A sensor touching an obstacle reads 0, which is no reading at all.
    if (f <= 0.f && b <= 0.f) {
        Show(collisionObject, false);
        currentFrequency = timeFrequency = 0.f;
        Show(collisionDetectorFront, false);
        Show(collisionDetectorBack, false);
        return;
    }
    Show(collisionObject, true);
    Show(collisionDetectorFront, f > 0.f);
    Show(collisionDetectorBack, b > 0.f);
    if (collisionDetectorBack) collisionDetectorBack->color = ColorFor(b);
    if (collisionDetectorFront) collisionDetectorFront->color = ColorFor(f);
    // A side without a reading counts as 1, the slowest, so it cannot win the minimum. Front 0.7
    // and back 0 give n = 0.5, and with the default limits an interval of 0.1 + 0.5 * 0.5 = 0.35
    // seconds.
    const float n =
        std::min(f > 0.f ? Mathf::Clamp01(f / kFullRange) : 1.f, b > 0.f ? Mathf::Clamp01(b / kFullRange) : 1.f);
    // Must be tested before the new interval is assigned, since 0 marks the display as just
    // switched on.
    if (currentFrequency == 0.f) timeFrequency = 100.f;  // the first beep comes at once
    currentFrequency = minFrequency + n * (maxFrequency - minFrequency);
}

void VehicleDashboardAdditions::ShowSpeed(float v) {
    // Halves to even, as the speed is rounded for the digits.
    const int n = static_cast<int>(std::nearbyint(v));
    if (v <= 1.f) {
        Digit(SpeedUnits, 0, false);
        Digit(SpeedTens, 0, false);
        Digit(SpeedHundreds, 0, false);
    } else if (v < 9.f) {
        Digit(SpeedUnits, n % 10, true);
        Digit(SpeedTens, 0, false);
        Digit(SpeedHundreds, 0, false);
    } else if (v > 9.f && v < 99.f) {
        Digit(SpeedUnits, n % 10, true);
        Digit(SpeedTens, n / 10 % 10, true);
        Digit(SpeedHundreds, 0, false);
    } else if (v > 99.f) {
        // For 123.4 the digits are 3, 2 and 1.
        Digit(SpeedUnits, n % 10, true);
        Digit(SpeedTens, n / 10 % 10, true);
        Digit(SpeedHundreds, n / 100 % 10, true);
    }
}

void VehicleDashboardAdditions::ShowGear() {
    Text* gear = GearText.get();
    if (!gear) return;
    if (!changingGear && !NGear) {
        const bool forward = direction == 1;
        // Gear counts from 0, so gear 0 is shown as "1".
        if (forward) gear->text = std::to_string(static_cast<int>(Gear) + 1);
        else gear->text = "R";
        gear->color = SensorColors[forward ? 0 : 2];
    } else {
        gear->text = "N";
        gear->color = SensorColors[1];
    }
}

std::string VehicleDashboardAdditions::InspectState() const {
    if (currentFrequency <= 0.f) return "";
    auto side = [](float d) { return d > 0.f ? FormatFixed(d, 2) + " m" : std::string("off"); };
    const std::string beep = neutral_ ? "silent in neutral" : "beep every " + FormatFixed(currentFrequency, 2) + " s";
    return "sensors front " + side(front_) + ", back " + side(back_) + ", " + beep;
}
