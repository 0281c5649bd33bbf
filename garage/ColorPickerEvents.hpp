#pragma once
// Sits on a colour picker's object and turns each pick into an effect: the scene binds the
// picker's change event to one of these operations, each of which reads the picker's result and
// applies it. Three feed the garage (body paint, rim colour, window tint) and tint a preview
// swatch; the others colour a text, a renderer, a material, a 3D text, every tagged object or a
// named colour field of a component.
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/Widgets.hpp"

class ColorPickerEvents : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ColorPickerEvents)

    bool VR = false;                          ///< read the VR picker instead of the flat one
    engine::Ref<engine::ColorPicker> cpPC;    ///< the flat picker on this object (taken at creation)
    engine::Ref<engine::VRColorPicker> cpVR;  ///< the VR picker on this object (taken at creation, VR)
    std::string targetVar;                    ///< the field PUBLIC_SetColor_Mono(component) writes

    /// Takes the picker of the kind VR names; a missing one is logged.
    void Awake() override;

    // The garage: these read the flat picker whatever VR says.
    /// Swatch colour, then the paint preview on the garage's car.
    void PUBLIC_SetColor(engine::Image* image);
    /// Swatch colour, then the rim colour of the garage's car (free, stored at once).
    void PUBLIC_SetColorWheel(engine::Image* image);
    /// Swatch colour, then the tint preview on the garage's car.
    void PUBLIC_SetColorGlass(engine::Image* image);

    // General operations, on the picker that VR names.
    void PUBLIC_SetColor(engine::Text* text);
    /// The renderer's own material copy.
    void PUBLIC_SetColor(engine::MeshRenderer* renderer);
    void PUBLIC_SetColor(const engine::MaterialPtr& material);
    void PUBLIC_SetColor(engine::TextMesh* text);
    /// The own material copy of every renderer on an object with that tag.
    void PUBLIC_SetColor_FindObjectsByTag(const std::string& Tag);
    void PUBLIC_SetColor_Mono(const std::string& VariableName);
    /// The colour field named targetVar (or `Variable`) of the component; a component without
    /// such a field, or a field of another type, is left alone.
    void PUBLIC_SetColor_Mono(engine::Component* component);
    void PUBLIC_SetColor_Mono(engine::Component* component, const std::string& Variable);

private:
    /// The result of the picker VR names; none when it is missing.
    std::optional<engine::Color> Result() const;
    /// The flat picker's result; none (logged) when the object has none.
    std::optional<engine::Color> FlatResult();
    /// The swatch takes the flat picker's result, which is returned.
    std::optional<engine::Color> ToSwatch(engine::Image* image);
};
