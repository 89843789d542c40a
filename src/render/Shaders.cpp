/*
 * Holds the GLSL ES 3.0 sources of four programs as strings: lit scene, sun depth, sky and UI. The
 * scene and depth programs read the world matrix from the same attribute slots, 4 to 6, so one
 * instance layout serves both, and the scene's fragment stage compares against the drawn depth to
 * find sunlit points. Joining string literals splices the sky function into two sources, so both
 * need its three colour uniforms. The scene is lit in linear terms and encoded at the end, while
 * sky and UI write colours directly. Each string must open with its version line.
 */
#include "render/Shaders.hpp"

namespace quendrel::render::shaders {

// The sky's colour along a direction, shared by the sky and the scene's fog so
// that far ground fades into exactly the sky behind it.
#define QUENDREL_SKY_COLOUR                                                                   \
    "uniform vec3 uZenith;\n"                                                                 \
    "uniform vec3 uHorizon;\n"                                                                \
    "uniform vec3 uGround;\n"                                                                 \
    "vec3 skyColour(vec3 dir) {\n"                                                            \
    "    return dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.55))\n"                    \
    "                        : mix(uHorizon, uGround, pow(min(1.0, -dir.y * 6.0), 0.6));\n"   \
    "}\n"

// aTinted packs two facts: a value of 3 is odd, so the vertex takes the visual's colour, and 3 / 2
// gives material 1; 12 is even, so untinted, with material 6. Untinted vertices keep their own
// colour, take only alpha from the instance, and do not glow. Material 6 uses white as its own
// colour, because its aColour holds the outline's half size and width, which reach the fragment
// stage through vLine. A normal of no length becomes straight up instead of dividing by zero.
// Slots 4 to 11 follow the fields of InstanceData and must change with them.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTinted;
// Per instance: the world matrix by rows, its normal matrix by columns, colour, glow.
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColour;
layout(location = 11) in float iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec4 uTiles;
out vec3 vPosition;
out vec3 vNormal;
out vec4 vColour;
out float vEmission;
out vec2 vTile;
out vec3 vShadow;
out vec3 vLocal;
out vec3 vLine;
flat out int vMaterial;
void main() {
    vTile = aPosition.xz * uTiles.xy + uTiles.zw * 0.5;
    vec4 local = vec4(aPosition, 1.0);
    vec3 p = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    float len = length(n);
    vPosition = p;
    vLocal = aPosition;
    vNormal = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
    // Looked up a little off the surface, so a face never shadows itself.
    vShadow = (uShadowMatrix * vec4(p + vNormal * uShadowNormalOffset, 1.0)).xyz;
    // The vertex's code: whether it takes the visual's colour (odd) and its
    // material (the code halved).
    int code = int(floor(aTinted + 0.5));
    vMaterial = code / 2;
    bool tinted = (code % 2) == 1;
    // Painted lines carry their outline's size in the colour, not a colour.
    vLine = aColour.xyz;
    vec4 own = vMaterial == 6 ? vec4(1.0) : aColour;
    vColour = clamp(tinted ? iColour * own : own * vec4(1.0, 1.0, 1.0, iColour.a), 0.0, 1.0);
    vEmission = tinted ? iEmission : 0.0;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Colours are given as the screen shows them (sRGB). Light adds up in linear
// terms; a filmic curve brings bright sunlit paint back into range, and the
// result is encoded as sRGB again, since the window's buffer stores what it is given.
const char* const kSceneFragment = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2DShadow;
in vec3 vPosition;
in vec3 vNormal;
in vec4 vColour;
in float vEmission;
in vec2 vTile;
in vec3 vShadow;
in vec3 vLocal;
in vec3 vLine;
flat in int vMaterial;
uniform vec4 uTiles;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uLightCount;
uniform vec3 uLightPosition[8];
uniform vec3 uLightColour[8];
uniform float uLightRange[8];
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // 0 without a shadow map
uniform float uMultiply;     // 1 for marks that darken what lies under them
out vec4 fragColour;
)" QUENDREL_SKY_COLOUR R"(
vec3 toLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 toScreen(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
vec3 filmic(vec3 x) {
    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + 1.0), u.x), u.y);
}
// The lot's surface: a fine grain, a coarser mottle, darker resurfaced patches
// and paler worn stretches, all fixed to the ground. Each layer fades to its
// mean where a pixel covers more than its size, so far asphalt never shimmers.
vec3 asphalt(vec3 base, vec2 p) {
    float footprint = max(fwidth(p.x), fwidth(p.y));
    float fine = (noise(p * 9.0) - 0.5) * clamp(1.5 - footprint * 9.0, 0.0, 1.0);
    float mottle = (noise(p * 1.7 + 13.0) - 0.5) * clamp(1.5 - footprint * 1.7, 0.0, 1.0);
    float repaired = smoothstep(0.64, 0.68, noise(p * 0.11 + 7.0));
    float wear = smoothstep(0.55, 0.8, noise(vec2(p.x * 0.05, p.y * 0.35) + 3.0));
    float shade = 1.0 + 0.14 * fine + 0.07 * mottle - 0.12 * repaired + 0.06 * wear * (1.0 - repaired);
    return clamp(base * shade, 0.0, 1.0);
}
// How much of the sun reaches this point: four filtered looks at the shadow
// map, fading out towards the map's edge.
float sunReach() {
    if (uShadowTexel <= 0.0) return 1.0;
    vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
    float rim = max(edge.x, edge.y);
    if (rim >= 1.0 || vShadow.z >= 1.0) return 1.0;
    float t = uShadowTexel;
    float lit = texture(uShadowMap, vShadow + vec3(-t, -t * 0.4, 0.0))
              + texture(uShadowMap, vShadow + vec3(t * 0.4, -t, 0.0))
              + texture(uShadowMap, vShadow + vec3(t, t * 0.4, 0.0))
              + texture(uShadowMap, vShadow + vec3(-t * 0.4, t, 0.0));
    return mix(lit * 0.25, 1.0, smoothstep(0.85, 1.0, rim));
}
// A layer of noise that fades to its mean where a pixel covers more than
// its size, so a fine pattern far away never shimmers.
float grain(vec2 p, float scale, float footprint) {
    return (noise(p * scale) - 0.5) * clamp(1.5 - footprint * scale, 0.0, 1.0);
}
// How much of a pixel a painted outline covers: the outline of a rectangle of
// half size box.xy, box.z wide, filtered over the pixel's footprint on the
// ground. Far away the line thins to a faint, even band, never to dashes.
float outlineCover(vec2 p, vec3 box) {
    vec2 d = abs(p) - (box.xy - box.z * 0.5);
    float s = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
    float f = max(fwidth(s), 1e-4);
    float c = abs(s), w = box.z * 0.5;
    return clamp((min(c + f * 0.5, w) - max(c - f * 0.5, -w)) / f, 0.0, 1.0);
}
// A soft-edged band where x lies within `halfWidth` of a grid line spaced `step`,
// faded to its mean coverage once the grid is finer than a few pixels.
float gridLine(float x, float step, float halfWidth, float footprint) {
    float d = abs(fract(x / step + 0.5) - 0.5) * step;
    float f = max(footprint, 1e-4);
    float line = 1.0 - smoothstep(halfWidth - f * 0.5, halfWidth + f * 0.5, d);
    return mix(line, 2.0 * halfWidth / step, clamp(footprint * 3.0 / step - 0.5, 0.0, 1.0));
}
// Coordinates across a face, in metres: the ground plane for flat faces,
// along the wall and up it for upright ones.
vec2 faceCoordinates(vec3 p, vec3 n) {
    if (abs(n.y) > 0.7) return p.xz;
    vec2 along = normalize(vec2(-n.z, n.x) + vec2(1e-5, 0.0));
    return vec2(dot(p.xz, along), p.y);
}
void main() {
    vec3 base = vColour.rgb;
    float alpha = vColour.a;
    if (uTiles.z > 0.0) base = asphalt(base, vPosition.xz);
    vec3 toEye = normalize(uCameraPosition - vPosition);
    float fog = smoothstep(uFogStart, uFogEnd, distance(vPosition, uCameraPosition));
    vec3 sky = skyColour(-toEye);
    if (uMultiply > 0.5) {
        fragColour = vec4(mix(base, vec3(1.0), fog), 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    float footprint = length(fwidth(vPosition));
    // What each material adds to plain lit colour: the sun's highlight
    // (strength, sharpness) and a mirror of the sky (how much, head on).
    float shine = 0.05, sharpness = 24.0, mirror = 0.0;
    if (uTiles.z > 0.0) {
        shine = 0.04;
        sharpness = 12.0;
    } else if (vMaterial == 1) {  // car paint under a clear coat
        shine = 0.9;
        sharpness = 90.0;
        mirror = 0.025;
    } else if (vMaterial == 2) {  // glass: dark, with the sky on it
        base *= 0.55;
        shine = 1.6;
        sharpness = 200.0;
        mirror = 0.16;
    } else if (vMaterial == 3) {  // tyre rubber
        shine = 0.03;
        sharpness = 8.0;
    } else if (vMaterial == 4) {  // bright metal: rims, posts
        shine = 0.7;
        sharpness = 40.0;
        mirror = 0.25;
    } else if (vMaterial == 5) {  // concrete: kerbs, walls, planters
        vec2 q = faceCoordinates(vPosition, n);
        base *= 1.0 + 0.12 * grain(q, 7.0, footprint) + 0.08 * grain(q, 1.3, footprint);
    } else if (vMaterial == 6) {  // painted lines, a little worn
        float cover = outlineCover(vLocal.xz, vLine);
        // Worn patches show up close; from further off, where a patch would
        // cover few pixels, the line keeps its whole paint so it never flickers.
        float worn = smoothstep(0.55, 0.9, noise(vPosition.xz * 3.1)) * clamp(1.5 - footprint * 8.0, 0.0, 1.0);
        alpha *= cover * (1.0 - 0.5 * worn) * 0.94;
        shine = 0.08;
    } else if (vMaterial == 7) {  // mown grass
        vec2 q = vPosition.xz;
        float stripe = smoothstep(-0.2, 0.2, sin(q.x * 0.8)) * clamp(1.5 - footprint * 0.3, 0.0, 1.0);
        base *= 0.82 + 0.3 * noise(q * 0.35) + 0.16 * grain(q, 5.0, footprint) + 0.07 * stripe;
    } else if (vMaterial == 8) {  // leaves: clumps of light and shade
        vec2 q = faceCoordinates(vPosition, n) + vPosition.y;
        base *= 0.78 + 0.45 * noise(q * 2.3) + 0.2 * grain(q, 9.0, footprint);
        shine = 0.02;
    } else if (vMaterial == 9) {  // a facade with rows of windows
        vec2 q = faceCoordinates(vPosition, n);
        float f = footprint;
        float column = 1.0 - gridLine(q.x, 3.2, 0.55, f);
        float row = 1.0 - gridLine(q.y - 1.7, 3.0, 0.5, f);
        float window = abs(n.y) > 0.7 ? 0.0 : column * row * step(1.2, q.y);
        base = mix(base * (1.0 + 0.06 * grain(q, 4.0, f)), vec3(0.16, 0.2, 0.26), window);
        shine = mix(0.05, 1.2, window);
        sharpness = mix(24.0, 160.0, window);
        mirror = 0.2 * window;
    } else if (vMaterial == 10) {  // paving slabs
        vec2 q = vPosition.xz;
        float joint = max(gridLine(q.x, 1.2, 0.025, fwidth(q.x)), gridLine(q.y, 1.2, 0.025, fwidth(q.y)));
        base *= (1.0 - 0.28 * joint) * (1.0 + 0.08 * grain(q, 1.9, footprint));
    }
    vec3 albedo = toLinear(clamp(base, 0.0, 1.0));
    vec3 toLight = -uSunDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    float sun = diffuse > 0.0 ? sunReach() : 0.0;
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), sharpness) * shine * sun;
    // Sky light from above, the ground's bounce from below.
    vec3 light = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y) + uSunColour * diffuse * sun;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPosition[i] - vPosition;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
        light += toLinear(uLightColour[i]) * fall * fall * (0.35 + 0.65 * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
    vec3 lit = albedo * light + uSunColour * specular;
    if (mirror > 0.0) {
        // The sky mirrored in the surface, stronger at a glancing view.
        float facing = clamp(dot(n, toEye), 0.0, 1.0);
        float fresnel = mirror + (1.0 - mirror) * pow(1.0 - facing, 5.0);
        vec3 r = reflect(-toEye, n);
        vec3 mirrored = toLinear(skyColour(normalize(vec3(r.x, max(r.y, -0.3), r.z)))) * 1.05;
        // Capped, so a rear window facing the sky still reads as dark glass.
        lit = mix(lit, mirrored, min(fresnel, vMaterial == 2 ? 0.45 : 0.3));
        if (vMaterial == 2) alpha = mix(alpha, 1.0, fresnel);
    }
    vec3 colour = toScreen(filmic(lit));
    colour = mix(colour, base, vEmission);
    fragColour = vec4(mix(colour, sky, fog), alpha);
}
)";

// Depth as the sun sees it: the casters' hulls drawn into the shadow map.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uLightViewProjection;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 p = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    gl_Position = uLightViewProjection * vec4(p, 1.0);
}
)";

// Empty because only depth is wanted, and the pipeline writes that by itself from the vertex
// stage's position. The stage still has to exist, since an OpenGL ES 3.0 program does not link
// without a fragment shader.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Reads no attributes: the corners come from gl_VertexID, so the draw call has to send three
// vertices starting at 0. Index 0 gives (-1, -1), index 1 gives (3, -1) and index 2 gives (-1, 3),
// a triangle whose clipped part is exactly the screen, with no diagonal seam. With z equal to w
// the depth comes out as 1, the far plane, so the sky stays behind nearer geometry, and a depth
// test against a buffer cleared to 1 passes only if it accepts equal values.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel's far-plane point back into a direction. The point is normalised without
// subtracting a camera position, so the matrix must come from a view with its translation removed;
// otherwise the sky would shift as the camera moves. The sun is a tight disc plus a wide halo:
// looking straight at it adds 0.9 + 0.12 = 1.02 times its colour, while at a cosine of 0.99 the
// disc adds about 0.016 and the halo about 0.11. Below the horizon step() removes both. No filmic
// curve is applied, which matches the scene's fog, mixed in after its own curve.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
out vec4 fragColour;
)" QUENDREL_SKY_COLOUR R"(
void main() {
    vec4 w = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w);
    vec3 colour = skyColour(dir);
    float s = max(dot(dir, -uSunDirection), 0.0);
    colour += uSunColour * (pow(s, 400.0) * 0.9 + pow(s, 12.0) * 0.12) * step(0.0, dir.y);
    fragColour = vec4(colour, 1.0);
}
)";

// Positions are in pixels with the origin at the bottom left and y upwards, since y is not
// flipped: on a 1920 by 1080 screen (960, 810) becomes (0, 0.5). uScreen must therefore be in the
// same units as the positions. aLocal carries font texture coordinates for a glyph and -1 to 1
// across the element for a shape. vParams is flat, so a triangle takes it from a single vertex and
// the shape code arrives exact; the corners of an element should all carry the same values.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColour;
flat out vec4 vParams;
void main() {
    vLocal = aLocal;
    vColour = aColour;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams holds shape code, fill mode, fill amount and aspect; a negative code means a glyph,
// whose coverage is the font's red channel. For shapes, d is a signed distance, negative inside,
// and dividing by fwidth(d) makes the edge one pixel wide: alpha is 0.5 on the outline and 0 half
// a pixel outside. Multiplying x by the aspect keeps circles round, and m is the shorter half
// side. A fill of 0.25 keeps the left quarter in mode 1 and the top right quarter in mode 3. Shape
// 0 skips the distance and shows the whole rectangle. The codes must match those the UI vertices
// carry.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 vLocal;
in vec4 vColour;
flat in vec4 vParams;
uniform sampler2D uFont;
uniform vec2 uScreen;
out vec4 fragColour;

float sdBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    int shape = int(floor(vParams.x + 0.5));
    if (shape < 0) {
        fragColour = vec4(vColour.rgb, vColour.a * texture(uFont, vLocal).r);
        return;
    }
    // Fill: horizontal from the left, vertical from the bottom, radial clockwise from the top.
    int fill = int(floor(vParams.y + 0.5));
    float amount = vParams.z;
    vec2 uv = vLocal * 0.5 + 0.5;
    float keep = 1.0;
    if (fill == 1 && uv.x > amount) keep = 0.0;
    if (fill == 2 && uv.y > amount) keep = 0.0;
    if (fill == 3) {
        float a = atan(vLocal.x, vLocal.y);
        if (a < 0.0) a += 6.28318531;
        if (a / 6.28318531 > amount) keep = 0.0;
    }
    if (fill != 0 && amount <= 0.0) keep = 0.0;

    float asp = vParams.w;
    vec2 p = vec2(vLocal.x * asp, vLocal.y);
    float m = min(asp, 1.0);
    // Screen pixels per local unit, for sizes that should stay the same on screen.
    float unitPixels = 1.0 / max(fwidth(vLocal.y), 1e-5);
    float cornerPx = min(0.35 * m, 0.03 * uScreen.y / unitPixels);
    float borderPx = 0.008 * uScreen.y / unitPixels;
    float d = -1.0;
    float shade = 1.0;
    if (shape == 1) {  // panel
        d = sdRoundBox(p, vec2(asp, 1.0), cornerPx);
        shade = mix(0.72, 1.0, smoothstep(0.0, borderPx, -d)) * (0.94 + 0.06 * vLocal.y);
    } else if (shape == 2) {  // round button
        d = length(p) - m;
        shade = mix(0.72, 1.0, smoothstep(0.0, 0.1 * m, -d)) * (0.92 + 0.08 * vLocal.y);
    } else if (shape == 3) {  // ring
        d = abs(length(p) - 0.85 * m) - 0.13 * m;
    } else if (shape == 4) {  // star
        d = sdStar5(p + vec2(0.0, 0.08 * m), 0.95 * m, 0.45);
    } else if (shape == 5) {  // three stars
        float cw = 2.0 * asp / 3.0;
        vec2 q = vec2(mod(p.x + asp, cw) - cw * 0.5, p.y);
        float mm = min(cw * 0.5, 1.0);
        d = sdStar5(q + vec2(0.0, 0.08 * mm), 0.95 * mm, 0.45);
    } else if (shape == 6) {  // pedal with grip ridges
        d = sdRoundBox(p, vec2(asp, 1.0), 0.22 * m);
        shade = mix(0.7, 1.0, smoothstep(0.0, borderPx, -d));
        if (abs(p.x) < asp - 0.3 * m && abs(p.y) < 0.75 && fract((p.y + 1.0) * 3.0) < 0.28) shade *= 0.72;
    } else if (shape >= 7 && shape <= 10) {  // arrows
        vec2 q = p;
        if (shape == 7) q = vec2(-p.x, p.y);
        if (shape == 9) q = vec2(p.y, p.x);
        if (shape == 10) q = vec2(-p.y, p.x);
        d = sdTriangle(q, vec2(0.7, 0.0) * m, vec2(-0.5, 0.72) * m, vec2(-0.5, -0.72) * m) - 0.06 * m;
    } else if (shape == 11) {  // steering wheel
        float rim = abs(length(p) - 0.8 * m) - 0.13 * m;
        float hub = length(p) - 0.24 * m;
        float spokes = min(sdSegment(p, vec2(-0.8 * m, 0.0), vec2(0.8 * m, 0.0)), sdSegment(p, vec2(0.0), vec2(0.0, -0.8 * m))) - 0.08 * m;
        d = min(min(rim, hub), spokes);
        if (rim < 0.0 && p.y > 0.0 && abs(p.x) < 0.09 * m) shade = 0.6;  // top mark shows the turn
    } else if (shape == 12) {  // pause
        d = min(sdBox(p - vec2(0.3 * m, 0.0), vec2(0.14, 0.62) * m), sdBox(p + vec2(0.3 * m, 0.0), vec2(0.14, 0.62) * m));
    } else if (shape == 13) {  // play
        d = sdTriangle(p, vec2(0.7, 0.0) * m, vec2(-0.5, 0.75) * m, vec2(-0.5, -0.75) * m);
    } else if (shape == 14) {  // camera
        vec2 c = vec2(0.0, -0.08 * m);
        float body = min(sdRoundBox(p - c, vec2(0.85, 0.55) * m, 0.12 * m), sdBox(p - vec2(-0.3, 0.55) * m, vec2(0.25, 0.12) * m));
        float lens = length(p - c);
        d = min(max(body, -(lens - 0.34 * m)), lens - 0.2 * m);
    } else if (shape == 15) {  // reverse: a curved arrow turning back
        float ring = abs(length(p) - 0.58 * m) - 0.12 * m;
        if (p.x > 0.0 && p.y < 0.0) ring = min(length(p - vec2(0.58 * m, 0.0)), length(p - vec2(0.0, -0.58 * m))) - 0.12 * m;
        float head = sdTriangle(p, vec2(0.26 * m, 0.05 * m), vec2(0.9 * m, 0.05 * m), vec2(0.58 * m, -0.4 * m));
        d = min(ring, head);
    } else if (shape == 16) {  // check
        d = min(sdSegment(p, vec2(-0.6, 0.0) * m, vec2(-0.15, -0.5) * m), sdSegment(p, vec2(-0.15, -0.5) * m, vec2(0.65, 0.55) * m)) - 0.13 * m;
    } else if (shape == 17) {  // cross
        d = min(sdSegment(p, vec2(-0.6, -0.6) * m, vec2(0.6, 0.6) * m), sdSegment(p, vec2(-0.6, 0.6) * m, vec2(0.6, -0.6) * m)) - 0.13 * m;
    } else if (shape == 18) {  // lock
        float body = sdRoundBox(p - vec2(0.0, -0.3 * m), vec2(0.6, 0.45) * m, 0.1 * m);
        vec2 s = p - vec2(0.0, 0.2 * m);
        float shackle = s.y > 0.0 ? abs(length(s) - 0.38 * m) - 0.1 * m : abs(abs(s.x) - 0.38 * m) - 0.1 * m;
        d = min(body, shackle);
        if (length(p - vec2(0.0, -0.3 * m)) < 0.12 * m) shade = 0.45;
    } else if (shape == 19) {  // coin
        d = length(p) - m;
        if (abs(length(p) - 0.7 * m) < 0.06 * m) shade = 0.72;
    } else if (shape == 20) {  // sound
        float box = sdBox(p - vec2(-0.55, 0.0) * m, vec2(0.17, 0.24) * m);
        float horn = sdTriangle(p, vec2(-0.55, 0.0) * m, vec2(0.0, 0.62) * m, vec2(0.0, -0.62) * m);
        float a = atan(abs(p.y), p.x - 0.05 * m);
        float waves = min(abs(length(p - vec2(0.05 * m, 0.0)) - 0.35 * m), abs(length(p - vec2(0.05 * m, 0.0)) - 0.62 * m)) - 0.06 * m;
        if (a > 0.8) waves = 1.0;
        d = min(min(box, horn), waves);
    } else if (shape == 21) {  // bar
        d = sdRoundBox(p, vec2(asp, 1.0), m);
        shade = 0.9 + 0.1 * vLocal.y;
    }
    float alpha = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0) * keep;
    if (shape == 0) alpha = keep;
    fragColour = vec4(vColour.rgb * shade, vColour.a * alpha);
}
)";

}  // namespace quendrel::render::shaders
