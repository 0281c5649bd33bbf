#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Widgets.hpp"

using namespace engine;

namespace {
struct TweenTest : ::testing::Test {
    Engine e{{{"A", nullptr}}};
    Image* bar = nullptr;
    void SetUp() override {
        e.Boot(0);
        bar = GameObject::Create("bar")->AddComponent<Image>();
        bar->SetFillAmount(0.f);
    }
};
}  // namespace

TEST_F(TweenTest, FillTweenReachesItsGoalAndCompletesOnce) {
    int done = 0;
    DOFillAmount(bar, 0.8f, 0.1f)->SetEase(Ease::InOutQuart)->OnComplete([&] { ++done; });
    e.StepFrames(3, 1.f / 60.f);
    EXPECT_GT(bar->fillAmount(), 0.f);
    EXPECT_LT(bar->fillAmount(), 0.8f);
    e.StepFrames(10, 1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhilePausedAndScaledOnesWait) {
    Transform* t = bar->transform();
    DOScale(t, 2.f, 0.2f)->SetUpdate(true);
    DOFillAmount(bar, 1.f, 0.2f);
    Time::timeScale = 0.f;
    e.StepFrames(20, 1.f / 60.f);
    EXPECT_FLOAT_EQ(t->localScale.x, 2.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
}

TEST_F(TweenTest, DelayStartsFromTheValueAtThatMomentAndDestroyKills) {
    DOFillAmount(bar, 1.f, 0.1f)->SetDelay(0.5f);
    e.StepFrames(20, 1.f / 60.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    bar->SetFillAmount(0.5f);
    e.StepFrames(12, 1.f / 60.f);
    EXPECT_GT(bar->fillAmount(), 0.5f);
    Destroy(bar->gameObject());
    e.StepFrames(2, 1.f / 60.f);
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.f), 0.f) << i;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.f), 1.f) << i;
    }
    EXPECT_NEAR(Evaluate(Ease::InOutQuart, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f) << "back overshoots below the start";
}

TEST(Widgets, ControlsClampAndNotify) {
    Engine e{{{"A", nullptr}}};
    e.Boot(0);
    GameObject* go = GameObject::Create("w");
    auto* s = go->AddComponent<Slider>();
    float seen = -1;
    s->onValueChanged.AddListener([&](float v) { seen = v; });
    s->SetValue(3.f);
    EXPECT_FLOAT_EQ(seen, 1.f);
    auto* img = go->AddComponent<Image>();
    img->SetFillAmount(-2.f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    auto* field = go->AddComponent<InputField>();
    field->characterLimit = 3;
    field->SetText("ABCDEF");
    EXPECT_EQ(field->text(), "ABC");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* b = go->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    group->interactable = false;
    EXPECT_FALSE(b->Press());
    group->interactable = true;
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(clicks, 1);
}
