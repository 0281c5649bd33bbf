/*
 * Shows a licence plate on a car and keeps it in step with the car's customization record. Display
 * and storage are separate: the text and type can be shown alone as a preview, and SetPlateAndText
 * with mustSave is the path that writes the record and saves the profile. RestorePlateText goes
 * the other way, from record to plates.
 */
#include "garage/PlateHandler.hpp"

#include "core/PlayerProfile.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/TextCase.hpp"
#include "garage/CarCustomize.hpp"
#include "online/NetworkCustomize.hpp"

namespace {

constexpr size_t kPlateCharacters = 6;

}  // namespace

std::string PlateHandler::PlateShows(const std::optional<std::string>& text) {
    if (!text || text->empty()) return "Q-MRK";
    // By characters, so that a letter written in several bytes is never cut in two.
    return engine::ToUpper(engine::Utf8Prefix(*text, kPlateCharacters));
}

PlayerProfile::CarCustomization* PlateHandler::Record() const {
    const CarCustomize* car = GetComponent<CarCustomize>();
    return car ? car->SettedData.get() : nullptr;
}

void PlateHandler::Awake() {
    // An online car's plate comes from its owner.
    if (!GetComponent<NetworkCustomize>()) RestorePlateText();
    if (!IsAI || names.empty()) return;
    for (const auto& text : Texts) {
        // Drawn anew for each text, so two plates of one car can differ; CurrentName keeps the
        // last draw.
        CurrentName = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
        if (text) text->text = CurrentName;
    }
}

void PlateHandler::UpdatePlateText(const std::optional<std::string>& text) {
    const std::string shown = PlateShows(text);
    for (const auto& t : Texts)
        if (t) t->text = shown;
}

// Without mustSave only the text changes; type is ignored and the plate object stays.
void PlateHandler::SetPlateAndText(int type, const std::optional<std::string>& text, bool mustSave) {
    UpdatePlateText(text);
    if (!mustSave) return;
    PlayerProfile::CarCustomization* record = Record();
    // The text is stored as given, not as shown: "abcdefgh" is kept whole while the plate reads
    // "ABCDEF".
    if (record) record->PlateText = text;
    if (type != 0) {
        SetUSAPlate();
        if (record) record->PlateType = type;
    } else {
        if (record) record->PlateType = 0;
        SetEUPlate();
    }
    PlayerProfile::Save();
}

void PlateHandler::ShowType(int type) {
    IsEuPlate = type == 0;
    if (Plates[0]) Plates[0]->SetActive(IsEuPlate);
    if (Plates[1]) Plates[1]->SetActive(!IsEuPlate);
}

void PlateHandler::SetEUPlate() { ShowType(0); }

void PlateHandler::SetUSAPlate() { ShowType(1); }

void PlateHandler::SetPlateAndTextNetwork(int type, const std::optional<std::string>& text) {
    UpdatePlateText(text);
    ShowType(type);
}

void PlateHandler::RestorePlateText() {
    const PlayerProfile::CarCustomization* record = Record();
    if (!record) {
        UpdatePlateText(std::nullopt);
        return;
    }
    UpdatePlateText(record->PlateText);
    // Any stored type other than 0 means the USA plate.
    ShowType(record->PlateType != 0 ? 1 : 0);
}

void PlateHandler::BuyCustomPlate(int type, const std::string& text) { SetPlateAndText(type, text, true); }
