#pragma once
// What the player sees instead of an empty lot when a level's file is missing
// or faulty: a panel in the level's layout group that names the level and the
// reason, with a way back to the menu.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace quendrel {
class General;
class Runtime;
class SceneObject;
}  // namespace quendrel

namespace quendrel::content {

// Carries the whole sentence of a notice, which the panel shows broken into lines.
class LevelNotice : public Cloneable<LevelNotice> {
public:
    std::string message;  // "Level 3 could not be loaded: <reason>"
};

// Adds the panel to group; it shows when the level set-up switches the group on.
void buildLevelNotice(Runtime& rt, SceneObject& group, int level, const std::string& reason, General& hub);

// The notice on screen now ("Level 3 could not be loaded: ..."), if any.
std::optional<std::string> shownLevelNotice(const Runtime& rt);

// Breaks a sentence into lines of at most width characters, at spaces where it can.
std::vector<std::string> wrapWords(const std::string& text, std::size_t width);

}  // namespace quendrel::content
