#pragma once
// A shipped level drawn through the whole program under SDL's offscreen driver,
// with the camera where a test wants it and the pixels of the last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.hpp"
#include "render/ProgramOnLevel.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "support/TempDir.hpp"

namespace quendrel {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class LevelScreenshot {
public:
    explicit LevelScreenshot(int level, glm::ivec2 size = {0, 0}) {
        app::AppOptions options;
        options.level = level;
        if (size.x > 0) options.width = size.x;
        if (size.y > 0) options.height = size.y;
        program_ = startOnLevel(options, dir_.path());
        started_ = program_ != nullptr;
        if (!started_) return;
        program_->frame();
    }
    bool started() const { return started_; }
    int width() const { return program_->width(); }
    int height() const { return program_->height(); }
    // A pixel given in screen heights from the centre of the screen (y up).
    Rgb fromCentre(glm::vec2 heights) const {
        const float h = static_cast<float>(program_->height());
        return pixel({static_cast<int>(program_->width() * 0.5f + heights.x * h),
                      static_cast<int>(h * 0.5f - heights.y * h)});
    }
    Runtime& runtime() { return program_->runtime(); }

    // Takes the camera off the car and points it at a spot from `from`.
    void lookAt(Vec3 from, Vec3 spot) {
        SceneObject* rig = runtime().findWithTag("MainCamera");
        ASSERT_NE(rig, nullptr);
        if (auto* follow = rig->get<CameraController>()) follow->setEnabled(false);
        if (auto* aim = rig->get<CameraAim>()) aim->setEnabled(false);
        const Vec3 to = spot - from;
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        rig->setPosition(from);
        rig->setRotation(eulerDegrees({glm::degrees(std::atan2(-to.y, flat)), glm::degrees(std::atan2(to.x, to.z)), 0.f}));
    }
    // Plays on for n frames without reading the pixels back.
    void frames(int n) {
        program_->setDrawing(false);
        for (int i = 0; i < n; ++i) program_->frame();
        program_->setDrawing(true);
    }
    // Plays until done() holds or the limit passes; whether it held.
    template <class Done>
    bool framesUntil(Done done, int limit) {
        program_->setDrawing(false);
        bool held = false;
        for (int i = 0; i < limit && !(held = done()); ++i) program_->frame();
        program_->setDrawing(true);
        return held;
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void shot(const std::string& name) {
        program_->setCaptureEveryFrame(true);
        program_->frame();
        pixels_ = program_->lastCapture();
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + name + ".png"), program_->width(),
                         program_->height(), pixels_);
    }
    // The pixel a point of the scene lands on.
    Rgb pixelAt(Vec3 world) { return pixel(onScreen(world)); }
    // The colour a point of the scene is drawn in: the pixel of its 5 x 5
    // neighbourhood furthest from `against`, so a thin part still counts.
    Rgb colourAt(Vec3 world, Rgb against) {
        const glm::ivec2 c = onScreen(world);
        Rgb best = against;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (const Rgb p = pixel(c + glm::ivec2{dx, dy}); distance(p, against) > distance(best, against)) best = p;
        return best;
    }

    // The pixel a point of the scene lands on, x right and y down.
    glm::ivec2 onScreen(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * program_->width()),
                static_cast<int>((0.5f - ndc.y * 0.5f) * program_->height())};
    }
    Rgb pixel(glm::ivec2 p) const {
        const int x = std::clamp(p.x, 0, program_->width() - 1);
        const int y = std::clamp(p.y, 0, program_->height() - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    TempDir dir_;
    std::unique_ptr<app::Program> program_;
    std::vector<std::uint8_t> pixels_;
    bool started_ = false;
};

}  // namespace quendrel
