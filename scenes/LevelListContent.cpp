/*
 * Builds the career panel: a title, a back button and a scrolling list run by the BasicListAdapter
 * on the panel. The adapter is given one card as a template, a parent for the cards, a scroll bar
 * and the sizes to lay them out with.
 */
#include "scenes/LevelListContent.hpp"

#include <string>

#include "garage/BasicListAdapter.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// The card as the list's cards expect it: 0 background (its child 0 the map picture), 1 "Title",
// 2 stars (its child 1 the three stars), 3 lock, 4 play mark, 5 frame, 6 map title.
GameObject* CardTemplate(Transform* parent) {
    GameObject* card = GameObject::Create("CardTemplate", parent);
    card->AddComponent<Image>()->sprite = "LevelCard";
    card->AddComponent<Button>();
    Transform* t = card->transform();
    // From here on the order of creation decides the child indexes, so a new piece of the card
    // belongs after the map title.
    GameObject* background = GameObject::Create("Background", t);
    ui::Picture(background->transform(), "Picture", "");
    ui::Label(t, "Title", "SEASON");
    GameObject* stars = GameObject::Create("Stars", t);
    ui::Picture(stars->transform(), "Back", "StarsBack");
    GameObject* row = GameObject::Create("Row", stars->transform());
    // The stars have a row to themselves, so the child index there is the star's number, 0 to 2,
    // with no background picture to skip.
    for (int k = 0; k < 3; ++k) ui::Picture(row->transform(), "Star " + std::to_string(k), "Star");
    ui::Picture(t, "Lock", "Lock");
    ui::Picture(t, "Play", "Play");
    ui::Picture(t, "Frame", "CardFrame");
    ui::Label(t, "MapTitle", "");
    // Keeps the template itself from showing as a card among the real ones.
    card->SetActive(false);
    return card;
}

}  // namespace

GameObject* BuildLevelList(Transform* canvas) {
    GameObject* panel = ui::Group(canvas, "Levels", false);
    Transform* p = panel->transform();
    ui::Label(p, "Title", "CAREER");
    auto* list = panel->AddComponent<BasicListAdapter>();
    list->Parameters.ItemPrefab = CardTemplate(p);
    list->Parameters.Content = GameObject::Create("Content", p)->transform();
    list->Parameters.scrollbar = GameObject::Create("Scrollbar", p)->AddComponent<Scrollbar>();
    // Five cards across the screen.
    list->Parameters.itemSize = 300.f;
    // Five cards of 300 with four gaps of 20 take 1580 of the 1600 wide viewport; counted with its
    // gap, a card takes 320, and five of those are exactly 1600.
    list->Parameters.spacing = 20.f;
    list->Parameters.viewportSize = 1600.f;
    list->Parameters.itemName = "LevelCard";
    // Back only hides the panel, so the list remains and can be shown again by activating it.
    Ref<GameObject> self(panel);
    ui::PushButton(p, "Back", "BACK", [self] {
        if (self) self->SetActive(false);
    });
    return panel;
}

}  // namespace scenes
