/*
 * The newest Application takes over the shared pointer; destroying it clears the pointer,
 * destroying an older one doesn't.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::shared() {
    return current;
}

}  // namespace engine
