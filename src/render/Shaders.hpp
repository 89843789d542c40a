#pragma once
// GLSL ES 3.00 sources of the renderer's programs: the lit scene, the sun's
// shadow map (the casters' hulls in depth), the sky, and the UI.
namespace quendrel::render::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace quendrel::render::shaders
