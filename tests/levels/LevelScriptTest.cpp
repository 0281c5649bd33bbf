/*
 * Checks how the career catalogue picks levels, stores progress and hands over to the loading
 * scene. A pick goes through preference keys: the catalogue writes the level and the map scene,
 * then asks for a scene change that shows only after the engine steps. Most tests use a hand-made
 * catalogue of twelve levels over three maps, while the last ones build the game's own catalogue
 * inside the garage scene. Catalogue, preferences, profile and ad settings are reached through
 * statics, so tests undo or clear what could reach the next one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/AdsManager.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Ads.hpp"
#include "levels/LevelScript.hpp"
#include "levels/MapChooseScript.hpp"
#include "levels/MapScript.hpp"
#include "scenes/LevelCatalogue.hpp"
#include "scenes/ServicesContent.hpp"
#include "tests/levels/CatalogueTestSupport.hpp"

using namespace engine;

namespace {

// A build list with the loader at 0, the garage at 1 and three map scenes.
std::vector<SceneInfo> Scenes(std::function<void(Scene&)> garage = nullptr) {
    // MapA to MapC get indices 2 to 4. Without a garage callback the garage stays empty, and the
    // test adds its own catalogue.
    return {{"ScreenLoader", nullptr},
            {"GarageScene", std::move(garage)},
            {"MapA", nullptr},
            {"MapB", nullptr},
            {"MapC", nullptr}};
}

// A catalogue of `count` levels, level i in map mapOf(i), over maps "MapA", "MapB", "MapC" and the
// level-less "Empty".
LevelScript* MakeCatalogue(int count, std::function<int(int)> mapOf) {
    GameObject* go = GameObject::Create("Catalogue");
    auto* levels = go->AddComponent<LevelScript>();
    // On the same object as the levels, so that either component can be reached from the other
    // with GetComponent.
    auto* maps = go->AddComponent<MapScript>();
    maps->maps = {
        {"A", "SpriteA", "MapA"}, {"B", "SpriteB", "MapB"}, {"C", "SpriteC", "MapC"}, {"E", "SpriteE", "Empty"}};
    for (int i = 0; i < count; ++i) {
        LevelClass l;
        // The id equals the position in the list, which the tests rely on when they compare stored
        // levels with indices.
        l.levelID = i;
        l.map = mapOf(i);
        levels->levels.push_back(l);
    }
    return levels;
}

// Starts each test in the garage with a catalogue of four levels per map. Map 3 has a list entry
// but no levels.
class CatalogueTest : public CatalogueFolderTest {
protected:
    void SetUp() override {
        CatalogueFolderTest::SetUp();
        engine_ = std::make_unique<Engine>(Scenes());
        engine_->Boot(1);
        // Levels 0-3 in map 0, 4-7 in map 1, 8-11 in map 2.
        catalogue_ = MakeCatalogue(12, [](int i) { return i / 4; });
    }
    void TearDown() override {
        // The engine ends before the base class clears up its folder.
        engine_.reset();
        CatalogueFolderTest::TearDown();
    }
    std::string ActiveScene() const { return SceneManager::GetActiveScene()->name(); }

    std::unique_ptr<Engine> engine_;
    // Not owned: the object belongs to the engine, and a test that destroys it must not use this
    // pointer again.
    LevelScript* catalogue_ = nullptr;
};

}  // namespace

TEST_F(CatalogueTest, LevelCardWritesTheHandOverKeysAndOpensTheLoader) {
    // The card of level 3 in map 1.
    catalogue_->LoadLevel("MapB", 3);
    EXPECT_TRUE(PrefKeys::IsOffline.Has());
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 3);
    EXPECT_EQ(PrefKeys::NextScene.Get(), "MapB");
    // The keys are written at once, but the scene changes on the next frame.
    engine_->Step(1.f / 60.f);
    EXPECT_EQ(ActiveScene(), "ScreenLoader");
}

TEST_F(CatalogueTest, NextLevelFollowsThePositionAndItsMapScene) {
    struct Case {
        int current;
        int next;
        const char* scene;
    };
    // Level 3 is the last of map 0, so 4 needs a new scene; 10 to 11 stays in MapC. No frame runs
    // between the cases, so the garage is still active throughout and one step at the end carries
    // out the load.
    for (Case c : {Case{0, 1, "MapA"}, Case{3, 4, "MapB"}, Case{7, 8, "MapC"}, Case{10, 11, "MapC"}}) {
        SCOPED_TRACE(c.current);
        PrefKeys::currentLevel.Set(c.current);
        catalogue_->SetAndLoadNextLevel();
        EXPECT_EQ(PrefKeys::currentLevel.Get(), c.next);
        EXPECT_EQ(PrefKeys::NextScene.Get(), c.scene);
    }
    engine_->Step(1.f / 60.f);
    EXPECT_EQ(ActiveScene(), "ScreenLoader");
    // The entries stay as they were: the fourth card still starts level 3.
    EXPECT_EQ(LevelScript::Instance()->levels[3].levelID, 3);
    EXPECT_EQ(LevelScript::Instance()->levels[3].map, 0);
}

TEST_F(CatalogueTest, NextAfterTheLastLevelReturnsToTheGarage) {
    LogCapture log;
    PrefKeys::currentLevel.Set(11);
    // An old scene name is stored first, so the test sees it being removed. The way to the garage
    // also leads through the loading scene, which is why that one is active afterwards.
    PrefKeys::NextScene.Set("MapC");
    catalogue_->SetAndLoadNextLevel();
    EXPECT_FALSE(PrefKeys::NextScene.Has());
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 11) << "currentLevel stays";
    EXPECT_TRUE(log.Contains("SE ACABO EL JJUEGOooooOOoOoO"));
    engine_->Step(1.f / 60.f);
    EXPECT_EQ(ActiveScene(), "ScreenLoader");
}

// The stored value is limited to 0..11 before the next level is worked out. The int maximum is
// read as 11, the last level, so the career ends and the key keeps its old value. -5 is read as 0,
// so level 1 in MapA follows.
TEST_F(CatalogueTest, ALevelOutsideTheCatalogueIsReadIntoItWithOneWarning) {
    struct Case {
        int stored;
        const char* nextScene;  ///< null: the career is over, back to the garage
        int currentAfter;
        const char* warning;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::max(), nullptr, std::numeric_limits<int>::max(),
         "\"currentLevel\" holds 2147483647, outside 0..11; it is read as 11"},
        {-5, "MapA", 1, "\"currentLevel\" holds -5, outside 0..11; it is read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        PrefKeys::currentLevel.Set(c.stored);
        PrefKeys::NextScene.Set("MapB");
        catalogue_->SetAndLoadNextLevel();
        EXPECT_EQ(PrefKeys::NextScene.Has(), c.nextScene != nullptr);
        if (c.nextScene) {
            EXPECT_EQ(PrefKeys::NextScene.Get(), c.nextScene);
        }
        EXPECT_EQ(PrefKeys::currentLevel.Get(), c.currentAfter);
        // The capture is new for each case, so the count shows one warning per call.
        EXPECT_EQ(log.Count(c.warning), 1);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
    }
}

TEST_F(CatalogueTest, ABadMapIndexStopsTheNextLevelWithAnError) {
    LogCapture log;
    // The level after 4 points to map 9 in a list of four. The map is checked before anything is
    // written, so both keys keep their values and no scene change follows.
    catalogue_->levels[5].map = 9;
    PrefKeys::currentLevel.Set(4);
    PrefKeys::NextScene.Set("MapB");
    catalogue_->SetAndLoadNextLevel();
    EXPECT_TRUE(log.Contains(LogType::Error, "map 9 is not in the map list"));
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 4);
    EXPECT_EQ(PrefKeys::NextScene.Get(), "MapB");
    engine_->Step(1.f / 60.f);
    EXPECT_EQ(ActiveScene(), "GarageScene");
}

TEST_F(CatalogueTest, SkipMarksThePassOnlyAndGoesOn) {
    LogCapture log;
    // With ads off the skip takes effect within the call, so no frames are needed before the
    // checks.
    PlayerProfile::ShowAds = false;
    const int coins = PlayerProfile::PlayerCoins;
    const int exp = PlayerProfile::Exp;
    PrefKeys::currentLevel.Set(2);
    // One star and last level 2 are stored beforehand. A skip goes on to level 3 without touching
    // either, and it pays no coins or experience.
    PrefKeys::StarsLevel.Set(2, 1);
    PrefKeys::LastCurrentLevel.Set(2);
    catalogue_->CallSkipLevel();
    EXPECT_EQ(PrefKeys::PassedLevel.Get(2), 1);
    EXPECT_TRUE(log.Contains("LEVEL SKIPPED"));
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 3);
    EXPECT_EQ(PrefKeys::NextScene.Get(), "MapA");
    EXPECT_EQ(PrefKeys::StarsLevel.Get(2), 1);
    EXPECT_EQ(PrefKeys::LastCurrentLevel.Get(), 2);
    EXPECT_EQ(PlayerProfile::PlayerCoins, coins);
    EXPECT_EQ(PlayerProfile::Exp, exp);
    // The flag is static and would otherwise stay off for later tests.
    PlayerProfile::ShowAds = true;
}

TEST_F(CatalogueTest, FirstGarageStartCreatesTwoKeysPerLevelAndChangesNoEntry) {
    // The first catalogue wins over later ones, so the old one has to be gone, after a frame,
    // before the new one is made.
    Destroy(catalogue_->gameObject());
    engine_->Step(1.f / 60.f);
    LevelScript* twenty = MakeCatalogue(20, [](int i) { return i % 3; });
    for (auto& l : twenty->levels) {
        l.isPassed = true;  // stale values that a fresh store must not overwrite
        l.stars = 2;
    }
    // With no keys stored, the call creates both keys for levels 0 to 19 with value 0 and leaves
    // the entries alone, so the stale pass and two stars remain.
    twenty->GetLevelData();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(PrefKeys::PassedLevel.Has(i));
        ASSERT_TRUE(PrefKeys::StarsLevel.Has(i));
        EXPECT_EQ(PrefKeys::PassedLevel.Get(i), 0);
        EXPECT_EQ(PrefKeys::StarsLevel.Get(i), 0);
        EXPECT_TRUE(twenty->levels[i].isPassed);
        EXPECT_EQ(twenty->levels[i].stars, 2);
    }
    EXPECT_FALSE(PrefKeys::PassedLevel.Has(20));
}

TEST_F(CatalogueTest, StoredProgressFillsPassedAndStars) {
    PrefKeys::PassedLevel.Set(0, 1);
    PrefKeys::StarsLevel.Set(0, 3);
    PrefKeys::PassedLevel.Set(1, 0);
    PrefKeys::StarsLevel.Set(1, 2);
    PrefKeys::PassedLevel.Set(2, 1);  // skipped: no stars key beyond the pass
    // Here keys exist, so they overwrite the entries. The two values are independent: level 1 has
    // two stars without a pass, and level 2 has a pass with stars read as 0.
    catalogue_->GetLevelData();
    EXPECT_TRUE(catalogue_->levels[0].isPassed);
    EXPECT_EQ(catalogue_->levels[0].stars, 3);
    EXPECT_FALSE(catalogue_->levels[1].isPassed);
    EXPECT_EQ(catalogue_->levels[1].stars, 2);
    EXPECT_TRUE(catalogue_->levels[2].isPassed);
    EXPECT_EQ(catalogue_->levels[2].stars, 0);
}

TEST_F(CatalogueTest, OnlinePicksDrawOnlyFromTheLastMap) {
    auto* maps = catalogue_->GetComponent<MapScript>();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Two picks of map 2 come first, so levels left over in the pool would show up. After the
        // pick of map 0 it must hold exactly levels 0 to 3.
        maps->SelectOnlineMap(2);
        maps->SelectOnlineMap(2);
        maps->SelectOnlineMap(0);
        ASSERT_EQ(catalogue_->tempLevels.size(), 4u);
        for (const LevelClass& l : catalogue_->tempLevels) EXPECT_EQ(l.map, 0);
        EXPECT_EQ(PrefKeys::map.Get(), "MapA");
        EXPECT_EQ(PrefKeys::MapId.Get(), 0);
        EXPECT_LT(PrefKeys::currentLevel.Get(), 4);
    }
}

TEST_F(CatalogueTest, RandomPickCoversThePoolAndLogsIt) {
    LogCapture log;
    std::set<int> seen;
    // The fixed seed makes the draws repeat on each run. Two hundred draws from four levels must
    // reach both ends of the pool, 4 and 7.
    Random::InitState(42);
    for (int i = 0; i < 200; ++i) {
        catalogue_->SetRandomLevelOnlineByMap(1);
        seen.insert(PrefKeys::currentLevel.Get());
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(PrefKeys::map.Get(), "MapB");
    EXPECT_EQ(PrefKeys::MapId.Get(), 1);
    EXPECT_TRUE(log.Contains(" MAP ID 1 RANDOM LEVELID "));
}

TEST_F(CatalogueTest, AMapWithoutLevelsWritesNothing) {
    LogCapture log;
    PrefKeys::currentLevel.Set(5);
    PrefKeys::map.Set("MapB");
    PrefKeys::MapId.Set(1);
    // The same empty map is asked for by three routes: the map script, the catalogue and the
    // chooser. Each must log once and keep the keys of the earlier pick.
    catalogue_->GetComponent<MapScript>()->SelectOnlineMap(3);
    catalogue_->SetRandomLevelOnlineByMap(3);
    GameObject::Create("Chooser")->AddComponent<MapChooseScript>()->OnlineMapChoose(3);
    EXPECT_EQ(PrefKeys::currentLevel.Get(), 5);
    EXPECT_EQ(PrefKeys::map.Get(), "MapB");
    EXPECT_EQ(PrefKeys::MapId.Get(), 1);
    EXPECT_EQ(log.Count("has no levels"), 3);
    EXPECT_FALSE(log.Contains("CHOOSEN MAPSCRIPT"));
}

TEST_F(CatalogueTest, AMapIndexOutsideTheListWritesNothing) {
    // Fills the pool with the four levels of map 1, then the keys it wrote are deleted. An invalid
    // index must leave the keys absent but still empty the pool.
    catalogue_->SetRandomLevelOnlineByMap(1);
    for (const char* key : {"currentLevel", "map", "MapId"}) PlayerPrefs::DeleteKey(key);
    LogCapture log;
    catalogue_->GetComponent<MapScript>()->SelectOnlineMap(7);
    catalogue_->GetComponent<MapScript>()->SelectOnlineMap(-1);
    catalogue_->SetRandomLevelOnlineByMap(7);
    EXPECT_TRUE(catalogue_->tempLevels.empty()) << "the pool of the last pick, not of map 1";
    EXPECT_EQ(log.Count("is not in the map list"), 3);
    EXPECT_FALSE(PrefKeys::map.Has());
    EXPECT_FALSE(PrefKeys::MapId.Has());
    EXPECT_FALSE(PrefKeys::currentLevel.Has());
}

TEST_F(CatalogueTest, MapChooserForwardsToTheLiveCatalogue) {
    Random::InitState(3);
    GameObject::Create("Chooser")->AddComponent<MapChooseScript>()->OnlineMapChoose(2);
    // Map 2 begins at level 8, so a lower pick would come from another map.
    EXPECT_GE(PrefKeys::currentLevel.Get(), 8);
    EXPECT_EQ(PrefKeys::map.Get(), "MapC");
    EXPECT_EQ(PrefKeys::MapId.Get(), 2);
}

// Uses the folder fixture and its own engine, because here the garage callback builds the
// catalogue on each visit.
TEST_F(CatalogueFolderTest, TheFirstCatalogueWinsAndOutlivesScenes) {
    Engine e(Scenes([](Scene&) { scenes::BuildLevelCatalogue(); }));
    e.Boot(1);
    LevelScript* first = LevelScript::Instance();
    ASSERT_NE(first, nullptr);
    // Living in the persistent scene is what lets the catalogue survive a scene load.
    EXPECT_EQ(first->gameObject()->scene(), e.persistentScene());

    // Every garage visit builds another catalogue; it goes, the first stays.
    SceneManager::LoadScene(1);
    // Gives the load and the removal of the surplus catalogue time to finish before objects are
    // counted.
    e.StepFrames(2);
    EXPECT_EQ(LevelScript::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<LevelScript>().size(), 1u);

    // Destroyed on the way back to the garage: the next scene's catalogue takes over. (A handle,
    // not the address, tells them apart: the second may be built where the first was.)
    Ref<LevelScript> firstRef(first);
    // Destroyed before the load is requested, so the catalogue built by the new garage finds no
    // earlier one to give way to.
    Destroy(first->gameObject());
    SceneManager::LoadScene(1);
    e.StepFrames(2);
    LevelScript* second = LevelScript::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef);
    EXPECT_NE(Ref<LevelScript>(second), firstRef);
    EXPECT_EQ(FindObjectsOfType<LevelScript>().size(), 1u);
}

TEST_F(CatalogueFolderTest, TheCareerCatalogueListsTwelveLevelsInOrderOverValidMaps) {
    Engine e(Scenes([](Scene&) { scenes::BuildLevelCatalogue(); }));
    e.Boot(1);
    LevelScript* catalogue = LevelScript::Instance();
    ASSERT_NE(catalogue, nullptr);
    auto* maps = catalogue->GetComponent<MapScript>();
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(catalogue->levels.size(), 12u);
    for (size_t i = 0; i < catalogue->levels.size(); ++i) {
        const LevelClass& l = catalogue->levels[i];
        // The next level is found by position, so ids out of step with the list would start the
        // wrong level.
        EXPECT_EQ(l.levelID, static_cast<int>(i));
        ASSERT_GE(l.map, 0);
        ASSERT_LT(l.map, static_cast<int>(maps->maps.size()));
    }
    for (const MapClass& m : maps->maps) {
        EXPECT_FALSE(m.MapTitle.empty());
        EXPECT_FALSE(m.MapSprite.empty());
        // The distance from the start of the array gives the map's index. Each listed map needs a
        // level, because picking an empty one does nothing but log an error.
        EXPECT_TRUE(maps->HasLevels(static_cast<int>(&m - maps->maps.data()))) << m.SceneName;
    }
}

TEST_F(CatalogueFolderTest, SkipWithAdsOnWaitsForTheEarnedReward) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "reward earned" : "closed before the reward");
        // The second round expects no pass key, so the one written in the first must go.
        PlayerPrefs::DeleteAll();
        MobileAds::Settings() = AdsSettings{};
        // Makes the test ad close early in the second round, which must leave level 0 current and
        // the garage open.
        MobileAds::Settings().closeWithoutReward = !earned;
        PlayerProfile::ShowAds = true;
        // A new engine per round, which ends with the loop body, so ads and catalogue start again
        // from the garage.
        Engine e(Scenes([](Scene&) {
            scenes::BuildPersistentServices();
            scenes::BuildLevelCatalogue();
        }));
        e.Boot(1);
        e.StepSeconds(1.f);  // the ads SDK initialises and loads
        ASSERT_TRUE(AdsManager::instance && AdsManager::instance->IsInitializated);
        PrefKeys::currentLevel.Set(0);

        LevelScript::Instance()->CallSkipLevel();
        // One frame is too short for the ad to pay, so a pass written here would have come before
        // the reward.
        e.Step(1.f / 60.f);
        EXPECT_FALSE(PrefKeys::PassedLevel.Has(0)) << "nothing before the ad has paid";
        // Long enough for the ad to end. With the reward earned, the skip goes on to level 1
        // through the loading scene.
        e.StepSeconds(3.f);
        EXPECT_EQ(PrefKeys::PassedLevel.Has(0), earned);
        EXPECT_EQ(PrefKeys::currentLevel.Get(), earned ? 1 : 0);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), earned ? "ScreenLoader" : "GarageScene");
    }
    // These settings are shared by the whole process, so the defaults are put back for later
    // tests.
    MobileAds::Settings() = AdsSettings{};
}
