#pragma once
// The driving controls of one runtime by name, as the car code reads them:
//   ControlKit::of(runtime()).button("Gas")
//   ControlKit::of(runtime()).axis("SteeringWheel", "Horizontal")
// A button reads true for every frame it is held, by a finger on an on-screen
// control or by a desktop key (arrows or WASD: "Gas", "Brake", "Left", "Right"),
// or by a gamepad's triggers ("Gas", "Brake"). A gamepad's stick turns the
// "SteeringWheel" axis "Horizontal" whenever the on-screen wheel rests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"

namespace quendrel {

class Runtime;
class Input;
class TouchControl;

class ControlKit {
public:
    explicit ControlKit(Input& input, Runtime& runtime) : input_(&input), runtime_(&runtime) {}

    // The runtime's kit (its input is added when it has none).
    static ControlKit& of(Runtime& runtime);

    bool button(std::string_view name) const;
    float axis(const std::string& control, const std::string& axisName) const;
    // The first active, enabled control of that name; null when none shows.
    TouchControl* find(const std::string& name) const;

private:
    bool keyFor(std::string_view name) const;
    const std::vector<Ref<TouchControl>>& controls() const;

    Input* input_ = nullptr;
    Runtime* runtime_ = nullptr;
    struct CacheKey {
        std::uint64_t frame = 0;
        std::size_t objects = 0;
    };
    mutable std::vector<Ref<TouchControl>> cache_;
    mutable std::vector<TouchControl*> found_;
    mutable CacheKey cacheKey_;
    mutable bool cacheValid_ = false;
};

}  // namespace quendrel
