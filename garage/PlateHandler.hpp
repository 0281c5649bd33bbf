#pragma once
// The licence plates of a car: every plate text of the car shows the same text, and one of two
// plate objects (EU, USA) is in use. The text and the type are stored in the car's record when
// the player buys a plate; what the plates show never writes anything by itself. Traffic cars
// show a random first name instead.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerProfile.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/TextMesh.hpp"

class PlateHandler : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PlateHandler)

    std::vector<engine::Ref<engine::TextMesh>> Texts;       ///< every plate text of the car
    bool IsAI = false;                                      ///< a traffic car: its plates show a random name
    std::array<engine::Ref<engine::GameObject>, 2> Plates;  ///< 0 the EU plate object, 1 the USA one
    bool IsEuPlate = true;                                  ///< the EU plate is in use
    std::vector<std::string> names{"Mila", "Jonas", "Ava", "Leon", "Nora", "Finn", "Lena", "Elias", "Ida", "Theo"};
    std::string CurrentName;

    /// What a plate shows for `text`: "Q-MRK" when it is absent or empty, else its first six
    /// characters in upper case.
    static std::string PlateShows(const std::optional<std::string>& text);

    /// Shows the stored plate (type and text), then, on a traffic car, a random name on each text.
    void Awake() override;
    /// Every plate text shows `text` by the plate rule; nothing is stored.
    void UpdatePlateText(const std::optional<std::string>& text);
    /// Shows `text`; with `mustSave`, stores it with `type` (0 EU, any other value USA), puts
    /// that plate in use and saves the profile.
    void SetPlateAndText(int type, const std::optional<std::string>& text, bool mustSave);
    /// Puts the EU (or USA) plate in use. A preview: nothing is stored.
    void SetEUPlate();
    void SetUSAPlate();
    /// Another player's plate: text and type shown, nothing stored.
    void SetPlateAndTextNetwork(int type, const std::optional<std::string>& text);
    /// Shows the stored type and text again (dropping a preview); nothing is written.
    void RestorePlateText();
    /// A plate purchase: SetPlateAndText(type, text, true).
    void BuyCustomPlate(int type, const std::string& text);

private:
    /// Shows the plate object of `type` and sets IsEuPlate to match.
    void ShowType(int type);
    /// The record of the car's CarCustomize; null when it has none.
    PlayerProfile::CarCustomization* Record() const;
};
