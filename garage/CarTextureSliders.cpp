/*
 * Connects three sliders to the materials of the car model the garage has on show. Start loads the
 * sliders from that model, and each setter writes its slider's value back. The model is looked up
 * again on every call, so a setter acts on the car shown at that moment. Values go to the
 * materials and TintColor only; the customisation record is not touched here.
 */
#include "garage/CarTextureSliders.hpp"

#include "engine/core/Debug.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

CarCustomize* CarTextureSliders::ShownModel() {
    const GarageUI* garage = GarageUI::instance.get();
    const GameObject* model = garage ? garage->ShownModel() : nullptr;
    CarCustomize* car = model ? model->GetComponent<CarCustomize>() : nullptr;
    if (!car) Debug::LogWarning("CarTextureSliders: no car model is on show");
    return car;
}

// Returns null for a missing model, renderer or slot, so callers can pass ShownModel() straight in
// and test only the result.
Material* CarTextureSliders::BodyMaterial(const CarCustomize* model) {
    const MeshRenderer* body = model ? model->BodyRenderer.get() : nullptr;
    if (!body || model->BodyOrder < 0 || model->BodyOrder >= static_cast<int>(body->sharedMaterials.size()))
        return nullptr;
    return body->sharedMaterials[static_cast<size_t>(model->BodyOrder)].get();
}

Material* CarTextureSliders::GlassMaterial(const CarCustomize* model) {
    const MeshRenderer* glass = model ? model->GlassRenderer.get() : nullptr;
    return glass ? glass->sharedMaterial().get() : nullptr;
}

void CarTextureSliders::Start() {
    const CarCustomize* model = ShownModel();
    if (!model) return;
    if (const Material* body = BodyMaterial(model)) {
        // Set without notifying, so that loading a slider doesn't run its change handler.
        if (Slider* s = Metallic.get()) s->SetValueWithoutNotify(body->GetFloat("_Metallic"));
        if (Slider* s = Smooth.get()) s->SetValueWithoutNotify(body->GetFloat("_Smoothness"));
    }
    if (Slider* s = Transparency.get()) s->SetValueWithoutNotify(model->TintColor.a);
}

void CarTextureSliders::SetMettalic() {
    Material* body = BodyMaterial(ShownModel());
    if (body && Metallic) body->SetFloat("_Metallic", Metallic->value());
}

void CarTextureSliders::SetSmooth() {
    Material* body = BodyMaterial(ShownModel());
    if (body && Smooth) body->SetFloat("_Smoothness", Smooth->value());
}

void CarTextureSliders::SetTransparency() {
    CarCustomize* model = ShownModel();
    if (!model || !Transparency) return;
    const float alpha = Transparency->value();
    if (Material* glass = GlassMaterial(model)) {
        // Red, green and blue come from TintMaterial when there is one, and only alpha from the
        // slider: a black tint at 0.5 becomes (0, 0, 0, 0.5).
        Color tint = model->TintMaterial ? model->TintMaterial->color() : glass->color();
        tint.a = alpha;
        glass->SetMainColor(tint);
    }
    // Kept even when there is no glass material, since Start reads the slider's position from
    // here.
    model->TintColor.a = alpha;
}
