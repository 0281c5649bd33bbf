/*
 * Start parses the country list, starts the lookup and fills in a name. GetCountry asks for the
 * public address, then for that address's country, and every way out of it ends in Detected, which
 * stores the code and rebuilds the dropdown. SetNameAndCountry turns the dropdown's index back
 * into a list entry, so the options must keep the order of code.data. KnownCode works from a
 * separately cached list and needs no screen.
 */
#include "online/CountryCodeManager.hpp"

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/JsonRecord.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/services/Http.hpp"
#include "online/OnlineServices.hpp"
#include "online/PlayerText.hpp"

using namespace engine;

QM_JSON_RECORD(CodeData, country_code, country_en, phone_code, country_cn)
QM_JSON_RECORD(Data, data)

namespace {

// The service's address and a path, without a doubled '/'.
std::string Join(std::string base, const std::string& path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The path has to bring its own leading slash: "svc//" and "/x/country/" give
    // "svc/x/country/".
    return base + path;
}

}  // namespace

// Compares in lower case and returns the lower-case form, so " De " gives "de" when the list holds
// "DE". An empty answer matches nothing, not even an entry with an empty code.
std::string CountryCodeManager::AcceptedCode(std::string_view answer, const Data& list) {
    const std::string wanted = ToLowerAscii(online::Trim(answer));
    for (const CodeData& entry : list.data)
        if (!wanted.empty() && ToLowerAscii(entry.country_code) == wanted) return wanted;
    return "us";
}

const Data& CountryCodeManager::CountryList() {
    // A failed read is cached too: the list then stays empty for the run and KnownCode answers
    // "us" to everything.
    static const Data list = [] {
        Data d;
        if (auto text = Resources::LoadText(kCountryFile)) FromJsonText(*text, d, nullptr);
        return d;
    }();
    return list;
}

std::string CountryCodeManager::KnownCode(std::string_view answer) { return AcceptedCode(answer, CountryList()); }

// Tests characters and length without parsing the address. "12.5" passes, "cafe" fails for want of
// a separator, and a slash, blank or question mark fails at once.
bool CountryCodeManager::IsAddress(std::string_view text) {
    if (text.empty() || text.size() > 45) return false;
    bool colon = false, dot = false;
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c == ':') colon = true;
        else if (c == '.') dot = true;
        else if (!hex) return false;
    }
    return colon || dot;
}

void CountryCodeManager::Start() {
    if (auto text = Resources::LoadText(kCountryFile)) {
        jsonFile = *text;
        std::string error;
        if (!FromJsonText(jsonFile, code, &error))
            Debug::LogError("CountryCodeManager: cannot read the country file: " + error);
        flags.assign(code.data.size(), std::string());
    }
    // Started after the list is parsed, because the lookup checks its answer against code and
    // fills the dropdown from it.
    StartCoroutine(GetCountry());
    if (!PrefKeys::PlayerName.Has()) {
        const std::string guest = "Guest" + std::to_string(Random::Range(0, 10000));
        if (PlayerName) PlayerName->SetText(guest);
        // The name is read back from the field, so what the field shows is what gets stored;
        // without a field the guest text is used. "Guest42" is stored as "GUEST42".
        PrefKeys::PlayerName.Set(ToUpper(online::CleanText(PlayerName ? PlayerName->text() : guest)));
    }
    if (PlayerName) PlayerName->SetText(ToUpper(PrefKeys::PlayerName.Get()));
}

void CountryCodeManager::Detected(const std::string& country) {
    PrefKeys::CountryName.Set(country);
    // Has to be set before poulateCode, which compares every entry with it to find the one to
    // select.
    DetectedCountry = country;
    poulateCode();
}

Routine CountryCodeManager::GetCountry() {
    const online::OnlineSettings& settings = online::OnlineSettings::Current();
    // Blocking, but within the client's short timeout, so a dead service cannot hang the screen.
    HttpResponse ip;
    if (!settings.publicAddressService.empty()) ip = Http::GetBlocking(settings.publicAddressService);
    const std::string address(online::Trim(ip.text));
    // One fallback covers an unset service, a failed request and an answer that is no address.
    // Going through Detected still fills the dropdown, so the player can choose by hand.
    if (ip.isError() || !IsAddress(address) || settings.countryService.empty()) {
        Detected("us");
        co_return;
    }
    std::shared_ptr<HttpRequest> request = Http::Get(Join(settings.countryService, "/" + address + "/country/"));
    while (!request->isDone()) co_await NextFrame{};
    const std::string& answer = request->response().text;
    Debug::Log(online::CleanText(answer, 64));
    // The request's error state needs no test of its own: text that is not a listed code becomes
    // "us".
    Detected(AcceptedCode(answer, code));
}

void CountryCodeManager::poulateCode() {
    std::vector<Dropdown::OptionData> options;
    if (flags.size() != code.data.size()) flags.assign(code.data.size(), std::string());
    for (size_t i = 0; i < code.data.size(); ++i) {
        const CodeData& entry = code.data[i];
        const std::string lower = ToLowerAscii(entry.country_code);
        auto flag = LoadSprite("Flags/" + lower);
        flags[i] = flag ? flag->name : std::string();
        options.push_back({ToUpper(entry.country_en), flags[i]});
        // If a code is listed twice, the later entry is selected. If none matches, Selected keeps
        // its earlier value, 0 at first.
        if (DetectedCountry == lower) {
            Debug::Log(lower + " - " + std::to_string(i));
            Selected = static_cast<int>(i);
        }
    }
    if (!CountryCode) return;
    // Cleared first so that a second run does not add every country again; the value is set last
    // because it is an index into the new options.
    CountryCode->ClearOptions();
    CountryCode->AddOptions(options);
    CountryCode->SetValue(Selected);
}

void CountryCodeManager::SetNameAndCountry() {
    const int index = CountryCode ? CountryCode->value() : -1;
    // Without a dropdown the index is -1, and an empty list fails the second test; in both cases
    // neither country nor name is stored.
    if (index < 0 || static_cast<size_t>(index) >= code.data.size()) {
        Debug::LogError("CountryCodeManager: no country list to choose from");
        return;
    }
    PrefKeys::CountryName.Set(ToLowerAscii(code.data[static_cast<size_t>(index)].country_code));
    PrefKeys::PlayerName.Set(ToUpper(online::CleanText(PlayerName ? PlayerName->text() : std::string())));
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
}
