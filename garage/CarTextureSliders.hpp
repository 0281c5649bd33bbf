#pragma once
// Three sliders of the garage for the shown car's finish: the body's metallic look and smoothness
// and the windows' transparency. They change the catalogue model's shared materials, which the
// car on the turntable draws with too; nothing is saved.
// Fields set in scenes/GarageTurntable.cpp (BuildBodySliders).
#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

class CarCustomize;
namespace engine {
class Material;
}

class CarTextureSliders : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CarTextureSliders)

    engine::Ref<engine::Slider> Metallic, Smooth, Transparency;  ///< each may be absent

    /// The sliders take the shown model's values.
    void Start() override;
    void SetMettalic();
    void SetSmooth();
    void SetTransparency();

private:
    static CarCustomize* ShownModel();
    static engine::Material* BodyMaterial(const CarCustomize* model);
    static engine::Material* GlassMaterial(const CarCustomize* model);
};
