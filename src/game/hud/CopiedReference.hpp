#pragma once
// Copies of template objects keep their components' references as they were:
// this finds, for an object inside the template, the matching object of the copy.
#include "engine/core/SceneObject.hpp"

namespace quendrel {

// The object at the same place under copyRoot as target is under sourceRoot;
// target itself when it lies outside sourceRoot (or is null).
SceneObject* counterpartInCopy(const SceneObject& sourceRoot, SceneObject& copyRoot, SceneObject* target);

}  // namespace quendrel
