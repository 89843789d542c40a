/*
 * Collects a scene build's configuration errors and maps build indexes to scene names and
 * builders.
 */
#include "engine/core/SceneTable.hpp"

namespace quendrel {

void SceneBuild::missing(const std::string& objectName, const std::string& field) {
    errors_.push_back("object '" + objectName + "' has no '" + field + "' set");
}

void SceneTable::add(int buildIndex, std::string name, SceneBuilder builder) {
    // Adding an index again replaces its entry.
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

const std::string& SceneTable::name(int buildIndex) const {
    // Static because the name is returned by reference; an unknown index yields it, while
    // builder() returns null.
    static const std::string unknown = "(no scene)";
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? unknown : it->second.name;
}

const SceneBuilder* SceneTable::builder(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second.builder;
}

}  // namespace quendrel
