/*
 * Start fills the name field and picks the panel to show; Update then polls the field, so the
 * stored name follows the typing without a confirm step.
 */
#include "online/Menu.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/Random.hpp"
#include "online/PlayerText.hpp"

using namespace engine;

void Menu::Start() {
    playerName = PrefKeys::PlayerName.Get();
    if (playerName.empty()) {
        if (menuObj) menuObj->SetActive(true);
        if (serverBrowserObj) serverBrowserObj->SetActive(false);
        if (playerNameField) playerNameField->SetText("Player" + std::to_string(Random::Range(0, 10000)));
        return;
    }
    if (serverBrowserObj) serverBrowserObj->SetActive(true);
    if (playerNameField) playerNameField->SetText(playerName);
}

void Menu::Update() {
    if (!playerNameField) return;
    const std::string typed = online::CleanText(playerNameField->text());
    // Writes only on a change. A proposed name differs from the empty stored one, so it is saved
    // too.
    if (typed == playerName || online::IsBlank(typed)) return;
    playerName = typed;
    PrefKeys::PlayerName.Set(playerName);
}
