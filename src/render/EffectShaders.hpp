#pragma once
// GLSL ES 3.00 sources of the effect pass: the particles (smoke, sparks,
// confetti, bay flashes), each a quad made in the vertex shader from one
// instance record and the time now, and the skid marks that darken the ground.
namespace quendrel::render::shaders {

extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkidVertex;
extern const char* const kSkidFragment;

}  // namespace quendrel::render::shaders
