#pragma once
// A level card of the level-select list: the widgets it finds in the card template.
#include "engine/ui/ScrollList.hpp"
#include "engine/ui/Widgets.hpp"

class MyListItemViewsHolder : public engine::BaseItemViewsHolder {
public:
    engine::Ref<engine::Button> MainButton;      ///< on the card's root
    engine::Ref<engine::Text> titleText;         ///< the child named "Title"
    engine::Ref<engine::Image> backgroundImage;  ///< child 0 of child 0
    engine::Ref<engine::GameObject> Stars;       ///< child 2; its child 1 holds the three stars
    engine::Ref<engine::GameObject> Lock;        ///< child 3
    engine::Ref<engine::GameObject> Play;        ///< child 4
    engine::Ref<engine::Text> mapTitle;          ///< child 6

    void CollectViews() override;
    /// Star k (0..2), or null when the card template has no such star.
    engine::Image* Star(int k) const;
};
