#include "engine/platform/services/Haptics.hpp"

#include <SDL2/SDL.h>

#include "engine/core/Runtime.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.hpp"
#endif

namespace quendrel {

Haptics::~Haptics() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
}

Haptics& Haptics::of(Runtime& runtime) {
    if (auto* existing = runtime.system<Haptics>()) return *existing;
    return runtime.addSystem(std::make_unique<Haptics>());
}

bool Haptics::openDevice() {
    if (device_) return true;
    // Negative when the haptic subsystem is not initialised: no device then.
    if (SDL_NumHaptics() <= 0) return false;
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    if (!haptic) return false;
    if (SDL_HapticRumbleSupported(haptic) != SDL_TRUE || SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        return false;
    }
    device_ = haptic;
    return true;
}

void Haptics::lightImpact() {
    ++pulses_;
#ifdef __EMSCRIPTEN__
    // In the browser the phone's vibrator is navigator.vibrate (silently absent on most desktops).
    browser::vibrate(kLightMilliseconds);
#else
    if (device_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), kLightStrength, kLightMilliseconds);
#endif
}

}  // namespace quendrel
