/*
 * Gives renderers their world boxes and finds the main camera among the loaded objects.
 */
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

Bounds Renderer::bounds() const {
    Bounds b;
    b.center = transform()->position();
    return b;
}

Bounds MeshRenderer::bounds() const { return WorldBoundsOfBox(*transform(), localBounds.center, localBounds.size()); }

Camera* Camera::main() {
    Camera* found = nullptr;
    ForEachLoadedObject([&](GameObject* g) {
        // The walk goes on after a match, so this test keeps the first camera found.
        if (found || !g->activeInHierarchy() || !g->CompareTag("MainCamera")) return;
        if (auto* c = g->GetComponent<Camera>(); c && c->enabled()) found = c;
    });
    return found;
}

}  // namespace engine
