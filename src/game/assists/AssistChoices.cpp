/*
 * Maps stored integers to assist choices and back. A missing key is a state of its own, so the
 * getters test hasKey before they read a value, while the two store functions write only 1 or 0.
 */
#include "game/assists/AssistChoices.hpp"

#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

GuideLinesChoice storedGuideLines(const SettingsStore& store) {
    if (!store.hasKey(keys::GuideLines)) return GuideLinesChoice::FirstLevels;
    switch (store.getInt(keys::GuideLines)) {
        case 1: return GuideLinesChoice::On;
        case 0: return GuideLinesChoice::Off;
        default: return GuideLinesChoice::FirstLevels;
    }
}

bool guideLinesShown(const SettingsStore& store, int level) {
    switch (storedGuideLines(store)) {
        case GuideLinesChoice::On: return true;
        case GuideLinesChoice::Off: return false;
        case GuideLinesChoice::FirstLevels: break;
    }
    // Reached with no usable choice stored: level 3 still shows the lines, levels 0 and 4 do not.
    return level >= 1 && level <= kGuideLinesFirstLevels;
}

void storeGuideLines(SettingsStore& store, bool on) { store.setInt(keys::GuideLines, on ? 1 : 0); }

GuideLinesChoice nextGuideLinesChoice(GuideLinesChoice current) {
    return current == GuideLinesChoice::Off ? GuideLinesChoice::On : GuideLinesChoice::Off;
}

bool sensorsOn(const SettingsStore& store) {
    // Any stored value but 0 counts as on, whereas a guide line value of 2 reads as FirstLevels.
    return !store.hasKey(keys::Sensors) || store.getInt(keys::Sensors) != 0;
}

void storeSensors(SettingsStore& store, bool on) { store.setInt(keys::Sensors, on ? 1 : 0); }

}  // namespace quendrel
