#pragma once
// The settings panel of the driving scenes: which gas button and which steering the kit's
// on-screen controls offer, both remembered in the preferences, and the master volume.
// Fields set in scenes/HudContent.cpp (BuildSettingsPanel).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

class SettingsManager : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(SettingsManager)

    engine::Ref<engine::Button> Arrows;
    engine::Ref<engine::Button> Steering;
    engine::Ref<engine::Button> Gradual;
    engine::Ref<engine::Button> Normal;
    engine::Ref<engine::Slider> Volume;
    engine::Color OnColor = engine::Color::green();
    engine::Color OffColor = engine::Color::white();

    /// Re-applies both stored choices; the slider starts at the stored volume.
    void Start() override;

    void SetGradualButton();
    void SetNormalButton();
    void SetArrowsControls();
    void SetSteeringControls();
    /// The slider's change: the master volume.
    void SetVolume();

    /// While the panel is open, the choices its tints mark: "gas gradual, steering arrows".
    std::string InspectState() const override;
};
