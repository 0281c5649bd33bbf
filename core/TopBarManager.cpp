/*
 * Copies the receiver's experience data once at start and spreads it over the labels and bars.
 * Without a player or a receiver the bar shows the default values of playerSavedXP. Widgets that
 * are not set are skipped.
 */
#include "core/TopBarManager.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/NumberFormat.hpp"

using namespace engine;

namespace {

void Put(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void Fill(const Ref<Image>& bar, float amount) {
    if (bar) bar->SetFillAmount(amount);
}

}  // namespace

void TopBarManager::Start() {
    if (player)
        if (auto* receiver = player->GetComponent<XpReceiver>()) playerSavedXP = receiver->GetXPData();
    SetAllXPValues();
}

void TopBarManager::SetAllXPValues() {
    const XPData& d = playerSavedXP;
    // The bar counts 100 points to a level, with level 1 beginning at 0: 250 points at level 3
    // give (250 - 200) / 100 = 0.5.
    const float bar = (static_cast<float>(d.currentXP) - static_cast<float>(d.level - 1) * 100.f) / 100.f;
    Debug::Log(std::to_string(d.currentXP) + " NOT --> " + FormatGeneral(bar));
    Put(currentXP, std::to_string(d.currentXP));
    Fill(currentXPBar, bar);
    Put(maxXP, std::to_string(d.maxXP));
    Put(acquiredXP, std::to_string(d.acquiredXP));
    Put(requiredXP, std::to_string(d.requiredXP));
    Put(previouslyRequiredXP, std::to_string(d.previouslyRequiredXP));
    Put(level, "LVL " + std::to_string(d.level));
    Put(maxLevel, std::to_string(d.maxLevel));
    Fill(progress, d.progress);
    Fill(progressOverall, d.progressOverall);
}
