#pragma once
// Scenes by build index, each made by a builder function. The builder sets the
// components' scene fields as a scene author would, and reports every missing
// link through SceneBuild::missing so that the scene is checked before its
// first frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"

namespace quendrel {

class Runtime;
class SceneObject;

class SceneBuild {
public:
    SceneBuild(Runtime& runtime, std::string sceneName) : runtime_(runtime), sceneName_(std::move(sceneName)) {}
    Runtime& runtime() const { return runtime_; }
    const std::string& sceneName() const { return sceneName_; }

    // Records a configuration error: the named object lacks the named field.
    void missing(const std::string& objectName, const std::string& field);
    void error(std::string message) { errors_.push_back(std::move(message)); }
    template <class T>
    void require(const std::string& objectName, const std::string& field, const Ref<T>& ref) {
        if (!ref) missing(objectName, field);
    }
    template <class T>
    void require(const std::string& objectName, const std::string& field, const T* ptr) {
        if (!ptr) missing(objectName, field);
    }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    Runtime& runtime_;
    std::string sceneName_;
    std::vector<std::string> errors_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class SceneTable {
public:
    void add(int buildIndex, std::string name, SceneBuilder builder);
    bool has(int buildIndex) const { return scenes_.count(buildIndex) > 0; }
    const std::string& name(int buildIndex) const;
    const SceneBuilder* builder(int buildIndex) const;

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, Entry> scenes_;
};

}  // namespace quendrel
