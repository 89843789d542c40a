#pragma once
// The town round a level's lot, so each level has a place: paving round the
// asphalt with street lamps, a fence that closes the ground the cars can reach,
// and beyond it lawns, trees and low buildings. What a car can reach (the
// lamps, the fence, the planters by the lot) collides as it looks and counts
// as an obstacle; what stands beyond the fence is drawn only. Each level gets
// its own look, from a theme by its number and a layout seeded by it, kept
// clear of everything its file places and of the routes its traffic drives.
#include "content/LevelLayout.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel::content {

// The ring road the passing traffic drives round every lot (its corners).
inline constexpr float kRingRoadX = 23.f, kRingRoadZ = 25.f;

// The asphalt's half size for a ground of the given half size: the lot and
// the ring road round it. The paving and the lawns start at its edge.
inline float asphaltHalfSize(float groundHalfSize) { return groundHalfSize - 13.5f; }

// Adds the level's scenery under its group; asphaltHalf is where the asphalt ends.
void buildLotScenery(Runtime& rt, SceneObject& group, const LevelLayout& layout, float asphaltHalf);

}  // namespace quendrel::content
