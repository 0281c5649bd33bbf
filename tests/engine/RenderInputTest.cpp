/*
 * Drives input, rendering state and collider bounds through a small engine with scenes that are
 * empty or set a few values. Input is injected through static setters and examined after the
 * engine steps, since a press or release belongs to a frame. The render tests need no frames
 * except where a scene change must take effect; they check who shares a material and which
 * settings outlive a scene. The bounds test compares a rotated box with the axis-aligned box
 * around it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

using namespace engine;

namespace {

// Counts the frames in which each query is true. The three calls name the key as "O", KeyCode::O
// and "o", so the counts also show that all three spellings reach the same key.
struct KeyProbe : Behaviour {
    ENGINE_COMPONENT(KeyProbe)
    int downFrames = 0, upFrames = 0, heldFrames = 0;
    void Update() override {
        downFrames += Input::GetKeyDown("O");
        upFrames += Input::GetKeyUp(KeyCode::O);
        heldFrames += Input::GetKey("o");
    }
};

}  // namespace

TEST(Input, KeyDownAndUpLastExactlyOneFrame) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto* probe = GameObject::Create("p")->AddComponent<KeyProbe>();
    e.Step(1.f / 60);
    EXPECT_TRUE(Input::SetKey("O", true));
    // The frame of the press counts as held too: three frames give one down and three held.
    e.StepFrames(3);
    EXPECT_EQ(probe->downFrames, 1);
    EXPECT_EQ(probe->heldFrames, 3);
    Input::SetKey("O", false);
    e.StepFrames(3);
    EXPECT_EQ(probe->upFrames, 1);
    // A tap between two frames still shows once, both as a press and as a release.
    Input::SetKey("O", true);
    Input::SetKey("O", false);
    // Both changes came before this step, so the final key state is the same as before the tap.
    // Comparing states between frames would miss it; the press and the release each have to be
    // remembered until a frame has shown them.
    e.Step(1.f / 60);
    EXPECT_EQ(probe->downFrames, 2);
    EXPECT_EQ(probe->upFrames, 2);
    // An unknown name is reported by the return value, in contrast to the true for "O" above.
    EXPECT_FALSE(Input::SetKey("NoSuchKey", true));
}

TEST(Input, PointerAndTouchFollowInjection) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    Input::SetMouseButton(0, true);
    Input::SetTouchCount(1);
    e.Step(1.f / 60);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The press edge is still readable after the step and lasts until the next one.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    // Reset releases the button and the touch together, so no separate release calls are needed.
    Input::Reset();
    e.Step(1.f / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Render, SharedMaterialChangesShowEverywhereOwnCopyDoesNot) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    auto shared = MakeMaterial("Paint", Color::red());
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    shared->SetColor("_Color", Color::blue());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color::blue());

    // The first call gives this renderer a copy of its own and later calls return that same copy.
    // From here on, changes through own no longer reach b, which still uses the shared one.
    MaterialPtr own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor("_Color", Color::green());
    EXPECT_EQ(shared->GetColor("_Color"), Color::blue());
    // A property does not exist on the material until it is set.
    EXPECT_FALSE(own->HasProperty("_Glossiness"));
    own->SetFloat("_Glossiness", 0.5f);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.5f);

    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    line->SetPositionCount(5);
    // Index 4 is the last valid one for five positions.
    line->SetPosition(4, {1, 0, 2});
    line->SetPosition(9, {7, 7, 7});  // out of range: ignored
    EXPECT_EQ(line->GetPosition(4), Vector3(1, 0, 2));

    auto* anim = GameObject::Create("door")->AddComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("Open"));
    anim->SetBool("Open", true);
    EXPECT_TRUE(anim->GetBool("Open"));

    RenderSettings::SetSkyboxExposure(0.4f);
    EXPECT_FLOAT_EQ(RenderSettings::skyboxExposure(), 0.4f);
    // These settings are static, so a test that changes them should put them back.
    RenderSettings::Reset();
    EXPECT_FLOAT_EQ(RenderSettings::skyboxExposure(), 0.f);
}

TEST(Render, InstantiatedRendererSharesMaterialsUntilItAsksForItsOwn) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* tpl = GameObject::CreateTemplate("car");
    auto shared = MakeMaterial("Paint");
    tpl->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    GameObject* copy = Instantiate(tpl);
    auto* r = copy->GetComponent<MeshRenderer>();
    // Instantiating copies the reference to the material, not the material. The copy gets its own
    // when material() is first called on it.
    EXPECT_EQ(r->sharedMaterial(), shared);
    EXPECT_NE(r->material(), shared);
}

TEST(Bounds, RotatedBoxColliderEnclosingBox) {
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* go = GameObject::Create("spot");
    auto* box = go->AddComponent<BoxCollider>();
    // The half sizes are 1, 0.5 and 2. A quarter turn about y swaps the first and the last, so the
    // enclosing box reaches 2 along x and 1 along z around the centre (10, 0.5, 5).
    box->size = {2, 1, 4};
    box->center = {0, 0.5f, 0};
    go->transform()->SetPosition({10, 0, 5});
    go->transform()->SetEulerAngles({0, 90, 0});
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5);
    EXPECT_NEAR(b.center.y, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.x, 2, 1e-5);  // the long side now lies along x
    EXPECT_NEAR(b.extents.z, 1, 1e-5);
    EXPECT_TRUE(b.Contains({11.9f, 0.5f, 5.9f}));
    // The point is 1.1 from the centre along z: outside the turned box, though it would lie inside
    // the unturned one, which reaches 2.
    EXPECT_FALSE(b.Contains({10, 0.5f, 6.1f}));

    go->transform()->SetEulerAngles({0, 45, 0});
    b = box->bounds();
    // At 45 degrees this comes to 3 * 0.7071, about 2.12, on both x and z.
    float e45 = (1.f + 2.f) * std::sqrt(0.5f);  // both half sides projected on each axis
    EXPECT_NEAR(b.extents.x, e45, 1e-4);
    EXPECT_NEAR(b.extents.z, e45, 1e-4);
    // A corner of the AABB lies outside the rotated box itself.
    Vector3 corner = b.max() - Vector3(0.01f, 0.01f, 0.01f);
    EXPECT_TRUE(b.Contains(corner));
    // ClosestPoint returns a point inside the collider unchanged, as the next check shows for the
    // centre, so a different result means that the corner is outside.
    EXPECT_NE(box->ClosestPoint(corner), corner);
    EXPECT_EQ(box->ClosestPoint({10, 0.5f, 5}), Vector3(10, 0.5f, 5));
}

TEST(Render, EachSceneStartsFromTheDefaultLightingItsBuilderChanges) {
    // The first scene's builder changes the static settings; the second has no builder, so
    // whatever it shows must come from the defaults restored on the change of scene.
    Engine e({{"Night",
               [](Scene&) {
                   RenderSettings::fog = true;
                   RenderSettings::ambientMode = AmbientMode::Flat;
                   RenderSettings::SetSkyboxExposure(0.3f);
               }},
              {"Plain", nullptr}});
    e.Boot(0);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Flat);
    EXPECT_FLOAT_EQ(RenderSettings::skyboxExposure(), 0.3f);
    SceneManager::LoadScene("Plain");
    // The settings are examined after a step, which gives the requested scene change a frame to
    // happen in.
    e.Step(1.f / 60);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Skybox);
    EXPECT_FALSE(RenderSettings::skybox) << "the night's sky is gone with its scene";
}
