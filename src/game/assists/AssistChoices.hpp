#pragma once
// The player's choice of driving assists, kept in the settings store.
//
// Guide lines help most while a player learns the car, so with no choice made
// they show in the first levels only; once the player switches them on or off
// in the settings, that choice holds in every level. Parking sensors are on
// until the player switches them off: they only speak up near an obstacle.
namespace quendrel {

class SettingsStore;

enum class GuideLinesChoice { FirstLevels, On, Off };

// Levels 1 to this show the guide lines while no choice is stored.
inline constexpr int kGuideLinesFirstLevels = 3;

// No value, or one this game does not write, reads as FirstLevels.
GuideLinesChoice storedGuideLines(const SettingsStore& store);
bool guideLinesShown(const SettingsStore& store, int level);
void storeGuideLines(SettingsStore& store, bool on);
// What the settings button does: lines that show now (the first-levels
// default or On) go off, lines that are off come on.
GuideLinesChoice nextGuideLinesChoice(GuideLinesChoice current);

bool sensorsOn(const SettingsStore& store);
void storeSensors(SettingsStore& store, bool on);

}  // namespace quendrel
