/*
 * Creates the game object of each widget and returns the component or object, so that callers can
 * go on setting it up.
 */
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace ui {

GameObject* Canvas(const std::string& name) {
    GameObject* c = GameObject::Create(name);
    c->layer = 5;
    return c;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text) {
    auto* t = GameObject::Create(name, parent)->AddComponent<Text>();
    t->text = text;
    return t;
}

Image* Picture(Transform* parent, const std::string& name, const std::string& sprite, bool filled) {
    auto* i = GameObject::Create(name, parent)->AddComponent<Image>();
    i->sprite = sprite;
    if (filled) i->SetFillAmount(0.f);
    return i;
}

// The image and the Button share one object while the caption is a child, so the caption's path is
// the button's path plus "/Text".
Button* PushButton(Transform* parent, const std::string& name, const std::string& label,
                   std::function<void()> onClick) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<Image>()->sprite = "Button";
    auto* b = go->AddComponent<Button>();
    Label(go->transform(), "Text", label);
    // An empty std::function is not added as a listener, because calling one throws
    // std::bad_function_call.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

InputField* Field(Transform* parent, const std::string& name, int characterLimit) {
    auto* f = GameObject::Create(name, parent)->AddComponent<InputField>();
    f->characterLimit = characterLimit;
    return f;
}

GameObject* Group(Transform* parent, const std::string& name, bool shown) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(shown);
    return go;
}

}  // namespace ui
