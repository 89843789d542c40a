#include "render/EffectShaders.hpp"

namespace quendrel::render::shaders {

// Looks: 0 smoke, 1 spark, 2 confetti, 3 flash (as ParticleLook numbers them).
// Where a particle is now follows from its start: with air drag k its speed
// falls as e^(-kt) toward the fall speed g/k.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionBorn;  // start position, birth time
layout(location = 1) in vec4 aVelocityLife;  // start velocity, life
layout(location = 2) in vec4 aSizes;         // start size, end size, gravity, drag
layout(location = 3) in vec4 aShape;         // axis x, axis z, spin, aspect
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec2 aKind;          // look, clock (0 game, 1 real)
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uNow;  // game and real seconds of the field
out vec2 vLocal;    // -1..1 across the quad
out vec4 vColour;
out float vAge;     // 0..1 of its life
out float vSeed;
flat out int vLook;

// The quad's corners, by index (two triangles: 0 1 2 and 0 2 3).
const vec2 kCorners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));

float hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }

void main() {
    float now = aKind.y > 0.5 ? uNow.y : uNow.x;
    float t = now - aPositionBorn.w;
    float life = aVelocityLife.w;
    vLook = int(aKind.x + 0.5);
    // Its own from its start, whichever draw it comes in.
    vSeed = hash(aPositionBorn.w * 7.31 + dot(aPositionBorn.xyz, vec3(1.7, 3.1, 2.3)) + aVelocityLife.x * 5.9);
    vec2 corner = kCorners[gl_VertexID % 4];
    vLocal = corner;
    vColour = aColour;
    if (!(t >= 0.0) || t >= life) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // spent or not yet born: behind the far plane
        vAge = 1.0;
        return;
    }
    vAge = t / life;
    float k = aSizes.w;
    vec3 g = vec3(0.0, -aSizes.z, 0.0);
    vec3 v0 = aVelocityLife.xyz;
    vec3 p;
    vec3 v;
    if (k > 1e-3) {
        float e = (1.0 - exp(-k * t)) / k;
        p = aPositionBorn.xyz + v0 * e + g / k * (t - e);
        v = v0 * exp(-k * t) + g / k * (1.0 - exp(-k * t));
    } else {
        p = aPositionBorn.xyz + v0 * t + 0.5 * g * t * t;
        v = v0 + g * t;
    }
    // Sparks and paper stop on the ground.
    if (vLook == 1 || vLook == 2) p.y = max(p.y, 0.03);
    float grow = 1.0 - (1.0 - vAge) * (1.0 - vAge);
    float size = mix(aSizes.x, aSizes.y, grow) * 0.5;

    if (vLook == 3) {
        // Flat on the ground along its axis, a little above the paint.
        vec3 along = normalize(vec3(aShape.x, 0.0, aShape.y) + vec3(0.0, 0.0, 1e-5));
        vec3 across = vec3(along.z, 0.0, -along.x);
        vec3 world = p + across * corner.x * size + along * corner.y * size * aShape.w;
        world.y += 0.04;
        gl_Position = uProjection * uView * vec4(world, 1.0);
        return;
    }
    vec4 eye = uView * vec4(p, 1.0);
    if (vLook == 1) {
        // A streak from where the spark was a moment ago to where it is.
        vec3 tail = (uView * vec4(p - v * 0.05, 1.0)).xyz;
        vec2 d = eye.xy - tail.xy;
        float n = length(d);
        vec2 along = n > 1e-5 ? d / n : vec2(0.0, 1.0);
        vec2 across = vec2(-along.y, along.x);
        vec3 mid = mix(tail, eye.xyz, 0.5);
        vec2 offset = along * corner.y * (0.5 * n + size) + across * corner.x * size;
        gl_Position = uProjection * vec4(mid.xy + offset, mid.z, 1.0);
        return;
    }
    // Smoke and paper face the camera, each turned its own way; paper shows
    // its edge now and then as it flips.
    float angle = vSeed * 6.2831853;
    if (vLook == 2) angle += aShape.z * t * 2.0;
    vec2 c = corner;
    if (vLook == 2) c.x *= 0.35 + 0.65 * abs(cos(aShape.z * t * 6.2831853 + vSeed * 6.0));
    float s = sin(angle), co = cos(angle);
    vec2 turned = vec2(co * c.x - s * c.y, s * c.x + co * c.y);
    // A puff is drawn a little toward the camera, so the ground cuts less of it.
    float pull = vLook == 0 ? size * 0.6 : 0.0;
    gl_Position = uProjection * vec4(eye.xy + turned * size, eye.z - pull, 1.0);
}
)";

// Out in premultiplied alpha: alpha 0 adds light (sparks, flashes), alpha 1
// covers (paper), and smoke lies between, all in one draw.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColour;
in float vAge;
in float vSeed;
flat in int vLook;
out vec4 fragColour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x),
               f.y);
}

void main() {
    float r = length(vLocal);
    if (vLook == 0) {
        // A soft, lumpy puff, lighter on top, thinning as it spreads.
        float lumps = noise(vLocal * 2.2 + vSeed * 17.0) * 0.6 + noise(vLocal * 5.0 - vSeed * 9.0) * 0.4;
        float edge = 1.0 - smoothstep(0.35 + 0.35 * lumps, 1.0, r);
        float fade = smoothstep(0.0, 0.08, vAge) * (1.0 - vAge) * (1.0 - vAge);
        float a = vColour.a * edge * fade * (0.7 + 0.5 * lumps);
        vec3 c = vColour.rgb * (0.86 + 0.2 * vLocal.y + 0.08 * lumps);
        fragColour = vec4(c * a, a);
    } else if (vLook == 1) {
        // White-hot in the middle, the spark's colour at its rim; it cools as it dies.
        float core = 1.0 - smoothstep(0.0, 1.0, abs(vLocal.x));
        core *= 1.0 - smoothstep(0.6, 1.0, abs(vLocal.y));
        float heat = 1.0 - vAge;
        vec3 c = mix(vColour.rgb, vec3(1.0, 0.97, 0.85), core * core * heat);
        float glow = core * vColour.a * (0.4 + 0.6 * heat);
        fragColour = vec4(c * glow * 1.6, 0.0);
    } else if (vLook == 2) {
        // Paper: a crisp square that fades only at the very end.
        vec2 edge = smoothstep(vec2(1.0), vec2(0.8), abs(vLocal));
        float a = edge.x * edge.y * vColour.a * (1.0 - smoothstep(0.8, 1.0, vAge));
        vec3 c = vColour.rgb * (0.8 + 0.3 * vSeed);
        fragColour = vec4(c * a, a);
    } else {
        // A bay lighting up: a bright rim and a fainter fill, pulsing out.
        vec2 d = abs(vLocal);
        float rim = smoothstep(0.78, 0.97, max(d.x, d.y)) * (1.0 - smoothstep(0.97, 1.0, max(d.x, d.y)));
        float fill = 0.35 * (1.0 - smoothstep(0.6, 1.0, max(d.x, d.y))) + 0.25;
        float pulse = (1.0 - vAge) * (1.0 - vAge) * (0.75 + 0.25 * cos(vAge * 18.0));
        float glow = (rim + fill) * pulse * vColour.a;
        fragColour = vec4(vColour.rgb * glow, 0.0);
    }
}
)";

// A mark piece: its four corners from the two ends and their half widths.
const char* const kSkidVertex = R"(#version 300 es
layout(location = 0) in vec4 aFromBorn;    // start of the piece, birth time
layout(location = 1) in vec4 aToStrength;  // end of the piece, darkness
layout(location = 2) in vec4 aSides;       // half widths at the start (x, z) and the end (x, z)
uniform mat4 uViewProjection;
uniform float uNow;
uniform float uMarkSeconds;
out vec2 vLocal;  // across -1..1, along 0..1
out float vStrength;

const vec2 kCorners[4] = vec2[4](vec2(-1.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));

void main() {
    vec2 c = kCorners[gl_VertexID % 4];
    float age = uNow - aFromBorn.w;
    // Fresh marks are darkest; they weather away over the second half of their time.
    float fade = 1.0 - smoothstep(0.5 * uMarkSeconds, uMarkSeconds, age);
    vStrength = age >= 0.0 ? aToStrength.w * fade : 0.0;
    vLocal = c;
    vec3 side = c.y < 0.5 ? vec3(aSides.x, 0.0, aSides.y) : vec3(aSides.z, 0.0, aSides.w);
    vec3 centre = c.y < 0.5 ? aFromBorn.xyz : aToStrength.xyz;
    vec3 world = centre + side * c.x;
    world.y += 0.012;
    gl_Position = vStrength > 0.0 ? uViewProjection * vec4(world, 1.0) : vec4(0.0, 0.0, 2.0, 1.0);
}
)";

// Multiplied into the ground: white leaves it, the rubber's grey darkens it.
const char* const kSkidFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColour;

void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, abs(vLocal.x));
    // The tread leaves faint lines along the mark.
    float tread = 0.82 + 0.18 * sin(vLocal.x * 11.0);
    float dark = clamp(vStrength * edge * tread * 0.72, 0.0, 0.9);
    fragColour = vec4(mix(vec3(1.0), vec3(0.16, 0.16, 0.17), dark), 1.0);
}
)";

}  // namespace quendrel::render::shaders
