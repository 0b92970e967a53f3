// ProbeApplication: a tiny stand-in scene for checking the window backend from scripts
// (--probe still|moving): coloured shapes, a text, and a layer that logs every touch and the
// back key. "moving" adds one square that slides back and forth.
#pragma once

#include <string>

#include "engine/core/Application.h"

class ProbeApplication : public engine::Application {
public:
    explicit ProbeApplication(std::string scene) : scene_(std::move(scene)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string scene_;
};
