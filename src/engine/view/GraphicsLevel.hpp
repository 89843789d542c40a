#pragma once
// Which of the two looks the game draws with: High (the sun's shadows, smoothed
// edges, effects) or Low (none of them, for small or slow GPUs). Both keep the
// same layout. The player's choice is kept in the settings under "Graphics";
// without one the host's default holds (the browser picks Low on a weak GPU);
// a launch option fixes the look for one run, whatever is stored.
#include <optional>

#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;
class SettingsStore;

class GraphicsLevel : public EngineSystem {
public:
    static constexpr const char* kKey = "Graphics";
    static constexpr int kHigh = 1;
    static constexpr int kLow = 2;

    static GraphicsLevel& of(Runtime& runtime);

    // The host's default when nothing is stored, and the launch option, if any.
    void setDefault(bool high) { defaultHigh_ = high; }
    void setLaunchChoice(std::optional<bool> high) { launch_ = high; }
    // The smoothed edges the window was opened with: they change only at a start.
    void setEdgesAtStart(bool high) { edgesHigh_ = high; }

    // The look in force for the store's choice (read each frame, so a change applies at once).
    bool high(const SettingsStore& store) const;
    // What the settings show: the stored choice, else the default.
    bool chosenHigh(const SettingsStore& store) const;
    bool fixedForThisRun() const { return launch_.has_value(); }
    // The choice asks for smoothed edges other than the window's: they follow at the next start.
    bool edgesWaitForRestart(const SettingsStore& store) const { return chosenHigh(store) != edgesHigh_; }

    // Stores the player's choice.
    static void choose(SettingsStore& store, bool high);

private:
    bool defaultHigh_ = true;
    std::optional<bool> launch_;
    bool edgesHigh_ = true;
};

}  // namespace quendrel
