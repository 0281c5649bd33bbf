#pragma once
// A material: a shader name and named colour and float properties. Renderers share materials by
// pointer, so a change to a shared material shows on everything drawn with it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Standard")
        : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader = "Standard";

    /// "_Color", the main colour.
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    /// The colour, or white when the material has no such colour.
    Color GetColor(const std::string& property) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? Color::white() : it->second;
    }
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    /// The value, or 0 when the material has no such float.
    float GetFloat(const std::string& property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.f : it->second;
    }
    bool HasProperty(const std::string& property) const {
        return colors_.count(property) != 0 || floats_.count(property) != 0;
    }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A new shared material, for scene builders.
inline MaterialPtr MakeMaterial(std::string name, Color color = Color::white()) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    return m;
}

}  // namespace engine
