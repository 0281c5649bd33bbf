#pragma once
// Something drawn with materials. Data only: nothing is drawn, but what would be drawn is held.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    /// A copy shares the materials; its own copies are made again on its first material() call.
    Renderer(const Renderer& o) : Component(o), enabled(o.enabled), sharedMaterials(o.sharedMaterials) {}

    bool enabled = true;
    /// The material slots, shared with whatever else uses the same materials.
    std::vector<MaterialPtr> sharedMaterials;

    /// Slot 0 (null when there is none).
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(MaterialPtr m) {
        if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
        else sharedMaterials[0] = std::move(m);
    }
    /// Slot 0 as this renderer's own copy: made from the shared one on first use, so later changes
    /// stay on this renderer.
    MaterialPtr material() { return materialAt(0); }
    /// Every slot as own copies.
    std::vector<MaterialPtr> materials() {
        for (size_t i = 0; i < sharedMaterials.size(); ++i) materialAt(i);
        return sharedMaterials;
    }
    void SetMaterial(MaterialPtr m) {
        SetSharedMaterial(std::move(m));
        if (owned_.empty()) owned_.resize(1);
        owned_[0] = true;
    }
    /// The world box the renderer covers.
    virtual Bounds bounds() const;

private:
    MaterialPtr materialAt(size_t i) {
        if (sharedMaterials.size() <= i) sharedMaterials.resize(i + 1);
        if (owned_.size() < sharedMaterials.size()) owned_.resize(sharedMaterials.size(), false);
        if (!owned_[i]) {
            sharedMaterials[i] = sharedMaterials[i] ? std::make_shared<Material>(*sharedMaterials[i])
                                                    : std::make_shared<Material>("Default-Material");
            sharedMaterials[i]->name += " (Instance)";
            owned_[i] = true;
        }
        return sharedMaterials[i];
    }
    std::vector<bool> owned_;
};

}  // namespace engine
