#pragma once
// A row of the garage's upgrade strip (engine or brake): the shown car model's level of that
// upgrade, and a lock until the player's rank reaches the row's. Upgrades cannot be bought yet:
// the row's button does nothing.
// Fields set in scenes/GarageTurntable.cpp (BuildUpgrades).
#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

class UpgradingManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(UpgradingManager)

    enum class upgradeType { brake = 0, engine = 1 };

    upgradeType upgradeTypeCurrent = upgradeType::brake;
    int MinLevel = 1;  ///< rank from which the row is usable
    engine::Ref<engine::Text> CurrentTxtLevel;
    engine::Ref<engine::GameObject> Locked;
    engine::Ref<engine::Button> upButton;  ///< the row's own button, taken at start
    int CurrentLevel = 0, Price = 0;       ///< set in the scene; nothing reads them

    void Start() override { UpdateData(); }
    /// Fills the row once: "LVL n" and the lock.
    void UpdateData();
    void UpgradeNow() {}
};
