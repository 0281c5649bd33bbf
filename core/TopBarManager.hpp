#pragma once
// The garage's top bar: shows the experience-points package's values once, at start.
// Fields set in scenes/TopBarContent.cpp (BuildTopBar).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/XpBar.hpp"
#include "engine/ui/Widgets.hpp"

class TopBarManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(TopBarManager)

    engine::Ref<engine::GameObject> player;  ///< holds the package's receiver
    engine::Ref<engine::Text> currentXP, maxXP, acquiredXP, requiredXP, previouslyRequiredXP, level, maxLevel;
    engine::Ref<engine::Image> currentXPBar, progress, progressOverall;
    engine::Ref<engine::Text> xpMethodName, maxLevelReached;
    engine::XPData playerSavedXP;

    // A list of the package's levels that the bar never builds; kept as the scene sets it.
    engine::Ref<engine::GameObject> listTemplate;
    engine::Ref<engine::Transform> listContainer;
    engine::Color listColorA = engine::Color::black();
    engine::Color listColorB = {0.5f, 0.5f, 0.5f, 1.f};
    engine::Ref<engine::XpReceiver> receiver;

    void Start() override;
    /// Fills every label and bar that is present.
    void SetAllXPValues();
};
