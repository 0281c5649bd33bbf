/*
 * Builds the level and XP strip under the given parent and wires its parts into a TopBarManager.
 * The XpReceiver sits on a child object, and the manager is given that object, not the component.
 */
#include "scenes/TopBarContent.hpp"

#include "core/TopBarManager.hpp"
#include "engine/services/XpBar.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

TopBarManager* BuildTopBar(Transform* parent) {
    GameObject* bar = GameObject::Create("TopBar", parent);
    auto* top = bar->AddComponent<TopBarManager>();
    GameObject* player = GameObject::Create("XpPlayer", bar->transform());
    player->AddComponent<XpReceiver>();
    top->player = player;
    top->level = ui::Label(bar->transform(), "Level", "LVL 1");
    top->currentXP = ui::Label(bar->transform(), "XP", "0");
    top->currentXPBar = ui::Picture(bar->transform(), "XPBar", "XPBar", true);
    return top;
}

}  // namespace scenes
