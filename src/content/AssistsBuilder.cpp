/*
 * Builds the scene objects behind the driving assists and the settings buttons that control them.
 * One builder makes a root object holding both assist components, creates their ground strips and
 * sound sources beneath it, and stores pointers to these in the components. The other adds a
 * choice component under the settings panel and binds two buttons to its handlers. Both finish by
 * passing the pointers they wired to the build's require check.
 */
#include "content/AssistsBuilder.hpp"

#include <string>

#include "content/SceneKit.hpp"
#include "content/UiKit.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SensorClips.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sprites.hpp"
#include "game/assists/GuideLines.hpp"
#include "game/assists/ParkingSensors.hpp"
#include "game/menus/AssistSettings.hpp"

namespace quendrel::content {
namespace {

// Strips for each side's line, so the loop below creates 28 in all.
constexpr int kLinePieces = 14;
constexpr Colour kLineColour{1.f, 0.86f, 0.2f, 0.9f};

// A flat glowing strip the assists lay on the ground; hidden until they do.
SceneObject& strip(Runtime& rt, const std::string& name, SceneObject& parent, Colour colour) {
    SceneObject& o = rt.createObject(name, &parent);
    MeshVisual& v = visual(o, MeshKind::Box, {0.1f, 0.02f, 0.3f}, colour);
    v.emissive = true;
    v.castsShadow = false;
    // Strips start inactive, so a new scene shows none until an assist switches them on.
    o.setActive(false);
    return o;
}

}  // namespace

DrivingAssists buildDrivingAssists(SceneBuild& build) {
    Runtime& rt = build.runtime();
    SceneObject& root = rt.createObject("DrivingAssists");

    GuideLines& lines = root.add<GuideLines>();
    SceneObject& lineGroup = rt.createObject("GuideLinePieces", &root);
    lines.frame = &lineGroup;
    // Left and right grow together, so the same index in both lists is the same step along the
    // pair.
    for (int i = 0; i < kLinePieces; ++i) {
        lines.leftLine.push_back(&strip(rt, "LeftGuide" + std::to_string(i), lineGroup, kLineColour));
        lines.rightLine.push_back(&strip(rt, "RightGuide" + std::to_string(i), lineGroup, kLineColour));
    }

    ParkingSensors& sensors = root.add<ParkingSensors>();
    SceneObject& arcGroup = rt.createObject("SensorArcPieces", &root);
    sensors.arcFrame = &arcGroup;
    // The nesting fixes the order of the flat list: end, then sector, then piece. Rear Middle
    // piece 2, for example, sits at index (1 * 3 + 1) * kArcPieces + 2. Reordering these names
    // changes which strip an index means.
    for (const char* end : {"Front", "Rear"})
        for (const char* sector : {"Left", "Middle", "Right"})
            for (int k = 0; k < ParkingSensors::kArcPieces; ++k)
                sensors.arcPieces.push_back(
                    &strip(rt, std::string(end) + sector + "Arc" + std::to_string(k), arcGroup, kWhite));
    SceneObject& sounds = rt.createObject("SensorSounds", &root);
    // Two sources share one object because each has its own clip, volume and loop flag; only the
    // steady tone loops.
    AudioSource& beep = sounds.add<AudioSource>();
    beep.clip = SensorClips::beep();
    beep.setVolume(0.7f);
    AudioSource& tone = sounds.add<AudioSource>();
    tone.clip = SensorClips::steadyTone();
    tone.loop = true;
    tone.setVolume(0.6f);
    sensors.beeper = &beep;
    sensors.tone = &tone;

    build.require("GuideLines", "frame", lines.frame);
    build.require("ParkingSensors", "arcFrame", sensors.arcFrame);
    build.require("ParkingSensors", "beeper", sensors.beeper);
    build.require("ParkingSensors", "tone", sensors.tone);
    return {lines, sensors};
}

AssistSettings& buildAssistSettings(SceneBuild& build, UiKit& ui, SceneObject& settingsPanel, float rowY, int order) {
    AssistSettings& choice = settingsPanel.runtime().createObject("AssistSettings", &settingsPanel).add<AssistSettings>();
    // Both buttons share the row height, layer and choice component; only name, position, width,
    // words and handler differ.
    const auto option = [&](const std::string& name, float x, float width, const std::string& words,
                            void (AssistSettings::*handler)()) {
        Button& b = ui.button(name, &settingsPanel, {Anchor::Center, {x, rowY}, {width, theme::kMinTarget}}, sprites::kPanel,
                              theme::kOffered,
                              words, choice, handler, order);
        // AssistSettings rewrites the words from the stored choice every frame.
        Text& label = *b.object().get<Text>();
        label.fontSize = theme::kBodyType;
        label.colour = theme::kInk;  // on the white and green of the button
        return &b.object();
    };
    // Centred at -0.22 and 0.7 wide, this one ends at 0.13; the next starts at 0.38 - 0.21 = 0.17,
    // leaving a gap of 0.04. Widening either means moving the other.
    choice.guideLinesButton =
        option("GuideLinesChoice", -0.22f, 0.7f, "Guide lines", &AssistSettings::GuideLinesButton);
    choice.sensorsButton = option("SensorsChoice", 0.38f, 0.42f, "Sensors", &AssistSettings::SensorsButton);
    build.require("AssistSettings", "guideLinesButton", choice.guideLinesButton);
    build.require("AssistSettings", "sensorsButton", choice.sensorsButton);
    return choice;
}

}  // namespace quendrel::content
