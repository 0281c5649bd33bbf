/*
 * Fills a level card's widget fields from the card template, by child position except for the
 * title, which is found by name. A missing child or component gives null instead of failing, so
 * users of the fields must test them.
 */
#include "garage/MyListItemViewsHolder.hpp"

using namespace engine;

namespace {

// Only the upper bound is tested, so index must be 0 or more.
GameObject* ChildAt(const Transform* t, int index) {
    return t && index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

template <class T>
T* On(const GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void MyListItemViewsHolder::CollectViews() {
    GameObject* card = root.get();
    if (!card) return;
    Transform* t = card->transform();
    MainButton = card->GetComponent<Button>();
    Transform* title = t->Find("Title");
    titleText = title ? title->gameObject()->GetComponent<Text>() : nullptr;
    GameObject* background = ChildAt(t, 0);
    backgroundImage = On<Image>(ChildAt(background ? background->transform() : nullptr, 0));
    Stars = ChildAt(t, 2);
    Lock = ChildAt(t, 3);
    Play = ChildAt(t, 4);
    mapTitle = On<Text>(ChildAt(t, 6));
}

// Null until CollectViews has set Stars.
Image* MyListItemViewsHolder::Star(int k) const {
    GameObject* row = Stars ? ChildAt(Stars->transform(), 1) : nullptr;
    return On<Image>(ChildAt(row ? row->transform() : nullptr, k));
}
