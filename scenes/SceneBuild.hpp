#pragma once
// Small builders for scene content made of boxes: what the scene editor would place by hand.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"

namespace scenes {

/// A child box drawn with `material` and, unless `solid` is false, a box collider of the same size.
engine::GameObject* AddBox(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                           engine::Vector3 size, const engine::MaterialPtr& material, bool solid = true);
/// An empty child at a local position.
engine::GameObject* AddNode(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition = {},
                            engine::Vector3 localEuler = {});
/// Sets the layer of an object and of everything below it.
void SetLayerRecursively(engine::GameObject* go, int layer);

}  // namespace scenes
