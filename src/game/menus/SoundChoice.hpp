#pragma once
// The player's sound choice. The main screen keeps it under "SOUND" ("On" /
// "Off") and the settings panel under "Sound" (0 on / 1 off); the settings panel
// re-applies "Sound" to the audio pause every frame and a level starts from
// "SOUND". Each sound button therefore writes both keys, so that muting on one
// screen is not undone by the other a frame later.
namespace quendrel {

class SettingsStore;

// Muted when either key says so.
bool storedSoundMuted(const SettingsStore& store);
// Writes the choice under both keys.
void storeSoundChoice(SettingsStore& store, bool muted);

}  // namespace quendrel
