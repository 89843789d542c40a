/*
 * Turns the two stored assist choices into button labels and colours, and writes a new choice on a
 * press. The component caches nothing: a press stores the choice and then calls refresh, the same
 * path that every frame takes, so the settings store stays the one source of what the buttons
 * show.
 */
#include "game/menus/AssistSettings.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTheme.hpp"
#include "game/assists/AssistChoices.hpp"

namespace quendrel {
namespace {

// Green while the assist is on in some levels, white while it is off, as the
// control choices show theirs.
constexpr Colour kOn = theme::kChosen;
constexpr Colour kOff = theme::kOffered;

// An unset button is skipped, and a button without an Image or a Text still gets the half it does
// have.
void mark(const Ref<SceneObject>& button, const std::string& label, bool on) {
    SceneObject* o = button.get();
    if (!o) return;
    if (Image* image = o->get<Image>()) image->colour = on ? kOn : kOff;
    if (Text* text = o->get<Text>()) text->text = label;
}

}  // namespace

void AssistSettings::onFrame() { refresh(); }

void AssistSettings::refresh() {
    const SettingsStore& store = runtime().settings();
    switch (storedGuideLines(store)) {
        case GuideLinesChoice::FirstLevels:
            mark(guideLinesButton, "Guide lines: levels 1-" + std::to_string(kGuideLinesFirstLevels), true);
            break;
        case GuideLinesChoice::On: mark(guideLinesButton, "Guide lines: on", true); break;
        case GuideLinesChoice::Off: mark(guideLinesButton, "Guide lines: off", false); break;
    }
    const bool sensors = sensorsOn(store);
    mark(sensorsButton, sensors ? "Sensors: on" : "Sensors: off", sensors);
}

void AssistSettings::GuideLinesButton() {
    SettingsStore& store = runtime().settings();
    // The next choice is reduced to a bool before it is stored: true for On, false for either of
    // the other two.
    storeGuideLines(store, nextGuideLinesChoice(storedGuideLines(store)) == GuideLinesChoice::On);
    refresh();
}

void AssistSettings::SensorsButton() {
    SettingsStore& store = runtime().settings();
    storeSensors(store, !sensorsOn(store));
    refresh();
}

}  // namespace quendrel
