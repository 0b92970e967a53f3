/*
 * Builds an autoreleased scene through the shared create() helper, whose init() call covers the
 * window.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene* Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    coverWindow();
    return true;
}

}  // namespace engine
