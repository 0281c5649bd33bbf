#pragma once
// A line through points, drawn in one colour.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer final : public Renderer {
public:
    ENGINE_COMPONENT(LineRenderer)

    /// Points in world space, or in the object's frame when useWorldSpace is false.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float widthMultiplier = 1.f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3{};
    }
    void SetPositions(std::vector<Vector3> ps) { positions = std::move(ps); }
    /// Both ends in one colour.
    void SetColor(Color c) { startColor = endColor = c; }
};

}  // namespace engine
