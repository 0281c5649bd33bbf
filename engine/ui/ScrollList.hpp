#pragma once
// The scroll-list adapter: a list view that keeps alive only the cards inside its viewport and
// reuses them while it scrolls. The game says how to create a card for an item index and how to
// fill a card; the adapter decides which items are in view, lays the cards out along one axis,
// scrolls (smoothly to an item, by a scrollbar, or by a finger with inertia) and keeps the
// scrollbar in step.
//
// A card's root object is named `itemName` + " " + its item index, so that a card can be found by
// the item it shows ("LevelCard 3"); a card out of view is hidden and waits for reuse.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

/// What every list is set up with in the scene.
struct BaseParams {
    Ref<GameObject> ItemPrefab;       ///< card template (copied for each card; may be an inactive scene object)
    Ref<Transform> Content;           ///< parent of the cards
    Ref<Scrollbar> scrollbar;         ///< optional: shows the position, and moving it scrolls
    float itemSize = 200.f;           ///< pixels along the scroll axis
    float spacing = 0.f;              ///< pixels between two cards
    float viewportSize = 800.f;       ///< pixels of the visible window
    float decelerationRate = 0.135f;  ///< share of a fling's speed left after one second
    std::string itemName = "Item";
};

/// A card: its root object and the index of the item it shows.
class BaseItemViewsHolder {
public:
    virtual ~BaseItemViewsHolder() = default;
    Ref<GameObject> root;
    int ItemIndex = -1;
    /// Copies `prefab` under `parent` as the card's root for item `itemIndex`; shows the root when
    /// asked, then collects the widgets when asked.
    void Init(const GameObject* prefab, Transform* parent, int itemIndex, bool activateRootGameObject = true,
              bool callCollectViews = true);
    /// Finds the card's widgets below root; runs once, when the card is created.
    virtual void CollectViews() {}
};

/// The list's mechanics, whatever its cards hold. Games derive from ListAdapter below.
class ListAdapterCore : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    ListAdapterCore() = default;
    /// A copy takes the settings; its cards are made anew.
    ListAdapterCore(const ListAdapterCore& o) : Behaviour(o) {}

    bool IsInitialized() const { return initialized_; }
    int GetItemsCount() const { return count_; }
    /// Pixels from the start of the list to the start of the viewport.
    float scrollPosition() const { return position_; }
    /// 0 at the start of the list, 1 at its end (0 when everything fits).
    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float normalized);
    /// Pixels per second the list is moving by itself after a fling (0 at rest).
    float velocity() const { return velocity_; }

    /// A new item count; every card in view is filled again. `keepVelocity` lets a fling go on.
    void ResetItems(int count, bool keepVelocity = false);
    /// Jumps so that the point `normalizedPositionOfItemPivotToUse` (0 start, 1 end) of the item
    /// sits at `normalizedOffsetFromViewportStart` of the viewport, as far as the list allows.
    void ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0.f,
                  float normalizedPositionOfItemPivotToUse = 0.f);
    /// The same over `duration` seconds of real time, eased at both ends. While another smooth
    /// scroll runs it is refused (false) unless `overrideCurrentScrollingAnimation`.
    bool SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart = 0.f,
                        float normalizedPositionOfItemPivotToUse = 0.f, std::function<void()> onDone = {},
                        bool overrideCurrentScrollingAnimation = false);
    bool IsAnimating() const { return animating_; }
    /// The card showing `itemIndex`, or null when that item is out of view.
    BaseItemViewsHolder* GetBaseItemViewsHolderIfVisible(int itemIndex) const;
    /// The cards in view, in item order.
    std::vector<BaseItemViewsHolder*> VisibleItems() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A finger on the list drags it; let go, it coasts to a stop.
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    virtual const BaseParams& BaseParameters() const = 0;
    /// Called once Start has set the list up.
    virtual void OnInitialized() {}
    /// A new card for `itemIndex` (the adapter owns it).
    virtual BaseItemViewsHolder* CreateViewsHolderBase(int itemIndex) = 0;
    /// Fills a new or reused card for its ItemIndex.
    virtual void UpdateViewsHolderBase(BaseItemViewsHolder& vh) = 0;
    /// A card's item index moved because items were inserted or removed before it.
    virtual void OnItemIndexChangedDueInsertOrRemove(BaseItemViewsHolder&, int /*oldIndex*/, bool /*wasInsert*/,
                                                     int /*removeOrInsertIndex*/) {}

private:
    float Stride() const;
    float MaxPosition() const;
    float PositionOf(int itemIndex, float offset, float pivot) const;
    /// Moves the viewport and brings the cards in view up to date.
    void SetPosition(float pixels);
    void Refresh(bool refillAll);
    void Place(BaseItemViewsHolder& vh) const;
    void Recycle(std::unique_ptr<BaseItemViewsHolder> vh);
    void SyncScrollbar();

    bool initialized_ = false;
    int count_ = 0;
    float position_ = 0.f;
    float velocity_ = 0.f;
    bool dragging_ = false;
    float dragLastX_ = 0.f;
    float dragSpeed_ = 0.f;
    bool animating_ = false;
    float animFrom_ = 0.f, animTo_ = 0.f, animTime_ = 0.f, animDuration_ = 0.f;
    std::function<void()> animDone_;
    bool syncingScrollbar_ = false;
    std::vector<std::unique_ptr<BaseItemViewsHolder>> visible_;   ///< in item order
    std::vector<std::unique_ptr<BaseItemViewsHolder>> recycled_;  ///< hidden, waiting for reuse
};

/// A list with its own parameters type and card type.
template <class TParams, class TItemViewsHolder>
class ListAdapter : public ListAdapterCore {
public:
    TParams Parameters;

    TItemViewsHolder* GetItemViewsHolderIfVisible(int itemIndex) const {
        return static_cast<TItemViewsHolder*>(GetBaseItemViewsHolderIfVisible(itemIndex));
    }

protected:
    virtual TItemViewsHolder* CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(TItemViewsHolder& vh) = 0;

    const BaseParams& BaseParameters() const override { return Parameters; }
    BaseItemViewsHolder* CreateViewsHolderBase(int itemIndex) override { return CreateViewsHolder(itemIndex); }
    void UpdateViewsHolderBase(BaseItemViewsHolder& vh) override {
        UpdateViewsHolder(static_cast<TItemViewsHolder&>(vh));
    }
};

/// The items of a list, which tells its adapter whenever they change.
template <class T>
class ItemStore {
public:
    ItemStore() = default;
    /// `keepVelocityOnCountChange`: a fling goes on when the number of items changes.
    explicit ItemStore(ListAdapterCore* adapter, bool keepVelocityOnCountChange = true)
        : adapter_(adapter), keepVelocity_(keepVelocityOnCountChange) {}

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<T>& List() const { return items_; }
    /// Replaces every item; the adapter refills the cards in view.
    void ResetItems(std::vector<T> items) {
        items_ = std::move(items);
        if (ListAdapterCore* a = adapter_.get()) a->ResetItems(Count(), keepVelocity_);
    }

private:
    Ref<ListAdapterCore> adapter_;
    bool keepVelocity_ = true;
    std::vector<T> items_;
};

}  // namespace engine
