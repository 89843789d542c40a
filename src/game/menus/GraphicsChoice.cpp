/*
 * Stores the opposite graphics choice on a press, and builds the button's words from that choice
 * and from how much of it the running game can still take up.
 */
#include "game/menus/GraphicsChoice.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/GraphicsLevel.hpp"

namespace quendrel {

void GraphicsChoice::GraphicsButton() {
    Runtime& rt = runtime();
    const GraphicsLevel& look = GraphicsLevel::of(rt);
    GraphicsLevel::choose(rt.settings(), !look.chosenHigh(rt.settings()));
    refresh();
}

void GraphicsChoice::refresh() {
    Text* words = label.get();
    if (!words) return;
    Runtime& rt = runtime();
    const GraphicsLevel& look = GraphicsLevel::of(rt);
    const SettingsStore& store = rt.settings();
    std::string text = look.chosenHigh(store) ? "Graphics: High" : "Graphics: Low";
    // Here the whole look waits for a restart, so this note goes ahead of the one about edges
    // alone.
    if (look.fixedForThisRun() && look.high(store) != look.chosenHigh(store))
        text += "\nfrom the next start";
    else if (look.edgesWaitForRestart(store))
        text += "\nedges at next start";
    // Assigned only on a difference, since refresh runs every frame.
    if (words->text != text) words->text = std::move(text);
}

}  // namespace quendrel
