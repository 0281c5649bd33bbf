// The level-select list in the real garage: what each card shows for a player's progress, where
// the list scrolls to, and that a card (also a reused one) starts the level it shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Scene.hpp"
#include "garage/BasicListAdapter.hpp"
#include "tests/garage/GarageFixture.hpp"

using namespace engine;

namespace {

struct Progress {
    int lastCurrentLevel;  ///< -1: absent
    // A '0' still marks the level as passed, but without stars. The string ends at the first level
    // that was not passed.
    const char* stars;     ///< a digit per passed level from level 0 on: its stars
};

class LevelListTest : public GarageFixture {
protected:
    // Writes the progress before Boot, so that the garage starts with it. With -1 the stored key
    // is left alone, which lets a test put its own value there first. It returns void because the
    // ASSERT macros return from the function they stand in.
    void Open(const Progress& p) {
        if (p.lastCurrentLevel >= 0) PrefKeys::LastCurrentLevel.Set(p.lastCurrentLevel);
        for (int id = 0; p.stars[id] != '\0'; ++id) {
            PrefKeys::PassedLevel.Set(id, 1);
            PrefKeys::StarsLevel.Set(id, p.stars[id] - '0');
        }
        Boot();
        // As the career button opens it.
        GameObject::Find("GarageCanvas")->transform()->Find("Levels")->gameObject()->SetActive(true);
        Seconds(1.f);
        list = GameObject::Find("GarageCanvas/Levels")->GetComponent<BasicListAdapter>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->Data.Count(), 12);
    }
    // Scrolls first, since a views holder can be had only for a visible item. Holders are reused,
    // so the reference describes this item only until the next scroll; fetch the card again after
    // that.
    MyListItemViewsHolder& Card(int item) {
        list->ScrollTo(item);
        MyListItemViewsHolder* card = list->GetItemViewsHolderIfVisible(item);
        EXPECT_TRUE(card) << "card " << item;
        return *card;
    }
    /// "locked", "play", "stars N", or "open", then the map title.
    std::string State(int item) {
        MyListItemViewsHolder& c = Card(item);
        // The lock is looked at before the play mark, so a card showing both would read "locked".
        std::string s = c.Lock->activeSelf() ? "locked" : c.Play->activeSelf() ? "play" : "open";
        // Checked on each call: a card can be clicked exactly when it is not locked.
        EXPECT_EQ(c.MainButton->interactable, !c.Lock->activeSelf());
        if (c.Stars->activeSelf()) {
            s += " stars";
            for (int k = 0; k < 3; ++k) s += c.Star(k)->color == BasicListAdapter::kYellowStar ? " Y" : " -";
        }
        // The title is added only when the card has one. A passed level with two stars gives "open
        // stars Y Y -" with no title after it.
        return s + (c.mapTitle->text.empty() ? "" : " " + c.mapTitle->text);
    }
    BasicListAdapter* list = nullptr;
};

}  // namespace

TEST_F(LevelListTest, ANewPlayerHasTheFirstTwoLevelsOpen) {
    Open({-1, ""});
    EXPECT_EQ(list->scrollPosition(), 0.f) << "scrolled to the first card";
    EXPECT_EQ(Card(0).titleText->text, "SEASON 1");
    EXPECT_EQ(Card(0).backgroundImage->sprite, "MapParkingLot");
    EXPECT_EQ(State(0), "play PARKING LOT");
    EXPECT_EQ(State(1), "play PARKING LOT");
    // Compares only the first six characters, the length of "locked", since the map title that
    // follows differs between cards.
    for (int i = 2; i < 12; ++i) EXPECT_EQ(State(i).substr(0, 6), "locked") << i;
    EXPECT_EQ(State(5), "locked HARBOUR");
}

TEST_F(LevelListTest, PassedLevelsShowTheirStarsAndTheListScrollsToTheFurthest) {
    struct Case {
        const char* what;
        Progress progress;
        int scrolledTo;
        std::vector<std::string> cards;  ///< items 0 to 7
    };
    // Two levels are playable from the last current level on: with 1 stored, items 1 and 2 read
    // "play" and item 3 is locked; with 5 stored, items 5 and 6 do and item 7 is locked. In the
    // second row the digit 0 makes item 2 "open" with no stars.
    const Case cases[] = {
        {"level 0 passed with two stars",
         {1, "2"},
         1,
         {"open stars Y Y -", "play PARKING LOT", "play PARKING LOT", "locked PARKING LOT", "locked HARBOUR",
          "locked HARBOUR", "locked HARBOUR", "locked HARBOUR"}},
        {"five levels done, one of them skipped",
         {5, "31021"},
         4,
         {"open stars Y Y Y", "open stars Y - -", "open PARKING LOT", "open stars Y Y -", "open stars Y - -",
          "play HARBOUR", "play HARBOUR", "locked HARBOUR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's passed levels and stars, which would otherwise add to this
        // one.
        PlayerPrefs::DeleteAll();
        Open(c.progress);
        // A card takes 320 units, so the two cases expect positions 320 and 1280.
        EXPECT_FLOAT_EQ(list->scrollPosition(), c.scrolledTo * 320.f);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(State(i), c.cards[static_cast<size_t>(i)]) << "card " << i;
        // Drops the engine, so that the next Open boots a fresh garage.
        engine_.reset();
    }
}

TEST_F(LevelListTest, AReusedCardStartsTheLevelItShowsAndALockedOneNothing) {
    // With 3 stored, items 3 and 4 are the playable ones, so 4 is the last that can be pressed and
    // 9 is locked.
    Open({3, ""});
    EXPECT_FALSE(Card(9).MainButton->Press()) << "a locked card takes no click";
    EXPECT_FALSE(PrefKeys::NextScene.Has());
    // Going from card 9 back to the start and then to card 4 makes the list reuse its holders. A
    // press still tied to an earlier item would store a level other than 4.
    list->ScrollTo(0);
    MyListItemViewsHolder& card = Card(4);
    ASSERT_TRUE(card.MainButton->Press());
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 4);
    EXPECT_EQ(PrefKeys::NextScene.Get(), "Harbour");
    EXPECT_TRUE(PrefKeys::IsOffline.Has());
    Seconds(1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Harbour");
}

TEST_F(LevelListTest, AStoredLevelNoCareerReachesIsReadIntoTheCatalogueWithOneWarning) {
    struct Case {
        int stored;
        int open;  ///< cards from item 0 on that are not locked
        const char* warning;
    };
    // The value is pulled to the nearest end of 0..12. -5 counts as 0 and opens items 0 and 1; the
    // largest int counts as 12 and opens the whole list.
    const Case cases[] = {
        {-5, 2, "\"LastCurrentLevel\" holds -5, outside 0..12; it is read as 0"},
        {std::numeric_limits<int>::max(), 12, "\"LastCurrentLevel\" holds 2147483647, outside 0..12; it is read as 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        PrefKeys::LastCurrentLevel.Set(c.stored);
        // Capturing starts before Open, so it covers the boot and the card reads below. The
        // warning may appear only once in all of that.
        LogCapture log;
        Open({-1, ""});
        // Four characters are enough to tell "play" from "locked", which is cut to "lock".
        for (int i = 0; i < 12; ++i) EXPECT_EQ(State(i).substr(0, 4), i < c.open ? "play" : "lock") << i;
        EXPECT_EQ(log.Count(c.warning), 1);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        engine_.reset();
    }
}
