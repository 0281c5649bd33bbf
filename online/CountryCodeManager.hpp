#pragma once
// The identity screen: a new player gets a default name, the country is looked up from the
// device's public address, every country is offered with its flag in a dropdown preselected to
// the detected one, and the confirm button stores name and country.
//
// Only a code of the country file is ever stored as the country ("us" otherwise), since the code
// names a flag picture and goes to every peer.
// Fields set in scenes/GarageScene.cpp (BuildOverlays).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

struct CodeData {
    std::string country_code;  ///< two letters, any case
    std::string country_en;
    std::string phone_code;
    std::string country_cn;
};

struct Data {
    std::vector<CodeData> data;
};

class CountryCodeManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CountryCodeManager)

    static constexpr const char* kCountryFile = "Codes/CountryCode";

    std::string jsonFile;            ///< the country file's text, read at start
    Data code;                       ///< the parsed country list
    std::vector<std::string> flags;  ///< flag sprite per entry; empty when the picture is missing
    engine::Ref<engine::Dropdown> CountryCode;
    int Selected = 0;             ///< dropdown index of the detected country
    std::string DetectedCountry;  ///< lower case
    engine::Ref<engine::InputField> PlayerName;

    void Start() override;
    /// Looks the country up: the public address (blocking, short), then its country.
    engine::Routine GetCountry();
    /// Fills the dropdown from the country list and selects the detected country.
    void poulateCode();
    /// The confirm button: stores the chosen country and the name, upper-cased.
    void SetNameAndCountry();

    /// The lower-case code of `answer` (blanks around it allowed) when the list holds it, else "us".
    static std::string AcceptedCode(std::string_view answer, const Data& list);
    /// The country file, read once per run (empty when it cannot be read).
    static const Data& CountryList();
    /// As AcceptedCode, against the country file.
    static std::string KnownCode(std::string_view answer);
    /// True for a bare IPv4 or IPv6 address: it becomes part of the country service's path.
    static bool IsAddress(std::string_view text);

private:
    void Detected(const std::string& country);
};
