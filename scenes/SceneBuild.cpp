/*
 * Makes the child objects that scene builders put together, either drawn boxes or empty nodes, and
 * sets layers over whole branches.
 */
#include "scenes/SceneBuild.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace scenes {

using engine::GameObject;
using engine::Vector3;

GameObject* AddBox(engine::Transform* parent, const std::string& name, Vector3 localPosition, Vector3 size,
                   const engine::MaterialPtr& material, bool solid) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = localPosition;
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->mesh = "Cube";
    // The size goes into the bounds and the collider while the transform's scale is left alone, so
    // children placed under a box are not stretched.
    mesh->localBounds = engine::Bounds(Vector3{}, size);
    mesh->SetSharedMaterial(material);
    if (solid) go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
}

GameObject* AddNode(engine::Transform* parent, const std::string& name, Vector3 localPosition, Vector3 localEuler) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = localPosition;
    go->transform()->SetLocalEulerAngles(localEuler);
    return go;
}

// Covers only what is below the object at the time of the call, so children added later need a
// call of their own.
void SetLayerRecursively(GameObject* go, int layer) {
    go->layer = layer;
    for (engine::Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace scenes
