/*
 * Checks the shipped catalogues and level layouts against what the loader and the car code rely
 * on. The fixture sets the content root to the real content folder before it creates the engine.
 * Some tests inspect registered assets directly, such as the two LevelElements catalogues, the
 * cars and the wheels. Others open whole levels and look at what was spawned, rebuilding the
 * engine for each level so that nothing carries over. A level or car added to the tables is
 * covered by the loops without a change here.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/AllowedCar.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/RandomizeColor.hpp"
#include "garage/WheelCatalogue.hpp"
#include "levels/BarrierLogo.hpp"
#include "levels/ContainerProps.hpp"
#include "levels/ObstacleProps.hpp"
#include "levels/ParkingTarget.hpp"
#include "levels/PropCar.hpp"
#include "levels/PropTables.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "scenes/LevelLayouts.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::GameObject;
using engine::Vector3;

namespace {

// The id a variant template carries; -1 when it has none.
int HeldId(const GameObject* t) {
    // The component types are tried in turn and the first one found gives the id, so a template is
    // expected to carry just one of them.
    if (auto* h = t->GetComponent<PropCar>()) return h->carID;
    if (auto* h = t->GetComponent<BarrierLogo>()) return h->barrierID;
    if (auto* h = t->GetComponent<ContainerProps>()) return h->containerID;
    if (auto* h = t->GetComponent<PropTables>()) return h->tableID;
    if (auto* h = t->GetComponent<ObstacleProps>()) return h->obstacleID;
    return -1;
}

const char* const kKinds[] = {"ParkingTarget", "Cone",        "LeftArrow", "RightArrow", "ForwardArrow",  "ParkBarrier",
                              "PropCar",       "BarrierLogo", "Container", "Tables",     "ObstaclesProps"};

}  // namespace

class LevelContentTest : public LevelSceneTest {
protected:
    // The base SetUp runs first, and the content root set here replaces whatever root it left.
    // MakeEngine comes last so that the engine starts with the real content.
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Resources::SetContentRoot(QM_CONTENT_DIR);
        MakeEngine();
    }
};

TEST_F(LevelContentTest, BothCataloguesHoldEveryKindAtTheSameIndices) {
    auto offline = engine::Assets::Get<LevelElements>(scenes::kLevelElementsAsset);
    auto online = engine::Assets::Get<LevelElements>(scenes::kLevelElementsOnlineAsset);
    ASSERT_TRUE(offline && online);
    for (const char* name : kKinds) {
        SCOPED_TRACE(name);
        const LevelKind* kind = FindLevelKind(name);
        ASSERT_TRUE(kind);
        // A kind holds a member pointer either to one template (single) or to a list of templates
        // (variants). Applying the same pointer to both catalogues compares the same field in
        // each.
        if (kind->single) {
            for (const auto* c : {offline.get(), online.get()}) {
                ASSERT_TRUE(c->*(kind->single));
                EXPECT_EQ((c->*(kind->single))->tag, name);
            }
            continue;
        }
        // A level file names a variant by its index alone, so both lists need the same length and
        // order. If they differed, id 2 of a PropCar would give one car offline and another one
        // online.
        const auto& a = offline.get()->*(kind->variants);
        const auto& b = online.get()->*(kind->variants);
        EXPECT_GE(a.size(), 2u);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(a[i] && b[i]);
            EXPECT_EQ(a[i]->tag, name);
            EXPECT_EQ(HeldId(a[i].get()), static_cast<int>(i)) << "a template saves its own index";
            EXPECT_EQ(HeldId(b[i].get()), static_cast<int>(i));
        }
    }
    // The network component is the intended difference between the two catalogues: only the online
    // barrier carries it.
    EXPECT_TRUE(online->ParkBarrier->GetComponentInChildren<BarrierManagerNetwork>(true));
    EXPECT_FALSE(offline->ParkBarrier->GetComponentInChildren<BarrierManagerNetwork>(true));
}

TEST_F(LevelContentTest, CarModelsCarryWhatTheLevelsNeed) {
    AllowedCar* cars = AllowedCar::Instance();
    ASSERT_TRUE(cars);
    ASSERT_GE(cars->cars.size(), 4u);
    const size_t spoilers = PelkChangableSpoiler::Instance()->spoilerls.size();
    EXPECT_GE(spoilers, 3u);
    // Collects the front right corner of each car. A set drops equal entries, so its size matches
    // the number of cars only if no two models share a footprint.
    std::set<std::pair<float, float>> footprints;
    for (size_t i = 0; i < cars->cars.size(); ++i) {
        SCOPED_TRACE(i);
        const GameObject* car = cars->cars[i].car.get();
        ASSERT_TRUE(car);
        // The position in the list serves as the car's id, so a model moved in the list without a
        // new CarID fails here.
        EXPECT_EQ(car->GetComponent<CarCustomize>()->CarID, static_cast<int>(i));
        EXPECT_TRUE(car->GetComponent<engine::CarController>());
        EXPECT_EQ(car->layer, 8);
        engine::Transform* body = car->transform()->Find("Body");
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->gameObject()->CompareTag("Player"));
        EXPECT_EQ(body->gameObject()->layer, 8);
        EXPECT_TRUE(body->GetComponent<engine::BoxCollider>());
        EXPECT_GE(car->GetComponentsInChildren<engine::Light>(true).size(), 2u);

        engine::Transform* dims = car->transform()->Find("Dimensions");
        ASSERT_TRUE(dims);
        ASSERT_EQ(dims->childCount(), 4);
        // Front right, front left, rear right, rear left.
        const float sx[4] = {1, -1, 1, -1}, sz[4] = {1, 1, -1, -1};
        for (int c = 0; c < 4; ++c) {
            // Multiplying by the expected sign makes a single comparison serve all corners. Child
            // 1, front left, has signs -1 and 1, so its x must be negative and its z positive; a
            // corner at exactly 0 fails.
            Vector3 p = dims->GetChild(c)->localPosition;
            EXPECT_GT(p.x * sx[c], 0.f) << c;
            EXPECT_GT(p.z * sz[c], 0.f) << c;
        }
        footprints.insert({dims->GetChild(0)->localPosition.x, dims->GetChild(0)->localPosition.z});
        // A spoiler child per entry on a car that can carry one.
        if (car->GetComponent<CarCustomize>()->CanHaveSpoiler) {
            // Spoilers are children chosen by index, so a car that can carry one needs at least as
            // many children as the spoiler list has entries.
            EXPECT_GE(static_cast<size_t>(car->transform()->Find("SpoilerSpawnPoint")->childCount()), spoilers);
        }
    }
    EXPECT_EQ(footprints.size(), cars->cars.size()) << "every model has its own size";

    WheelCatalogue* wheels = WheelCatalogue::Instance();
    ASSERT_TRUE(wheels);
    ASSERT_GE(wheels->wheels.size(), 3u);
    for (const auto& w : wheels->wheels) EXPECT_TRUE(w.wheel && w.wheel->transform()->childCount() >= 2);
}

TEST_F(LevelContentTest, CataloguesLoadLazilyByNameAndStayLoaded) {
    // Drops the cached catalogue so that the next call has to look it up again. The shared pointer
    // taken on the next line keeps the asset alive when the registry is cleared.
    AllowedCar::instance.reset();
    auto registered = engine::Assets::Get<AllowedCar>(scenes::kOfflineCarsAsset);
    engine::Assets::Clear();
    EXPECT_FALSE(AllowedCar::Instance()) << "nothing registered yet";
    // A failed lookup is not remembered: after this entry of the wrong type, registering the real
    // catalogue under the same name is enough for Instance to find it.
    engine::Assets::Register("AllowedCarsOFFList", std::make_shared<int>(3));
    EXPECT_FALSE(AllowedCar::Instance()) << "an asset of another type is not the catalogue";
    engine::Assets::Register("AllowedCarsOFFList", registered);
    EXPECT_EQ(AllowedCar::Instance(), registered.get());
    // With the registry empty again, the same pointer can come only from the cached instance.
    engine::Assets::Clear();
    EXPECT_EQ(AllowedCar::Instance(), registered.get());
}

TEST_F(LevelContentTest, PropCarsOfOneModelTakeTheirOwnRandomColours) {
    Open("ParkingLot");
    const GameObject* model = engine::Assets::Get<LevelElements>(scenes::kLevelElementsAsset)->propCars[1].get();
    const auto* colours = model->GetComponent<RandomizeColor>();
    ASSERT_TRUE(colours && colours->AvailableColors.size() >= 2);
    // Read before any car is painted, to be compared at the end. Painting the shared material
    // instead of a copy would recolour the model and every car made from it.
    const engine::Color shared = colours->Body[0]->sharedMaterials[0]->color();
    // A fixed seed gives the same draws on each run, so the check for at least two colours among
    // 12 cars does not pass or fail by chance.
    engine::Random::InitState(7);
    std::set<std::tuple<float, float, float>> seen;
    for (int i = 0; i < 12; ++i) {
        GameObject* car = engine::Instantiate(model);
        engine_->Step(dt);  // Start paints it
        auto* r = car->GetComponent<RandomizeColor>()->Body[0].get();
        const engine::Color c = r->sharedMaterials[0]->color();
        seen.insert({c.r, c.g, c.b});
        // An exact comparison is enough, because the paint is taken from the list and not mixed.
        EXPECT_NE(std::find(colours->AvailableColors.begin(), colours->AvailableColors.end(), c),
                  colours->AvailableColors.end());
    }
    EXPECT_GE(seen.size(), 2u);
    EXPECT_EQ(colours->Body[0]->sharedMaterials[0]->color(), shared) << "the model's material is untouched";
}

TEST_F(LevelContentTest, EveryLevelLoadsCompletelyInItsMap) {
    // Starts above any real timer so that the first level passes. Equal timers on neighbouring
    // levels are allowed, a longer one is not.
    float previousTimer = 1e9f;
    int withTraffic = 0;
    for (const LevelLayout& l : LevelLayouts()) {
        SCOPED_TRACE(l.levelID);
        // The old engine goes before the log is cleared, so messages from tearing down one level
        // are not counted against the next.
        engine_.reset();
        log_.Clear();
        MakeEngine();
        OpenOffline(l.levelID, l.map);
        EXPECT_TRUE(playerCar());
        EXPECT_TRUE(loader()->LevelLoaded);
        EXPECT_FALSE(log_.Contains(engine::LogType::Error, ""));
        // Equal counts show that no entry was skipped for an unknown kind or cut off by an id out
        // of range.
        EXPECT_EQ(spawned().size(), l.objects.size());
        int spots = 0;
        for (GameObject* o : spawned()) {
            if (!o->CompareTag("ParkingTarget")) continue;
            ++spots;
            // The park accuracy divides by the spot's x and z.
            EXPECT_GT(std::abs(o->transform()->position().x), 1.f);
            EXPECT_GT(std::abs(o->transform()->position().z), 1.f);
        }
        EXPECT_EQ(spots, 1);
        EXPECT_LE(loader()->allLevelData.timer, previousTimer) << "harder levels give less time";
        previousTimer = loader()->allLevelData.timer;
        withTraffic += loader()->allLevelData.isHaveTraffic ? 1 : 0;
    }
    EXPECT_GE(withTraffic, 2);
}

TEST_F(LevelContentTest, LevelZeroHasItsSpotStraightAheadWithNothingInTheWay) {
    OpenOffline(0, LevelLayouts()[0].map);
    engine::Transform* car = playerCar()->transform();
    GameObject* spot = nullptr;
    for (GameObject* o : spawned())
        if (o->CompareTag("ParkingTarget")) spot = o;
    ASSERT_TRUE(spot);
    // In the car's own space x is sideways and z is forward, so the check holds for any start
    // rotation: less than 0.5 off the axis and between 6 and 20 ahead.
    const Vector3 ahead = car->InverseTransformPoint(spot->transform()->position());
    EXPECT_LT(std::abs(ahead.x), 0.5f);
    EXPECT_GT(ahead.z, 6.f);
    EXPECT_LT(ahead.z, 20.f);
    for (GameObject* o : spawned()) {
        if (o == spot) continue;
        // A trigger lets the car pass through it, so only solid boxes count as being in the way.
        for (const engine::BoxCollider* box : o->GetComponentsInChildren<engine::BoxCollider>())
            EXPECT_TRUE(box->isTrigger) << o->name << " blocks the way";
    }
}

// Every car fits every spot: the car's footprint on the spot's pose, once the spot has sized
// itself to that car, stands clear of every solid thing of the level and the map.
TEST_F(LevelContentTest, EveryCarHasRoomInEverySpot) {
    const int carCount = static_cast<int>(AllowedCar::Instance()->cars.size());
    for (const LevelLayout& l : LevelLayouts()) {
        for (int car = 0; car < carCount; ++car) {
            SCOPED_TRACE("level " + std::to_string(l.levelID) + ", car " + std::to_string(car));
            engine_.reset();
            MakeEngine();
            // The selected car has to be stored before the level opens, since the load reads it to
            // choose the model.
            PrefKeys::LastSelectedCar.Set(car);
            OpenOffline(l.levelID, l.map);
            // The spot sizes itself to the car only after the level has started; isCarSetted tells
            // that this has happened and the box can be read.
            engine_->StepFrames(3, dt);
            auto* spot = engine::FindObjectOfType<ParkingTarget>();
            ASSERT_TRUE(spot && spot->isCarSetted);
            auto* box = spot->GetComponent<engine::BoxCollider>();
            // The trigger box is larger than the car by triggerSensibility on each side, so taking
            // it off the half size leaves half the footprint.
            const float hx = box->size.x / 2.f - spot->triggerSensibility.x;
            const float hz = box->size.z / 2.f - spot->triggerSensibility.y;
            // Rays down onto a grid over the footprint: the first solid thing met is the ground.
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 12; ++j) {
                    // i runs from -hx through 0 at i = 4 to +hx at i = 8, and j likewise over the
                    // length with its middle at 6. That is 9 * 13 = 117 rays per car and spot,
                    // edges included.
                    const Vector3 local = box->center + Vector3{-hx + hx * i / 4.f, 0.f, -hz + hz * j / 6.f};
                    const Vector3 p = spot->transform()->TransformPoint(local);
                    engine::RaycastHit hit;
                    // Each ray starts at height 6 and reaches down to -4. Triggers are ignored, as
                    // they do not stop a car.
                    ASSERT_TRUE(engine::Physics::Raycast({p.x, 6.f, p.z}, {0.f, -1.f, 0.f}, hit, 10.f,
                                                         engine::Physics::DefaultRaycastLayers,
                                                         engine::QueryTriggerInteraction::Ignore));
                    // The player's car is not part of the level, so a ray that meets it says
                    // nothing about obstacles.
                    if (hit.collider->transform()->IsChildOf(playerCar()->transform())) continue;
                    EXPECT_LT(hit.point.y, 0.05f)
                        << hit.collider->gameObject()->name << " stands in the spot at (" << p.x << ", " << p.z << ")";
                }
        }
    }
}

TEST_F(LevelContentTest, RandomWheelsFitACatalogueWheelOnlyWhenAsked) {
    Open("ParkingLot");
    const GameObject* model = AllowedCar::Instance()->cars[2].car.get();
    std::set<std::string> wheelNames;
    for (const auto& w : WheelCatalogue::Instance()->wheels) wheelNames.insert(w.wheel->name + "(Clone)");
    auto fitted = [](GameObject* car) {
        // The fitted wheel is the last child of the pivot, since a new one is added behind the
        // children already there.
        engine::Transform* pivot = car->GetComponent<engine::CarController>()->FrontLeftWheelTransform.get();
        return engine::Ref<GameObject>(pivot->GetChild(pivot->childCount() - 1)->gameObject());
    };
    for (bool randomize : {false, true}) {
        SCOPED_TRACE(randomize);
        GameObject* car = engine::Instantiate(model);
        engine_->Step(dt);  // the car's own start fits its wheels first
        const engine::Ref<GameObject> before = fitted(car);
        // Added only after the car has fitted its own wheels; otherwise that first fitting could
        // not be told from the random one.
        car->AddComponent<RandomizeColor>()->randomizeWheels = randomize;
        engine_->Step(dt);
        const engine::Ref<GameObject> after = fitted(car);
        // Compares the objects and not their names, because the random choice may land on the same
        // catalogue wheel again and still has to produce a new copy.
        EXPECT_EQ(after == before, !randomize) << "a wheel change fits a new copy";
        EXPECT_TRUE(wheelNames.count(after->name)) << after->name;
    }
}
