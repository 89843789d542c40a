#include "engine/input/ControlKit.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"

namespace quendrel {

ControlKit& ControlKit::of(Runtime& runtime) { return Input::of(runtime).controlKit(); }

bool ControlKit::keyFor(const std::string& name) const {
    if (!input_) return false;
    const Input& in = *input_;
    if (name == "Gas") return in.keyHeld(Key::UpArrow) || in.keyHeld(Key::W);
    if (name == "Brake") return in.keyHeld(Key::DownArrow) || in.keyHeld(Key::S);
    if (name == "Left") return in.keyHeld(Key::LeftArrow) || in.keyHeld(Key::A);
    if (name == "Right") return in.keyHeld(Key::RightArrow) || in.keyHeld(Key::D);
    return false;
}

bool ControlKit::button(const std::string& name) const {
    if (const InputFrame* played = input_ ? input_->playback() : nullptr) {
        const std::uint8_t bit = name == "Gas"     ? kGasBit
                                 : name == "Brake" ? kBrakeBit
                                 : name == "Left"  ? kLeftBit
                                 : name == "Right" ? kRightBit
                                                   : 0;
        return (played->buttons & bit) != 0;
    }
    if (keyFor(name)) return true;
    for (const Ref<TouchControl>& r : controls())
        if (TouchControl* c = r.get(); c && c->name == name && c->isActiveAndEnabled() && c->held()) return true;
    return false;
}

float ControlKit::axis(const std::string& control, const std::string& axisName) const {
    if (const InputFrame* played = input_ ? input_->playback() : nullptr)
        return control == "SteeringWheel" && axisName == "Horizontal" ? played->steering : 0.f;
    TouchControl* c = find(control);
    return c ? c->axis(axisName) : 0.f;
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
        cache_.clear();
        runtime_->collectComponents(found_);
        for (TouchControl* c : found_) cache_.emplace_back(c);
        cacheKey_ = key;
        cacheValid_ = true;
    }
    return cache_;
}

}  // namespace quendrel
