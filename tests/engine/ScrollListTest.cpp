// The scroll-list adapter: which cards exist, how they are reused, and how the list scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/ScrollList.hpp"
#include "engine/ui/Widgets.hpp"

using namespace engine;

namespace {

struct NumberCard : BaseItemViewsHolder {
    Ref<Text> label;
    // UpdateViewsHolder writes through label without a check, so this must have run before a card
    // is filled.
    void CollectViews() override { label = root->GetComponent<Text>(); }
};

// Cards of 100 px, 10 px apart, in a viewport of 330 px: three whole cards are in view.
class NumberList : public ListAdapter<BaseParams, NumberCard> {
public:
    ENGINE_COMPONENT(NumberList)
    ItemStore<int> Data;
    // created counts new holders and filled counts each time a card receives an item, so reuse
    // shows as created staying low while the list scrolls.
    int created = 0, filled = 0;
    void Start() override {
        // Gives the store its list before the base class starts, so that a later Data.ResetItems
        // reaches this adapter. It also replaces Data, so anything put there earlier is lost.
        Data = ItemStore<int>(this);
        ListAdapterCore::Start();
    }

protected:
    NumberCard* CreateViewsHolder(int itemIndex) override {
        ++created;
        auto* card = new NumberCard();
        card->Init(Parameters.ItemPrefab.get(), Parameters.Content.get(), itemIndex);
        return card;
    }
    // A reused holder still carries the text of its former item, so the label is written anew from
    // ItemIndex on every call.
    void UpdateViewsHolder(NumberCard& vh) override {
        ++filled;
        vh.label->text = std::to_string(Data[vh.ItemIndex]);
    }
};

struct ListFixture : ::testing::Test {
    // The builder runs at Boot, not while the fixture is constructed. That matters because list is
    // declared after engine: its nullptr initialiser would otherwise wipe the pointer set here.
    Engine engine{{{"List", [this](Scene&) {
                        GameObject* go = GameObject::Create("List");
                        list = go->AddComponent<NumberList>();
                        GameObject* card = GameObject::Create("Template", go->transform());
                        card->AddComponent<Text>();
                        // The template serves as a model to copy and stays hidden itself.
                        card->SetActive(false);
                        list->Parameters.ItemPrefab = card;
                        list->Parameters.Content = GameObject::Create("Content", go->transform())->transform();
                        list->Parameters.scrollbar =
                            GameObject::Create("Bar", go->transform())->AddComponent<Scrollbar>();
                        list->Parameters.itemSize = 100.f;
                        list->Parameters.spacing = 10.f;
                        list->Parameters.viewportSize = 330.f;
                        list->Parameters.itemName = "Card";
                    }}}};
    NumberList* list = nullptr;

    void SetUp() override {
        engine.Boot(0);
        // Lets Start run before the items go in, since Start replaces Data with a new store.
        engine.Step(1.f / 60.f);
        std::vector<int> items;
        // Values are ten times the index, so a label that shows the index by mistake stands out.
        for (int i = 0; i < 20; ++i) items.push_back(i * 10);
        list->Data.ResetItems(items);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (BaseItemViewsHolder* vh : list->VisibleItems())
            out.push_back(vh->root->name + "=" + static_cast<NumberCard*>(vh)->label->text);
        return out;
    }
    Scrollbar& Bar() const { return *list->Parameters.scrollbar; }
};

}  // namespace

TEST_F(ListFixture, OnlyTheCardsInViewExistAndScrollingReusesThem) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Card 0=0", "Card 1=10", "Card 2=20"}));
    EXPECT_TRUE(GameObject::Find("List/Content/Card 2"));
    EXPECT_FALSE(GameObject::Find("List/Content/Card 3"));

    list->ScrollTo(10);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Card 10=100", "Card 11=110", "Card 12=120"}));
    EXPECT_FALSE(GameObject::Find("List/Content/Card 0")) << "a card out of view is hidden";
    // Twenty cards measure 20 * 100 + 19 * 10 = 2190 px, so the furthest position is 2190 - 330 =
    // 1860. Card 19 starts at 2090, and the scroll is therefore held at 1860, which is the
    // normalized position 1.
    list->ScrollTo(19);
    EXPECT_EQ(Shown().back(), "Card 19=190") << "the end of the list stops at the last card";
    EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 1.f);
    EXPECT_FLOAT_EQ(Bar().value(), 1.f);
    // Three cards fit in the view, and the bound leaves room for one more while the list moves.
    EXPECT_LE(list->created, 4) << "cards are reused, not made anew for every item";

    Bar().SetValue(0.f);
    EXPECT_EQ(Shown().front(), "Card 0=0") << "moving the scrollbar scrolls the list";
}

TEST_F(ListFixture, ASmoothScrollEasesToItsItemAndKeepsItsCourse) {
    ASSERT_TRUE(list->SmoothScrollTo(8, 0.6f));
    EXPECT_FALSE(list->SmoothScrollTo(2, 0.6f)) << "a running scroll is not replaced";
    // Half of the 0.6 s has passed, so the list must be strictly between its start and card 8 at
    // 880 px.
    engine.StepSeconds(0.3f);
    EXPECT_GT(list->scrollPosition(), 0.f);
    EXPECT_LT(list->scrollPosition(), 8 * 110.f);
    bool done = false;
    ASSERT_TRUE(list->SmoothScrollTo(
        9, 0.3f, 0.f, 0.f, [&] { done = true; }, true))
        << "unless asked";
    // Longer than the 0.3 s of the replacing scroll, so it has ended and its callback has run.
    engine.StepSeconds(0.4f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 9 * 110.f);
    EXPECT_EQ(Shown().front(), "Card 9=90");
    // An item can sit elsewhere than at the viewport's start: card 5's middle in the middle.
    list->ScrollTo(5, 0.5f, 0.5f);
    // The first 0.5 is a point in the viewport (165 px) and the second one in the card (50 px), so
    // the position is 550 + 50 - 165 = 435.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 5 * 110.f + 50.f - 165.f);
}

TEST_F(ListFixture, AFingerDragsTheListAndAFlingCoastsToAStop) {
    GameObject* go = list->gameObject();
    ASSERT_TRUE(EventSystem::PointerDown(go, {800.f, 500.f}));
    engine.Step(1.f / 60.f);
    EventSystem::PointerMove({600.f, 500.f});
    engine.Step(1.f / 60.f);
    // The finger moved 200 px to the left, and the position grows by the same amount.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 200.f) << "the content follows the finger";
    EventSystem::PointerUp();
    engine.Step(1.f / 60.f);
    const float released = list->scrollPosition();
    // The release keeps the speed of the drag, and the list moves on by itself until that speed is
    // exactly zero.
    EXPECT_GT(list->velocity(), 0.f);
    engine.StepSeconds(5.f);
    EXPECT_GT(list->scrollPosition(), released);
    EXPECT_EQ(list->velocity(), 0.f) << "the fling has stopped";

    list->Data.ResetItems({1, 2});
    // Two cards measure 210 px, less than the 330 px view, so the old position has to fall back to
    // the start.
    EXPECT_EQ(list->scrollPosition(), 0.f) << "fewer items than fill the view: nothing to scroll";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Card 0=1", "Card 1=2"}));
}
