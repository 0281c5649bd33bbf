#pragma once
// A mesh drawn with materials; the mesh is only its name and its local box.
#include <string>

#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    ENGINE_COMPONENT(MeshRenderer)

    std::string mesh;
    /// The mesh's box in the object's local frame (before scale).
    Bounds localBounds{Vector3{}, Vector3::one()};

    Bounds bounds() const override;
};

}  // namespace engine
