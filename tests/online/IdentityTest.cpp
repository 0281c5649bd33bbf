// The player's name and country, and the room creator's share texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/services/Share.hpp"
#include "online/CountryCodeManager.hpp"
#include "online/Menu.hpp"
#include "online/PlayerText.hpp"
#include "online/ToggleManager.hpp"
#include "tests/garage/GarageFixture.hpp"
#include "tests/online/FakeLinks.hpp"

using engine::LogCapture;

// Cleaning takes out single characters, not whole sequences: in the second case the newline, the
// tab and the escape character go, while the printable "[2J" behind the escape stays.
TEST(PlayerText, ControlCharactersAndBrokenUtf8GoAndNamesAreCapped) {
    struct Case {
        std::string in;
        size_t cap;
        std::string out;
    };
    // The literals with \x7f and \x85 are cut into pieces because a \x escape swallows the hex
    // digits after it: "\x7fB" would be one number, not DEL and a B. In the last row a cap of 2
    // keeps 4 bytes, two letters of two bytes each.
    const Case cases[] = {
        {"MIKE", 16, "MIKE"},
        {"MI\nKE\t\x1b[2J", 16, "MIKE[2J"},
        {"A\x7f"
         "B\xc2\x85"
         "C",
         16, "ABC"},                             // DEL and a C1 control
        {"J\xc3\xbcrgen", 16, "J\xc3\xbcrgen"},  // UTF-8 stays whole
        {"bad\xff\xc3", 16, "bad"},              // broken sequences go
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16, "ABCDEFGHIJKLMNOP"},
        {"\xc3\xbc\xc3\xbc\xc3\xbc", 2, "\xc3\xbc\xc3\xbc"},  // characters, not bytes
    };
    for (const Case& c : cases) EXPECT_EQ(online::CleanText(c.in, c.cap), c.out) << c.in;
}

TEST(ShareText, FiveLinesWithTheRoomAndThePasswordAndItsBlank) {
    // The password is followed by a space before its line ends; the expected text pins that blank,
    // so trimming it would fail here.
    EXPECT_EQ(ToggleManager::ShareText("MIKE", "s3cret"),
              "Room Name: \nMIKE\nPASS : \ns3cret \nPlay with me at Quellmark!");
    // Empty values drop no line: the name's line is empty and the password's line holds just the
    // blank.
    EXPECT_EQ(ToggleManager::ShareText("", ""), "Room Name: \n\nPASS : \n \nPlay with me at Quellmark!");
}

TEST(CountryCodes, OnlyCodesOfTheCountryFileAreAccepted) {
    Data list;
    // The two rows differ in case on purpose. "US" and "de" both come back in lower case, so
    // neither the list's spelling nor the answer's decides the result.
    list.data = {{"US", "United States", "", ""}, {"de", "Germany", "", ""}};
    struct Case {
        const char *answer, *code;
    };
    // Blanks and line ends around a code are ignored, but the rest must be a whole code: "deu" is
    // not cut to "de", and the well-formed "fr" becomes "us" because this list has no such row.
    const Case cases[] = {{"DE", "de"},     {" us\n", "us"},      {"de\r\n", "de"},
                          {"fr", "us"},     {"", "us"},           {"../../Codes/CountryCode", "us"},
                          {"<html>", "us"}, {"Flags/../x", "us"}, {"deu", "us"}};
    for (const Case& c : cases) EXPECT_EQ(CountryCodeManager::AcceptedCode(c.answer, list), c.code) << c.answer;

    // An accepted address becomes part of the country service's URL, so a slash or a query in it
    // would alter the request. A trailing blank is refused too, which means an answer has to be
    // trimmed before it is checked.
    for (const char* ok : {"1.2.3.4", "2001:db8::1"}) EXPECT_TRUE(CountryCodeManager::IsAddress(ok)) << ok;
    for (const char* bad : {"", "1.2.3.4/../x", "1.2.3.4?x=1", "localhost", "abc", "1.2.3.4 "})
        EXPECT_FALSE(CountryCodeManager::IsAddress(bad)) << bad;
}

// Boots the garage with both look-up services pointed at URLs that the fake HTTP client answers. A
// test registers its answers before Boot(), since the detection runs during the boot.
class Identity : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // Written after `fake` was constructed and had saved the settings, so its destructor puts
        // back the values from before the test.
        online::OnlineSettings::Current().publicAddressService = "https://address/";
        online::OnlineSettings::Current().countryService = "https://country/";
    }
    // Fetched at each call instead of being kept, because some tests discard the engine and boot
    // again, which would leave a stored reference dangling.
    CountryCodeManager& Screen() { return *Garage().PlayerNameUI->GetComponent<CountryCodeManager>(); }
    engine::Dropdown& Countries() { return *Screen().CountryCode; }
    UseFakeLinks fake;
};

TEST_F(Identity, AFirstLaunchGetsAGuestNameAndTheDetectedCountryPreselected) {
    // The line end is part of the test: the country answer below is registered under the address
    // without it, so it is found only if the address was trimmed.
    fake.Answer("https://address/", "203.0.113.7\n");
    fake.Answer("https://country/203.0.113.7/country/", "DE");
    Boot();
    const std::string name = PrefKeys::PlayerName.Get();
    // Must stop the test on a mismatch: substr(5) below skips "GUEST" and would throw on a shorter
    // name.
    ASSERT_EQ(name.rfind("GUEST", 0), 0u) << name;
    const int number = std::stoi(name.substr(5));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 9999);
    EXPECT_EQ(Screen().PlayerName->text(), name);
    // The service answered "DE"; what is stored is the lower-case code, which also names the flag
    // image.
    EXPECT_EQ(PrefKeys::CountryName.Get(), "de");
    ASSERT_NE(Countries().selected(), nullptr);
    EXPECT_EQ(Countries().selected()->text, "GERMANY");
    EXPECT_EQ(Countries().selected()->image, "Flags/de");
    EXPECT_EQ(Screen().flags.size(), Screen().code.data.size());

    // Confirming: the name upper-cased, the country lower-cased.
    Screen().PlayerName->Type("  mike\x07");
    const auto it = std::find_if(Countries().options.begin(), Countries().options.end(),
                                 [](const engine::Dropdown::OptionData& o) { return o.text == "FRANCE"; });
    // Without this stop, a missing entry would turn into an index one past the last option.
    ASSERT_NE(it, Countries().options.end());
    Countries().SetValue(static_cast<int>(it - Countries().options.begin()));
    Screen().SetNameAndCountry();
    // Confirming drops the control character and raises the letters, but keeps the two leading
    // blanks.
    EXPECT_EQ(PrefKeys::PlayerName.Get(), "  MIKE");
    EXPECT_EQ(PrefKeys::CountryName.Get(), "fr");
}

// Names are upper-cased by letters, not bytes: the identity screen, its confirm button and the
// room creator's MY NAME all give the same capitals.
TEST_F(Identity, ANameOutsideAsciiTakesItsCapitalsEverywhere) {
    // With this key set the stored name survives the boot; the first-launch test leaves it unset
    // and gets a GUEST name.
    PrefKeys::first.Set();
    PrefKeys::PlayerName.Set("zo\xc3\xab");  // "zoë", stored by the name screen as typed
    Boot();
    Garage().PlayerNameUI->SetActive(true);  // MENU, then NAME & COUNTRY
    Seconds(0.05f);
    // The lower-case letter is the bytes C3 AB and its capital C3 8B. Raising byte by byte in
    // ASCII would leave the letter as it was.
    EXPECT_EQ(Screen().PlayerName->text(), "ZO\xc3\x8b");
    Screen().PlayerName->Type("jos\xc3\xa9");
    Screen().SetNameAndCountry();
    EXPECT_EQ(PrefKeys::PlayerName.Get(), "JOS\xc3\x89");
    // Puts the lower-case name back, so that the room creator has to raise it itself; the capitals
    // just stored by the confirm button would hide a missing conversion.
    PrefKeys::PlayerName.Set("jos\xc3\xa9");
    Garage().SetInputRoomName();
    EXPECT_EQ(Garage().RoomNameInput->text(), "JOS\xc3\x89");
}

TEST_F(Identity, AnAnswerThatIsNoCodeOrADeadServiceGivesUs) {
    struct Case {
        const char* what;
        const char* address;  ///< null: the address service fails
        const char* country;  ///< null: the country service fails
        bool askedCountry;
    };
    // In the last row the country service would answer "de" if it were asked, so a result of "us"
    // together with askedCountry false shows that the address was refused before any request was
    // built from it.
    const Case cases[] = {
        {"a page instead of a code", "203.0.113.7", "<html>error</html>", true},
        {"a path instead of a code", "203.0.113.7", "../../Codes/CountryCode", true},
        {"the country service fails", "203.0.113.7", nullptr, true},
        {"the address service fails", nullptr, nullptr, false},
        {"an address that would change the path", "1.2.3.4/../admin", "de", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old game goes before the preferences and the fake's tables are cleared, so that each
        // case is a first launch and `requested` holds that case's URLs alone.
        engine_.reset();
        engine::PlayerPrefs::DeleteAll();
        fake.http->answers.clear();
        fake.http->requested.clear();
        if (c.address) fake.Answer("https://address/", c.address);
        // A row with a country must also have an address, because the address is joined into the
        // URL here and may not be null.
        if (c.country) fake.Answer(std::string("https://country/") + c.address + "/country/", c.country);
        Boot();
        EXPECT_EQ(PrefKeys::CountryName.Get(), "us");
        EXPECT_EQ(Screen().DetectedCountry, "us");
        ASSERT_NE(Countries().selected(), nullptr);
        EXPECT_EQ(Countries().selected()->text, "UNITED STATES");
        const bool asked = std::find_if(fake.http->requested.begin(), fake.http->requested.end(),
                                        [](const std::string& u) { return u.rfind("https://country/", 0) == 0; }) !=
                           fake.http->requested.end();
        EXPECT_EQ(asked, c.askedCountry);
    }
}

TEST_F(Identity, NoAddressServiceAsksNothingAndGivesUs) {
    // Has to come after SetUp, which fills the setting in, and before Boot. The country service
    // stays configured, so the missing address alone must stop the look-up.
    online::OnlineSettings::Current().publicAddressService.clear();
    Boot();
    EXPECT_EQ(PrefKeys::CountryName.Get(), "us");
    for (const auto& url : fake.http->requested) EXPECT_EQ(url.rfind("https://", 0), std::string::npos) << url;
}

TEST_F(Identity, TheNameScreenShowsAStoredNameAndStoresWhatIsTypedButNotBlanks) {
    for (const char* stored : {"ZOE", ""}) {
        SCOPED_TRACE(stored);
        engine_.reset();
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::first.Set();
        PrefKeys::PlayerName.Set(stored);
        Boot();
        engine::GameObject* online = Garage().Rooms->transform()->parent()->gameObject();
        online->SetActive(true);
        Seconds(0.05f);
        Menu& menu = *online->GetComponent<Menu>();
        // Tests the first character: the empty name takes the other branch, where the menu stays
        // open instead of going on to the server panel.
        if (*stored) {
            EXPECT_TRUE(Garage().Server->activeSelf());
            EXPECT_EQ(menu.playerNameField->text(), "ZOE");
        } else {
            EXPECT_TRUE(menu.menuObj->activeSelf());
            EXPECT_FALSE(Garage().Server->activeSelf());
            EXPECT_EQ(PrefKeys::PlayerName.Get().rfind("Player", 0), 0u) << "the default is stored on the first frame";
        }
        const std::string before = PrefKeys::PlayerName.Get();
        menu.playerNameField->SetText("   ");
        // The field is set directly, with no confirm call, so a few frames must pass before the
        // screen has stored or refused the text.
        Seconds(0.05f);
        EXPECT_EQ(PrefKeys::PlayerName.Get(), before) << "blanks store nothing";
        menu.playerNameField->SetText("amy\n");
        Seconds(0.05f);
        // Unlike the confirm button of the identity screen, this field keeps the case as typed.
        EXPECT_EQ(PrefKeys::PlayerName.Get(), "amy") << "as typed, without the control character";
    }
}

TEST_F(Identity, TheRoomCreatorSwitchesModesAndSharesOrCopiesTheText) {
    PrefKeys::first.Set();
    PrefKeys::PlayerName.Set("MIKE");
    Boot();
    // The parent comes first: an object inside an inactive parent is not active in the hierarchy,
    // whatever its own switch says.
    Garage().Rooms->transform()->parent()->gameObject()->SetActive(true);
    Garage().OpenRoomCreator->SetActive(true);
    Seconds(0.05f);
    ToggleManager& toggles = *Garage().OpenRoomCreator->GetComponent<ToggleManager>();
    EXPECT_EQ(Garage().RoomNameInput->text(), "MIKE");
    EXPECT_FALSE(toggles.PrivateGo->activeSelf());
    EXPECT_FALSE(toggles.ShareRoomDetails->activeSelf());
    ASSERT_TRUE(toggles.Private->Press());
    EXPECT_TRUE(toggles.PrivateGo->activeSelf());
    EXPECT_TRUE(toggles.ShareRoomDetails->activeSelf());
    EXPECT_FALSE(Garage().vornickNetworkManager->IsPublicRoom);
    Garage().passField->Type("pw");
    // The share history outlives a single test, so it is emptied before its size is checked.
    engine::NativeShare::Clear();
    // Starts capturing before both the sharing and the copying, so the password check at the end
    // covers the two of them.
    LogCapture log;
    toggles.ShareRoomDetailsNow();
    ASSERT_EQ(engine::NativeShare::History().size(), 1u);
    EXPECT_EQ(engine::NativeShare::History()[0].text, ToggleManager::ShareText("MIKE", "pw"));
    EXPECT_EQ(engine::NativeShare::History()[0].subject, "");
    toggles.CopyToClipBoard();
    EXPECT_EQ(engine::Clipboard::GetText(), ToggleManager::ShareText("MIKE", "pw"));
    auto* notice =
        Garage().Notification->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(notice->text, "COPIED TO CLIPBOARD");
    EXPECT_FALSE(log.Contains("pw")) << "the password is handed over, never logged";
    ASSERT_TRUE(toggles.Public->Press());
    EXPECT_TRUE(Garage().vornickNetworkManager->IsPublicRoom);
    EXPECT_FALSE(toggles.PrivateGo->activeSelf());
}
