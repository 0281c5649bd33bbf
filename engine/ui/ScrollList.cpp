/*
 * A horizontal list that keeps view holders only for the cards in view. The scroll position is in
 * pixels from the start of the content, and drags, flings, animations and the scrollbar all change
 * it through SetPosition, which clamps it, refreshes the cards and updates the bar. Refresh reuses
 * holders that left the view before it creates new ones. It does nothing until Start has run.
 */
#include "engine/ui/ScrollList.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void BaseItemViewsHolder::Init(const GameObject* prefab, Transform* parent, int itemIndex, bool activateRootGameObject,
                               bool callCollectViews) {
    ItemIndex = itemIndex;
    GameObject* copy = prefab ? Instantiate(prefab, parent) : nullptr;
    root = copy;
    // Without a copy the root stays null, and Refresh then leaves this holder out.
    if (!copy) return;
    if (activateRootGameObject) copy->SetActive(true);
    if (callCollectViews) CollectViews();
}

// Distance from one card's start to the next. The minimum of 1 keeps the divisions in Refresh from
// dividing by zero.
float ListAdapterCore::Stride() const {
    const BaseParams& p = BaseParameters();
    return std::max(1.f, p.itemSize + p.spacing);
}

float ListAdapterCore::MaxPosition() const {
    const BaseParams& p = BaseParameters();
    // The last card has no spacing after it: 10 cards of 100 with spacing 10 make 1090 pixels, so
    // a viewport of 400 can scroll up to 690.
    const float content = count_ > 0 ? count_ * Stride() - p.spacing : 0.f;
    return std::max(0.f, content - p.viewportSize);
}

float ListAdapterCore::GetNormalizedPosition() const {
    const float max = MaxPosition();
    // When all the content fits there is nothing to scroll, and 0 avoids dividing by zero.
    return max > 0.f ? position_ / max : 0.f;
}

void ListAdapterCore::SetNormalizedPosition(float normalized) {
    // A running animation or fling would move the list again in the next Update, so both are
    // stopped. The animation's onDone is not called.
    animating_ = false;
    velocity_ = 0.f;
    SetPosition(Mathf::Clamp01(normalized) * MaxPosition());
}

float ListAdapterCore::PositionOf(int itemIndex, float offset, float pivot) const {
    const BaseParams& p = BaseParameters();
    // `pivot` picks a point on the card and `offset` the place in the viewport where it should
    // land. With cards of 100, stride 110 and viewport 400, 0.5 for both centres item 5 at 550 +
    // 50 - 200 = 400.
    const float itemPoint = Mathf::Clamp(itemIndex, 0, std::max(0, count_ - 1)) * Stride() + pivot * p.itemSize;
    return Mathf::Clamp(itemPoint - offset * p.viewportSize, 0.f, MaxPosition());
}

void ListAdapterCore::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart,
                               float normalizedPositionOfItemPivotToUse) {
    animating_ = false;
    velocity_ = 0.f;
    SetPosition(PositionOf(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse));
}

bool ListAdapterCore::SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart,
                                     float normalizedPositionOfItemPivotToUse, std::function<void()> onDone,
                                     bool overrideCurrentScrollingAnimation) {
    // A refused request leaves the running animation and its callback as they are. An accepted one
    // replaces both, and the replaced callback is not called.
    if (animating_ && !overrideCurrentScrollingAnimation) return false;
    const float target = PositionOf(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
    velocity_ = 0.f;
    // Handled at once, because Update divides by the duration.
    if (duration <= 0.f) {
        animating_ = false;
        SetPosition(target);
        if (onDone) onDone();
        return true;
    }
    animating_ = true;
    animFrom_ = position_;
    animTo_ = target;
    animTime_ = 0.f;
    animDuration_ = duration;
    animDone_ = std::move(onDone);
    return true;
}

void ListAdapterCore::ResetItems(int count, bool keepVelocity) {
    count_ = std::max(0, count);
    if (!keepVelocity) velocity_ = 0.f;
    // Fewer items may leave the old position past the new end, so it is clamped before the cards
    // in view are worked out.
    position_ = Mathf::Clamp(position_, 0.f, MaxPosition());
    Refresh(true);
    // Called directly because the bar's size depends on the count, even when the position has not
    // moved.
    SyncScrollbar();
}

// Null also for a valid index whose card is out of view. A holder may stand for another item after
// the next refresh, so look it up again instead of keeping it.
BaseItemViewsHolder* ListAdapterCore::GetBaseItemViewsHolderIfVisible(int itemIndex) const {
    for (const auto& vh : visible_)
        if (vh->ItemIndex == itemIndex) return vh.get();
    return nullptr;
}

std::vector<BaseItemViewsHolder*> ListAdapterCore::VisibleItems() const {
    std::vector<BaseItemViewsHolder*> out;
    for (const auto& vh : visible_) out.push_back(vh.get());
    return out;
}

void ListAdapterCore::Start() {
    const BaseParams& p = BaseParameters();
    if (!p.ItemPrefab) Debug::LogError("List " + gameObject()->name + ": no card template");
    if (!p.Content) Debug::LogError("List " + gameObject()->name + ": no content parent");
    if (Scrollbar* bar = p.scrollbar.get()) {
        // The bar may outlive the list, so the listener holds a reference it can test.
        Ref<ListAdapterCore> self(this);
        bar->onValueChanged.AddListener([self](float v) {
            ListAdapterCore* list = self.get();
            if (list && !list->syncingScrollbar_) list->SetNormalizedPosition(v);
        });
    }
    // Must come before OnInitialized, so that a ResetItems made there can already build cards.
    initialized_ = true;
    SyncScrollbar();
    OnInitialized();
}

void ListAdapterCore::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (animating_) {
        animTime_ += dt;
        const float t = Mathf::Clamp01(animTime_ / animDuration_);
        // Eases in and out: a quarter of the time covers 0.15625 of the way, half the time covers
        // half.
        const float eased = t * t * (3.f - 2.f * t);
        SetPosition(animFrom_ + (animTo_ - animFrom_) * eased);
        if (t >= 1.f) {
            // Cleared, and the callback moved out, before the call, so that the callback can
            // itself start another SmoothScrollTo.
            animating_ = false;
            if (auto done = std::move(animDone_)) done();
        }
        return;
    }
    if (dragging_ || velocity_ == 0.f) return;
    SetPosition(position_ + velocity_ * dt);
    // The rate is the share of speed kept per second, whatever the frame rate: at 0.25, half a
    // second brings 800 down to 400.
    velocity_ *= std::pow(BaseParameters().decelerationRate, dt);
    const bool atEnd = position_ <= 0.f || position_ >= MaxPosition();
    // Decay alone would not reach zero, so a speed below one pixel per second counts as stopped,
    // as does reaching either end.
    if (std::fabs(velocity_) < 1.f || atEnd) velocity_ = 0.f;
}

void ListAdapterCore::OnDestroy() {
    visible_.clear();
    recycled_.clear();
}

void ListAdapterCore::OnPointerDown(const PointerEventData& e) {
    dragging_ = true;
    animating_ = false;
    velocity_ = 0.f;
    // Reset so that a tap without a drag does not fling the list with the speed of an earlier one.
    dragSpeed_ = 0.f;
    dragLastX_ = e.position.x;
}

void ListAdapterCore::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // Content follows the finger: moving it left shows later items.
    const float moved = e.position.x - dragLastX_;
    dragLastX_ = e.position.x;
    // A finger going from 300 to 280 moves the position by +20.
    SetPosition(position_ - moved);
    const float dt = Time::unscaledDeltaTime;
    // With a frame time of 0.02 s those 20 pixels give 1000 pixels per second. Only the latest
    // drag counts, and OnPointerUp turns its speed into the fling.
    if (dt > 0.f) dragSpeed_ = -moved / dt;
}

void ListAdapterCore::OnPointerUp(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = dragSpeed_;
}

void ListAdapterCore::SetPosition(float pixels) {
    const float p = Mathf::Clamp(pixels, 0.f, MaxPosition());
    const bool moved = p != position_;
    position_ = p;
    // Refreshed even when the position is unchanged; only the scrollbar update depends on a move.
    Refresh(false);
    if (moved) SyncScrollbar();
}

void ListAdapterCore::Place(BaseItemViewsHolder& vh) const {
    GameObject* go = vh.root.get();
    if (!go) return;
    go->name = BaseParameters().itemName + " " + std::to_string(vh.ItemIndex);
    // Cards are placed relative to the scroll position, so the content parent itself stays put:
    // with stride 110 and position 250, item 3 stands at x = 80.
    go->transform()->localPosition = Vector3{vh.ItemIndex * Stride() - position_, 0.f, 0.f};
}

// Takes ownership of the holder and hides its object, which stays alive for reuse under another
// index.
void ListAdapterCore::Recycle(std::unique_ptr<BaseItemViewsHolder> vh) {
    if (GameObject* go = vh->root.get()) go->SetActive(false);
    recycled_.push_back(std::move(vh));
}

void ListAdapterCore::Refresh(bool refillAll) {
    if (!initialized_) return;
    const BaseParams& p = BaseParameters();
    // An empty range for an empty list: the loop below is skipped and every live card is recycled.
    int first = 0, last = -1;
    if (count_ > 0) {
        // With position 250, stride 110 and viewport 400 the range is 2 to 5.
        first = std::clamp(static_cast<int>(std::floor(position_ / Stride())), 0, count_ - 1);
        // A card only touching the viewport's far edge is not in view.
        last = std::clamp(static_cast<int>(std::ceil((position_ + p.viewportSize) / Stride())) - 1, first, count_ - 1);
    }
    std::vector<std::unique_ptr<BaseItemViewsHolder>> kept;
    // Holders still in range are kept with their contents, others are recycled, and those whose
    // object was destroyed are dropped.
    for (auto& vh : visible_) {
        if (vh->ItemIndex >= first && vh->ItemIndex <= last && vh->root) kept.push_back(std::move(vh));
        else if (vh->root) Recycle(std::move(vh));
    }
    visible_.clear();
    for (int i = first; i <= last; ++i) {
        // Entries already taken from `kept` are null, hence the test before the index is read.
        auto at = std::find_if(kept.begin(), kept.end(), [i](const auto& vh) { return vh && vh->ItemIndex == i; });
        std::unique_ptr<BaseItemViewsHolder> vh;
        bool fill = refillAll;
        if (at != kept.end()) {
            vh = std::move(*at);
        } else if (!recycled_.empty()) {
            vh = std::move(recycled_.back());
            recycled_.pop_back();
            vh->ItemIndex = i;
            // A reused holder still shows its former item, so it is filled even when the caller
            // did not ask for a refill.
            fill = true;
        } else {
            vh.reset(CreateViewsHolderBase(i));
            fill = true;
        }
        // A holder that could not be made is left out, and the next refresh tries that item again.
        if (!vh || !vh->root) continue;
        Place(*vh);
        vh->root->SetActive(true);
        if (fill) UpdateViewsHolderBase(*vh);
        visible_.push_back(std::move(vh));
    }
    // Cards in view come first under the content, in item order, as they stand on the screen.
    for (size_t k = 0; k < visible_.size(); ++k)
        if (GameObject* go = visible_[k]->root.get()) go->transform()->SetSiblingIndex(static_cast<int>(k));
}

void ListAdapterCore::SyncScrollbar() {
    Scrollbar* bar = BaseParameters().scrollbar.get();
    if (!bar) return;
    const float content = count_ * Stride();
    // The handle shows the share of content in view: a viewport of 400 over 10 cards at stride 110
    // gives about 0.36. An empty list gets a full-size handle.
    bar->size = content > 0.f ? Mathf::Clamp01(BaseParameters().viewportSize / content) : 1.f;
    // Makes the listener added in Start ignore this change; otherwise an event raised by SetValue
    // would stop the very animation or fling that moved the list.
    syncingScrollbar_ = true;
    bar->SetValue(GetNormalizedPosition());
    syncingScrollbar_ = false;
}

}  // namespace engine
