/*
 * Saves a small made-up level through the design scene, checks the JSON it writes, then loads that
 * JSON as a real level and compares what appears with the layout. No test calls the save itself:
 * OpenDesign opens a scene built from a layout, the file lands in saveDir, and Saved reads it back
 * from there. The remaining tests spoil the scene or the folder and expect an error with no file,
 * and compare the committed levels with a fresh save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/ObstacleProps.hpp"
#include "scenes/LevelDesign.hpp"
#include "scenes/LevelLayouts.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapScenes.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Quaternion;
using engine::Vector3;

namespace {

LevelLayout SmallLayout() {
    LevelLayout l;
    l.levelID = 20;
    l.map = kMapParkingLot;
    l.timer = 42.5f;
    l.traffic = true;
    l.trafficCars = 3;
    l.startPosition = {12, 0.6f, 10};
    l.startRotation = {0, 30, 0};
    l.opponentPosition = {16, 0.6f, 10};
    l.opponentRotation = {0, 330, 0};
    // The entries cover the id and scale rules: ids 2 and 3 and the id -1 must all reach the file
    // as they stand, the cone's zero scale must come out as 1, 1, 1, and the car's y scale of 1.5
    // must survive.
    l.objects = {{"ObstaclesProps", 2, {10, 0, 20}, {}},
                 {"Cone", -1, {11, 0, 20}, {}, {0, 0, 0}},
                 {"ParkingTarget", -1, {12, 0, 30}, {0, 90, 0}},
                 {"PropCar", 3, {15, 0, 30}, {0, 200, 0}, {1, 1.5f, 1}}};
    return l;
}

}  // namespace

class SaveLevelTest : public LevelSceneTest {
protected:
    std::string saveDir() const { return (root_ / "saved").string(); }
    // Empty when there is no file, which is how the fault test sees that nothing was written.
    std::optional<std::string> Saved(int level) const {
        return engine::ReadFile(saveDir() + "/Level " + std::to_string(level) + ".json");
    }
    void OpenDesign(const LevelLayout& layout) {
        MakeEngine({scenes::LevelDesignScene(layout, saveDir())});
        Open("LevelDesign " + std::to_string(layout.levelID));
    }
};

TEST_F(SaveLevelTest, SavesTheLayoutInFieldOrderWithIdsAndMendedScale) {
    OpenDesign(SmallLayout());
    auto text = Saved(20);
    ASSERT_TRUE(text);
    EXPECT_TRUE(log_.Contains("Saved"));
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check. It also pins the number format: 12 is written as 12.0.
    EXPECT_EQ(text->rfind(R"({"timer":42.5,"isHaveTraffic":true,"TrafficCars":3,"startPosition":{"x":12.0,)", 0), 0u)
        << *text;
    // ordered_json keeps the keys in file order; the plain json type would sort them and the order
    // check below would mean nothing.
    const auto j = nlohmann::ordered_json::parse(*text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"timer", "isHaveTraffic", "TrafficCars", "startPosition", "startRotation",
                                              "opponentPosition", "opponentRotation", "levelObjects"}));
    const auto& objs = j["levelObjects"];
    ASSERT_EQ(objs.size(), 4u);
    EXPECT_EQ(objs[0]["objectType"], "ObstaclesProps");
    EXPECT_EQ(objs[0]["id"], 2);
    EXPECT_EQ(objs[1]["id"], -1);
    EXPECT_EQ(objs[1]["scale"], nlohmann::ordered_json::parse(R"({"x":1.0,"y":1.0,"z":1.0})"));
    EXPECT_EQ(objs[3]["id"], 3);
    EXPECT_FLOAT_EQ(objs[3]["scale"]["y"].get<float>(), 1.5f);
}

TEST_F(SaveLevelTest, ASavedLevelLoadsBackFacingTheSameWay) {
    const LevelLayout layout = SmallLayout();
    OpenDesign(layout);
    auto text = Saved(20);
    ASSERT_TRUE(text);
    // The saved text becomes level 20 for the offline scene. The design engine is dropped first,
    // so the objects compared below come from the load.
    WriteLevelText(20, *text);
    engine_.reset();
    OpenOffline(20);

    GameObject* car = playerCar();
    ASSERT_TRUE(car);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), layout.startPosition), 1e-4f);
    // Facings are compared as an angle between quaternions because Euler angles are not unique:
    // 330 and -30 degrees are the same turn.
    EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), Quaternion::Euler(layout.startRotation)), 0.1f);
    EXPECT_FLOAT_EQ(loader()->allLevelData.timer, 42.5f);
    EXPECT_EQ(loader()->allLevelData.opponentPosition, layout.opponentPosition);
    auto objs = spawned();
    ASSERT_EQ(objs.size(), layout.objects.size());
    for (size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(i);
        const PlacedObject& o = layout.objects[i];
        EXPECT_EQ(objs[i]->tag, o.kind);
        EXPECT_LT(Vector3::Distance(objs[i]->transform()->position(), o.position), 1e-4f);
        EXPECT_LT(Quaternion::Angle(objs[i]->transform()->rotation(), Quaternion::Euler(o.rotation)), 0.1f);
    }
    EXPECT_EQ(objs[0]->GetComponent<ObstacleProps>()->obstacleID, 2) << "the id loads the same template";
    EXPECT_EQ(objs[1]->transform()->localScale, Vector3::one());
}

TEST_F(SaveLevelTest, FaultsStopTheSaveWithAnErrorAndWriteNothing) {
    struct Case {
        const char* name;
        void (*spoil)(LevelLoader*);
        const char* error;
    };
    const Case cases[] = {
        {"variant without its id holder",
         [](LevelLoader* l) { GameObject::Create("Stray", l->levelObjects.get())->tag = "Tables"; },
         "\"Stray\" is tagged Tables but has no id holder"},
        {"one marker only", [](LevelLoader* l) { l->carParent->GetChild(1)->SetParent(nullptr); },
         "carParent needs a start marker and an opponent marker"},
        {"no folder", [](LevelLoader* l) { l->pathToResources.clear(); }, "no folder to save into"},
    };
    // Each round starts with no engine, an empty log and no folder, so an error or a file from the
    // round before cannot decide the checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        log_.Clear();
        std::filesystem::remove_all(saveDir());
        LevelLayout layout = SmallLayout();
        auto spoil = c.spoil;
        const std::string folder = saveDir();
        // The builder is kept by the engine, so it captures copies. The damage is done straight
        // after the build, before the opened scene gets to its save.
        MakeEngine({{"Spoilt", [layout, folder, spoil](engine::Scene& s) {
                         scenes::LevelDesignScene(layout, folder).build(s);
                         spoil(engine::FindObjectOfType<LevelLoader>(true));
                     }}});
        Open("Spoilt");
        EXPECT_TRUE(HasError(c.error));
        EXPECT_FALSE(log_.Contains("Saved"));
        EXPECT_FALSE(Saved(20));
    }

    // A folder that cannot be made.
    engine_.reset();
    std::filesystem::remove_all(saveDir());
    ASSERT_TRUE(engine::WriteFileAtomically(saveDir(), "a file where the folder should be"));
    OpenDesign(SmallLayout());
    EXPECT_TRUE(HasError("SaveLevel: cannot write"));
}

// The texts are compared whole, so a changed layout fails here until its level file is saved
// again.
TEST_F(SaveLevelTest, TheCommittedLevelFilesAreWhatTheSaveToolWritesFromTheLayouts) {
    engine::Resources::SetContentRoot(QM_CONTENT_DIR);
    ASSERT_EQ(scenes::SaveLevels(saveDir()), 0);
    for (const LevelLayout& l : LevelLayouts()) {
        SCOPED_TRACE(l.levelID);
        const auto committed = engine::Resources::LoadText(LevelLoader::LevelPath(l.levelID));
        ASSERT_TRUE(committed);
        EXPECT_EQ(Saved(l.levelID), committed);
    }
}
