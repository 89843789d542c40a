#pragma once
// Short vibration pulses. On a phone SDL's haptic device 0 rumbles; a desktop
// has none, and a pulse is only counted; in the browser navigator.vibrate pulses.
#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;

class Haptics : public EngineSystem {
public:
    static constexpr float kLightStrength = 0.3f;
    static constexpr unsigned kLightMilliseconds = 40;

    Haptics() = default;
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // The runtime's haptics; one without a device is added when it has none.
    static Haptics& of(Runtime& runtime);

    // After SDL_Init with SDL_INIT_HAPTIC: opens device 0 for rumble, if there is one.
    bool openDevice();
    bool hasDevice() const { return device_ != nullptr; }

    // One light-impact pulse.
    void lightImpact();
    int pulseCount() const { return pulses_; }

private:
    void* device_ = nullptr;  // SDL_Haptic*
    int pulses_ = 0;
};

}  // namespace quendrel
