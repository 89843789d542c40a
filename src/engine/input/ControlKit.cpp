#include "engine/input/ControlKit.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"

namespace quendrel {

ControlKit& ControlKit::of(Runtime& runtime) { return Input::of(runtime).controlKit(); }

namespace {
// The four driving buttons: their desktop keys and their bit in a recorded frame.
struct DrivingButton {
    Key key, altKey;
    std::uint8_t bit;
};
constexpr DrivingButton kGas{Key::UpArrow, Key::W, kGasBit};
constexpr DrivingButton kBrake{Key::DownArrow, Key::S, kBrakeBit};
constexpr DrivingButton kLeft{Key::LeftArrow, Key::A, kLeftBit};
constexpr DrivingButton kRight{Key::RightArrow, Key::D, kRightBit};

// Read several times a frame, so the length picks the one name to compare.
const DrivingButton* drivingButton(std::string_view name) {
    switch (name.size()) {
        case 3: return name == "Gas" ? &kGas : nullptr;
        case 4: return name == "Left" ? &kLeft : nullptr;
        case 5: return name == "Brake" ? &kBrake : name == "Right" ? &kRight : nullptr;
        default: return nullptr;
    }
}
}  // namespace

bool ControlKit::keyFor(std::string_view name) const {
    if (!input_) return false;
    const DrivingButton* b = drivingButton(name);
    if (!b) return false;
    if (input_->keyHeld(b->key) || input_->keyHeld(b->altKey)) return true;
    // A gamepad's triggers are the pedals.
    return (b == &kGas && input_->padGas()) || (b == &kBrake && input_->padBrake());
}

bool ControlKit::button(std::string_view name) const {
    if (const InputFrame* played = input_ ? input_->playback() : nullptr) {
        const DrivingButton* b = drivingButton(name);
        return b && (played->buttons & b->bit) != 0;
    }
    if (keyFor(name)) return true;
    for (const Ref<TouchControl>& r : controls())
        // Most controls are not held: that is the cheapest thing to ask first.
        if (TouchControl* c = r.get(); c && c->held() && c->name == name && c->isActiveAndEnabled()) return true;
    return false;
}

float ControlKit::axis(const std::string& control, const std::string& axisName) const {
    if (const InputFrame* played = input_ ? input_->playback() : nullptr)
        return control == "SteeringWheel" && axisName == "Horizontal" ? played->steering : 0.f;
    TouchControl* c = find(control);
    const float value = c ? c->axis(axisName) : 0.f;
    // A gamepad's stick is the steering wheel while the screen's wheel rests
    // (or does not show), so a replay records and plays it as the wheel.
    if (value == 0.f && input_ && control == "SteeringWheel" && axisName == "Horizontal") return input_->padSteering();
    return value;
}

TouchControl* ControlKit::find(const std::string& name) const {
    for (const Ref<TouchControl>& r : controls())
        if (TouchControl* c = r.get(); c && c->name == name && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Ref<TouchControl>>& ControlKit::controls() const {
    // The car asks for several controls every frame: look the scene up once a
    // frame, and again whenever objects came or went.
    if (!runtime_) {
        cache_.clear();
        return cache_;
    }
    const CacheKey key{runtime_->clock().frame(), runtime_->objectCount()};
    if (!cacheValid_ || key.frame != cacheKey_.frame || key.objects != cacheKey_.objects) {
        runtime_->collectComponents(found_);
        // Most frames find the same controls: keep their references then.
        bool same = found_.size() == cache_.size();
        for (std::size_t i = 0; same && i < found_.size(); ++i) same = cache_[i].get() == found_[i];
        if (!same) {
            cache_.clear();
            for (TouchControl* c : found_) cache_.emplace_back(c);
        }
        cacheKey_ = key;
        cacheValid_ = true;
    }
    return cache_;
}

}  // namespace quendrel
