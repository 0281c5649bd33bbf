/*
 * Start takes the level catalogue and the player's progress, and a coroutine turns the catalogue
 * into card models a moment later. The list makes its cards through CreateViewsHolder and has
 * UpdateViewsHolder fill them. A fill looks the level up again by the model's id, so what a card
 * shows and starts depends on levelScript as well as on Data.
 */
#include "garage/BasicListAdapter.hpp"

#include <string>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/TextCase.hpp"
#include "levels/MapScript.hpp"

using namespace engine;

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

const MapClass* MapOf(const LevelScript* catalogue, const LevelClass& level) {
    const MapScript* maps = catalogue ? catalogue->GetComponent<MapScript>() : nullptr;
    return maps ? maps->MapAt(level.map) : nullptr;
}

}  // namespace

void BasicListAdapter::Start() {
    Data = ItemStore<MyListItemModel>(this, true);
    levelScript = LevelScript::Instance();
    CurrentLevel = LevelScript::LastCurrentLevel();
    ListAdapterCore::Start();
    if (!levelScript) {
        Debug::LogError("BasicListAdapter: no level catalogue to list");
        return;
    }
    StartCoroutine(FetchMoreItemsFromDataSourceAndUpdate(static_cast<int>(levelScript->levels.size())));
}

Routine BasicListAdapter::FetchMoreItemsFromDataSourceAndUpdate(int count) {
    // By then the garage's start has refreshed the catalogue's passed flags and stars.
    co_await WaitForSeconds{0.02f};
    // Resolved again after the wait, since the catalogue may have gone in the meantime; the loop
    // likewise tests the present size beside the count taken at start.
    const LevelScript* catalogue = levelScript.get();
    if (!catalogue) co_return;
    std::vector<MyListItemModel> models;
    for (int i = 0; i < count && i < static_cast<int>(catalogue->levels.size()); ++i) {
        const LevelClass& level = catalogue->levels[static_cast<size_t>(i)];
        const MapClass* map = MapOf(catalogue, level);
        models.push_back(
            {"SEASON " + std::to_string(level.levelID + 1), map ? map->MapSprite : "", level.isPassed, level.levelID});
    }
    OnDataRetrieved(std::move(models));
}

void BasicListAdapter::OnDataRetrieved(std::vector<MyListItemModel> newItems) {
    Data.ResetItems(std::move(newItems));
    // From level 2 on, the scroll stops one card earlier, so the last finished level stays in
    // view: CurrentLevel 5 gives item 4, 1 gives 1 and 0 gives 0.
    const int item = CurrentLevel >= 2 ? CurrentLevel - 1 : CurrentLevel;
    SmoothScrollTo(item, 0.6f, 0.f, 0.f);
}

MyListItemViewsHolder* BasicListAdapter::CreateViewsHolder(int itemIndex) {
    auto* card = new MyListItemViewsHolder();
    card->Init(Parameters.ItemPrefab.get(), Parameters.Content.get(), itemIndex, true, true);
    return card;
}

void BasicListAdapter::UpdateViewsHolder(MyListItemViewsHolder& vh) {
    if (vh.ItemIndex < 0 || vh.ItemIndex >= Data.Count()) return;
    const MyListItemModel& m = Data[vh.ItemIndex];
    const LevelScript* catalogue = levelScript.get();
    // The id serves as an index into levels, so a level's levelID has to equal its position in the
    // catalogue.
    const bool known = catalogue && m.id >= 0 && m.id < static_cast<int>(catalogue->levels.size());
    const LevelClass* e = known ? &catalogue->levels[static_cast<size_t>(m.id)] : nullptr;
    const MapClass* map = e ? MapOf(catalogue, *e) : nullptr;
    Button* button = vh.MainButton.get();

    if (button) {
        // Without this a reused card would keep the listener of the level it showed before and
        // start both.
        button->onClick.RemoveAllListeners();
        if (map) {
            // Bound at every fill, so a reused card starts the level it shows now.
            Ref<LevelScript> target = levelScript;
            // Scene and id are copied into the listener, which runs long after the local pointers
            // here are gone.
            const std::string scene = map->SceneName;
            const int id = e->levelID;
            button->onClick.AddListener([target, scene, id] {
                if (LevelScript* levels = target.get()) levels->LoadLevel(scene, id);
            });
        }
    }
    // Stars start hidden because a reused card may still show those of a passed level.
    Show(vh.Stars, false);
    if (vh.backgroundImage) vh.backgroundImage->sprite = map ? map->MapSprite : m.background;
    if (vh.titleText) vh.titleText->text = "SEASON " + std::to_string((e ? e->levelID : m.id) + 1);

    // A card whose level or map is not in the catalogue cannot start anything: it shows locked.
    const bool locked = !map || m.id > CurrentLevel + 1;
    // With CurrentLevel 3, ids up to 4 can be clicked and id 5 is locked.
    if (button) button->interactable = !locked;
    Show(vh.Lock, locked);
    Show(vh.Play, !locked && m.id == CurrentLevel + 1);
    const std::string title = map ? ToUpper(map->MapTitle) : "";
    if (vh.mapTitle) vh.mapTitle->text = m.isPassed ? "" : title;

    // An unpassed level shows the play mark whenever it is open, which replaces the narrower
    // choice made above.
    if (!m.isPassed) {
        Show(vh.Play, !locked);
        return;
    }
    const int n = PrefKeys::StarsLevel.Get(m.id);
    Show(vh.Stars, true);
    for (int k = 0; k < 3; ++k)
        if (Image* star = vh.Star(k)) star->color = k < n ? kYellowStar : kGreyStar;
    // A level passed with no stars recorded shows its title instead of three grey stars.
    if (n == 0) {
        Show(vh.Stars, false);
        if (vh.mapTitle) vh.mapTitle->text = title;
    }
}

std::string BasicListAdapter::InspectState() const {
    std::string out;
    for (const BaseItemViewsHolder* base : VisibleItems()) {
        const auto* vh = static_cast<const MyListItemViewsHolder*>(base);
        if (!out.empty()) out += ", ";
        out += "season " + std::to_string(vh->ItemIndex + 1);
        if (vh->Lock && vh->Lock->activeSelf()) out += " locked";
        else if (vh->Play && vh->Play->activeSelf()) out += " play";
        if (vh->Stars && vh->Stars->activeSelf()) {
            int yellow = 0;
            // Counts by exact colour, so it relies on UpdateViewsHolder painting earned stars with
            // kYellowStar itself.
            for (int k = 0; k < 3; ++k)
                if (const Image* star = vh->Star(k); star && star->color == kYellowStar) ++yellow;
            out += " stars " + std::to_string(yellow) + "/3";
        }
    }
    return out.empty() ? "" : "cards " + out;
}
