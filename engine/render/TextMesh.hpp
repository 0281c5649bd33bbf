#pragma once
// Text placed in the 3D scene (a licence plate, a label over a car).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class TextMesh final : public Component {
public:
    ENGINE_COMPONENT(TextMesh)

    std::string text;
    Color color = Color::white();
    float characterSize = 1.f;
    int fontSize = 0;
};

}  // namespace engine
