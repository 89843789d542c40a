#include "render/Renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/view/EffectField.hpp"
#include "render/MeshBuffers.hpp"
#include "render/Shaders.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace quendrel::render {
namespace {

// Returns 0 on failure, with the shader deleted and error holding the compiler's log. The message
// starts in mid-sentence because link puts the program's name in front, as in "The scene vertex
// shader did not compile: ...".
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader did not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned link(const char* vertex, const char* fragment, const char* name, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) {
        error = std::string("The ") + name + " " + error;
        return 0;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("The ") + name + " " + error;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("The ") + name + " program did not link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void setVec3(GLint location, glm::vec3 v) { glUniform3fv(location, 1, &v.x); }

// The next mip level of a square one-channel image: each pixel the rounded
// mean of the four it covers.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& pixels, int size) {
    // size must be even, or the last row and column would be dropped.
    const int half = size / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * half);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const std::size_t i = static_cast<std::size_t>(2 * y) * size + 2 * x;
            const int sum = pixels[i] + pixels[i + 1] + pixels[i + size] + pixels[i + size + 1];
            // Adding 2 before dividing by 4 rounds to the nearest, halves upwards: 10, 11, 11 and
            // 10 sum to 42, and 44 / 4 gives 11 where plain division would give 10.
            out[static_cast<std::size_t>(y) * half + x] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    return out;
}

}  // namespace

// The sun's map: texels across and the half width of ground it covers.
constexpr int kShadowTexels = 2048;
constexpr float kShadowHalfSize = 30.f;

// Uniform locations are looked up once, when the programs are linked.
struct SceneProgram {
    GLuint id = 0;
    GLint viewProjection = -1, sunDirection = -1, sunColour = -1, skyLight = -1, groundLight = -1,
          cameraPosition = -1, zenith = -1, horizon = -1, ground = -1, lightCount = -1, lightPosition = -1,
          lightColour = -1, lightRange = -1, tiles = -1, shadowMatrix = -1, shadowNormalOffset = -1,
          shadowTexel = -1, multiply = -1;
    void locate() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = at("uViewProjection");
        sunDirection = at("uSunDirection");
        sunColour = at("uSunColour");
        skyLight = at("uSkyLight");
        groundLight = at("uGroundLight");
        cameraPosition = at("uCameraPosition");
        zenith = at("uZenith");
        horizon = at("uHorizon");
        ground = at("uGround");
        lightCount = at("uLightCount");
        lightPosition = at("uLightPosition[0]");
        lightColour = at("uLightColour[0]");
        lightRange = at("uLightRange[0]");
        tiles = at("uTiles");
        shadowMatrix = at("uShadowMatrix");
        shadowNormalOffset = at("uShadowNormalOffset");
        shadowTexel = at("uShadowTexel");
        multiply = at("uMultiply");
        // What never changes is set once.
        glUseProgram(id);
        glUniform1f(at("uFogStart"), 60.f);
        glUniform1f(at("uFogEnd"), 260.f);
        glUniform1i(at("uShadowMap"), 1);
    }
};

struct ShadowProgram {
    GLuint id = 0;
    GLint lightViewProjection = -1;
    void locate() { lightViewProjection = glGetUniformLocation(id, "uLightViewProjection"); }
};

struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection = -1, zenith = -1, horizon = -1, ground = -1, sunDirection = -1, sunColour = -1;
    void locate() {
        inverseViewProjection = glGetUniformLocation(id, "uInverseViewProjection");
        zenith = glGetUniformLocation(id, "uZenith");
        horizon = glGetUniformLocation(id, "uHorizon");
        ground = glGetUniformLocation(id, "uGround");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        sunColour = glGetUniformLocation(id, "uSunColour");
    }
};

struct UiProgram {
    GLuint id = 0;
    GLint screen = -1;
    void locate() {
        screen = glGetUniformLocation(id, "uScreen");
        glUseProgram(id);
        // The sampler reads texture unit 0, the unit draw binds the font atlas to.
        glUniform1i(glGetUniformLocation(id, "uFont"), 0);
    }
};

// The sun's depth map: made the first frame that wants it, so a device that
// draws without shadows never holds one.
struct ShadowMap {
    GLuint framebuffer = 0, depth = 0;
    int size = 0;
    bool ready() const { return framebuffer != 0; }
    bool make(int texels) {
        size = texels;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) release();
        return complete;
    }
    void release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteTextures(1, &depth);
        framebuffer = depth = 0;
    }
};

// What the sun's map holds: the box it was drawn for and its casters'
// instances, hull by hull. A frame whose casters and box are the same, bit for
// bit, keeps the map as it is.
class DrawnCasters {
public:
    bool same(const SceneDrawList& list, const glm::mat4& box) const {
        if (!valid_ || box != box_ || list.shadows.size() != batches_.size()) return false;
        std::size_t at = 0;
        for (std::size_t i = 0; i < batches_.size(); ++i) {
            const DrawBatch& b = list.shadows[i];
            if (b.mesh != batches_[i].mesh || b.instanceCount != batches_[i].instanceCount) return false;
            if (std::memcmp(&list.instances[b.firstInstance], &instances_[at], b.instanceCount * sizeof(InstanceData)))
                return false;
            at += b.instanceCount;
        }
        return true;
    }
    void keep(const SceneDrawList& list, const glm::mat4& box) {
        box_ = box;
        batches_.assign(list.shadows.begin(), list.shadows.end());
        instances_.clear();
        for (const DrawBatch& b : list.shadows)
            instances_.insert(instances_.end(), list.instances.begin() + b.firstInstance,
                              list.instances.begin() + b.firstInstance + b.instanceCount);
        valid_ = true;
    }
    void forget() { valid_ = false; }

private:
    bool valid_ = false;
    glm::mat4 box_{1.f};
    std::vector<DrawBatch> batches_;
    std::vector<InstanceData> instances_;
};

struct Renderer::Gl {
    SceneProgram scene;
    ShadowProgram shadow;
    SkyProgram sky;
    UiProgram uiProgram;
    // The UI's quads rotate through a few buffers, as the instances do (see MeshBuffers).
    struct UiStream {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;  // bytes
    };
    static constexpr int kUiStreams = 3;
    UiStream ui[kUiStreams];
    int uiCurrent = 0;
    GLuint skyVao = 0;
    GLuint fontTexture = 0;
    GLint screenFramebuffer = 0;  // the window's, to come back to after the shadow map
    ShadowMap shadowMap;
    DrawnCasters inShadowMap;
    bool shadowMapFailed = false;
    std::unique_ptr<MeshBuffers> meshes;

    ~Gl() {
        meshes.reset();
        shadowMap.release();
        glDeleteProgram(scene.id);
        glDeleteProgram(shadow.id);
        glDeleteProgram(sky.id);
        glDeleteProgram(uiProgram.id);
        for (const UiStream& stream : ui) {
            const GLuint buffers[] = {stream.vbo, stream.ibo};
            glDeleteBuffers(2, buffers);
            glDeleteVertexArrays(1, &stream.vao);
        }
        glDeleteVertexArrays(1, &skyVao);
        glDeleteTextures(1, &fontTexture);
    }
};

namespace {

// Sends a stream that changes every frame into a buffer that keeps its storage
// while the stream fits.
void stream(GLenum target, std::size_t bytes, const void* data, std::size_t& capacity) {
    // Doubling leaves room to grow: with capacity 1000, a stream of 1200 bytes allocates 2400, and
    // later ones up to 2400 reuse it. The buffer must already be bound to target, and capacity
    // must be the one kept for that buffer.
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Defined down here because Gl must be a complete type where gl_ is destroyed.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// A font that does not load is no failure here: the atlas is handed on as it is, and the other
// init asks it whether it is loaded.
bool Renderer::init(std::string& error, const std::filesystem::path& font) {
    FontAtlas atlas;
    atlas.load(font);
    return init(error, std::move(atlas));
}

bool Renderer::init(std::string& error, FontAtlas font) {
    auto gl = std::make_unique<Gl>();
    gl->scene.id = link(shaders::kSceneVertex, shaders::kSceneFragment, "scene", error);
    if (!gl->scene.id) return false;
    gl->shadow.id = link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow", error);
    if (!gl->shadow.id) return false;
    gl->sky.id = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky", error);
    if (!gl->sky.id) return false;
    gl->uiProgram.id = link(shaders::kUiVertex, shaders::kUiFragment, "UI", error);
    if (!gl->uiProgram.id) return false;
    if (!effects_.init(link, error)) return false;
    gl->scene.locate();
    gl->shadow.locate();
    gl->sky.locate();
    gl->uiProgram.locate();
    gl->meshes = std::make_unique<MeshBuffers>();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &gl->screenFramebuffer);

    for (Gl::UiStream& stream : gl->ui) {
        glGenVertexArrays(1, &stream.vao);
        glGenBuffers(1, &stream.vbo);
        glGenBuffers(1, &stream.ibo);
        glBindVertexArray(stream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
        const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                              reinterpret_cast<void*>(offsetof(UiVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride,
                              reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    }

    glGenVertexArrays(1, &gl->skyVao);
    glBindVertexArray(0);

    // The font atlas; without a font the texts are left out (logged by the atlas).
    font_ = std::move(font);
    glGenTextures(1, &gl->fontTexture);
    glBindTexture(GL_TEXTURE_2D, gl->fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    if (font_.loaded()) {
        // The mip levels are halved on the CPU: the driver's own mipmap pass
        // costs a shader compile that made up most of the start-up.
        int size = FontAtlas::kAtlasSize;
        std::vector<std::uint8_t> level = font_.pixels();
        for (int mip = 0;; ++mip) {
            glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
            if (size == 1) break;
            level = halve(level, size);
            size /= 2;
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "The GL context reported error " + std::to_string(status) + " while the renderer was set up.";
        return false;
    }
    gl_ = std::move(gl);
    warmUp();
    return true;
}

// The driver builds a program's machine code for each set of states and
// vertex layouts it is drawn with, at that draw. One frame of every pass here,
// through the frame's own code, with one instance each of a mesh folded onto
// a point (so nothing is rasterised), compiles all of them while the game is
// built on its other thread, and keeps that work off the first frame.
void Renderer::warmUp() {
    MeshLibrary& library = scene_.meshes();
    const int box = library.id(MeshKind::Box, Vec3{1.f});
    const int hull = library.shadowId(ShadowHull::Box);
    sceneList_.clear();
    sceneList_.hasCamera = true;
    sceneList_.instances.assign(1, InstanceData{});  // a zero transform
    sceneList_.shadows.push_back({hull, 0, 1});
    sceneList_.opaque.push_back({box, 0, 1});
    sceneList_.marks.push_back({box, 0, 1});
    sceneList_.transparent.push_back({box, 0, 1});
    uiList_.clear();
    uiList_.vertices.assign(3, UiVertex{});
    uiList_.indices.assign({0, 1, 2});
    drawLists(1, 1, nullptr);
    // The effects' two programs, in their own states, on one pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    effects_.warmUp();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    sceneList_.clear();
    uiList_.clear();
    stats_ = {};
}

// Draws the batches in list order with the program the caller has put in use. lit must be false
// unless that is the scene program, because the tiles uniform is written to whichever program is
// current. Expects clockwise front faces on entry and leaves them so.
void Renderer::drawBatches(const std::vector<DrawBatch>& batches, bool lit) {
    bool mirrored = false;
    for (const DrawBatch& batch : batches) {
        // The projection is left-handed: front faces turn clockwise on screen,
        // and a mirroring transform turns them back.
        if (batch.mirrored != mirrored) {
            mirrored = batch.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        // Tiled meshes tell the scene shader their grid; the others switch it off.
        const glm::vec4& tiles = scene_.meshes().at(batch.mesh).tiles;
        // tilesSet_ mirrors the uniform's value in the scene program, so runs of batches with
        // equal tiles send it once.
        if (lit && tiles != tilesSet_) {
            glUniform4fv(gl_->scene.tiles, 1, glm::value_ptr(tiles));
            tilesSet_ = tiles;
        }
        gl_->meshes->draw(batch);
        ++stats_.drawCalls;
    }
    if (mirrored) glFrontFace(GL_CW);
}

namespace {

// Colours are given as the screen shows them; light adds up in linear terms.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
glm::vec3 linear(glm::vec3 c) { return {linear(c.x), linear(c.y), linear(c.z)}; }

// How strong the sun, the sky and the ground's bounce are against the
// colours the scene gives them, before the filmic curve.
constexpr float kSunStrength = 1.45f;
constexpr float kSkyStrength = 1.9f;
constexpr float kBounceStrength = 1.2f;

}  // namespace

void Renderer::draw(Runtime& runtime, int width, int height) {
    stats_ = {};
    if (!gl_ || width <= 0 || height <= 0) return;
    const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    scene_.collect(runtime, screen, sceneList_);
    ui_.collect(runtime, screen, &font_, uiList_);
    drawLists(width, height, runtime.findComponent<EffectField>());
}

void Renderer::drawLists(int width, int height, const EffectField* field) {
    const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // The sun's map first, so the screen is drawn in one go: each switch of
    // the target hands the driver's work so far to its rasterising threads,
    // and a screen left half drawn is loaded back in again.
    const bool scene = sceneList_.hasCamera && !sceneList_.instances.empty();
    bool shadowed = false;
    if (scene) {
        gl_->meshes->sync(scene_.meshes());
        gl_->meshes->setInstances(sceneList_.instances);
        shadowed = drawShadowMap();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gl_->screenFramebuffer));
    }
    clearScreen(width, height);
    if (sceneList_.hasCamera) drawSky();
    if (scene) {
        setSceneLight(shadowed);
        drawOpaque();
        drawGroundMarks();
        if (effects_.drawMarks(field, sceneList_.projection * sceneList_.view) > 0) {
            ++stats_.drawCalls;
            glUseProgram(gl_->scene.id);  // the see-through meshes draw with the scene's
        }
        drawSeeThrough();
        stats_.drawCalls += effects_.drawParticles(field, sceneList_.view, sceneList_.projection);
    }
    drawUi(screen);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    recordStats();
}

void Renderer::clearScreen(int width, int height) {
    const SceneDrawList& s = sceneList_;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(s.sky.background.x, s.sky.background.y, s.sky.background.z, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
}

void Renderer::drawSky() {
    const SceneDrawList& s = sceneList_;
    // The view without its position, so the horizon stays put.
    glm::mat4 rotationOnly = s.view;
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    const glm::mat4 inverseSky = glm::inverse(s.projection * rotationOnly);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const SkyProgram& sky = gl_->sky;
    glUseProgram(sky.id);
    glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverseSky));
    setVec3(sky.zenith, s.sky.zenith);
    setVec3(sky.horizon, s.sky.horizon);
    setVec3(sky.ground, s.sky.ground);
    setVec3(sky.sunDirection, s.sunDirection);
    setVec3(sky.sunColour, s.sunColour);
    glBindVertexArray(gl_->skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

bool Renderer::drawShadowMap() {
    const SceneDrawList& s = sceneList_;
    if (!shadows_ || s.shadows.empty() || gl_->shadowMapFailed) return false;
    ShadowMap& map = gl_->shadowMap;
    if (!map.ready() && !map.make(kShadowTexels)) {
        gl_->shadowMapFailed = true;  // the context cannot render depth to a texture: the frame goes unshadowed
        return false;
    }
    const glm::mat4 pose = glm::inverse(s.view);
    sunShadow_ = fitSunShadow(s.cameraPosition, Vec3(pose[2]), s.sunDirection, kShadowHalfSize, map.size);
    if (gl_->inShadowMap.same(s, sunShadow_.viewProjection)) {
        stats_.keptShadowDraws = static_cast<int>(s.shadows.size());
        return true;
    }
    gl_->inShadowMap.keep(s, sunShadow_.viewProjection);

    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glViewport(0, 0, map.size, map.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The hulls' far sides from the sun: a lit face in front of its own hull
    // never falls in its own shadow, and the faces behind are dark anyway.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(gl_->shadow.id);
    glUniformMatrix4fv(gl_->shadow.lightViewProjection, 1, GL_FALSE, glm::value_ptr(sunShadow_.viewProjection));
    drawBatches(s.shadows, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    return true;
}

void Renderer::setSceneLight(bool shadowed) {
    const SceneDrawList& s = sceneList_;
    const SceneProgram& p = gl_->scene;
    glUseProgram(p.id);
    tilesSet_ = glm::vec4(0.f);
    glUniform4fv(p.tiles, 1, glm::value_ptr(tilesSet_));
    const glm::mat4 viewProjection = s.projection * s.view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    setVec3(p.sunDirection, s.sunDirection);
    setVec3(p.sunColour, linear(s.sunColour) * kSunStrength);
    setVec3(p.skyLight, linear(s.sky.ambient) * kSkyStrength);
    setVec3(p.groundLight, linear(s.sky.ground) * kBounceStrength);
    setVec3(p.cameraPosition, s.cameraPosition);
    setVec3(p.zenith, s.sky.zenith);
    setVec3(p.horizon, s.sky.horizon);
    setVec3(p.ground, s.sky.ground);
    glUniform1f(p.multiply, 0.f);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(sunShadow_.lookup));
    glUniform1f(p.shadowTexel, shadowed ? 1.f / static_cast<float>(gl_->shadowMap.size) : 0.f);
    glUniform1f(p.shadowNormalOffset, shadowed ? 1.5f * sunShadow_.texelWorld : 0.f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? gl_->shadowMap.depth : 0);
    glActiveTexture(GL_TEXTURE0);

    const int lamps = static_cast<int>(s.pointLights.size());
    glUniform1i(p.lightCount, lamps);
    if (lamps > 0) {
        float positions[SceneDrawList::kMaxPointLights * 3], colours[SceneDrawList::kMaxPointLights * 3],
            ranges[SceneDrawList::kMaxPointLights];
        for (int i = 0; i < lamps; ++i) {
            for (int k = 0; k < 3; ++k) {
                positions[i * 3 + k] = s.pointLights[i].position[k];
                colours[i * 3 + k] = s.pointLights[i].colour[k];
            }
            ranges[i] = s.pointLights[i].range;
        }
        glUniform3fv(p.lightPosition, lamps, positions);
        glUniform3fv(p.lightColour, lamps, colours);
        glUniform1fv(p.lightRange, lamps, ranges);
    }
}

void Renderer::drawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Back faces of the closed meshes are culled before the driver sets them up.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    drawBatches(sceneList_.opaque);
}

void Renderer::drawGroundMarks() {
    if (sceneList_.marks.empty()) return;
    // Each mark multiplies the ground under it, so overlapping ones deepen.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    glUniform1f(gl_->scene.multiply, 1.f);
    drawBatches(sceneList_.marks);
    glUniform1f(gl_->scene.multiply, 0.f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void Renderer::drawSeeThrough() {
    // See-through meshes show their far sides through the near ones.
    glDisable(GL_CULL_FACE);
    if (!sceneList_.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(sceneList_.transparent);
    }
    glDepthMask(GL_TRUE);
}

void Renderer::drawUi(glm::vec2 screen) {
    if (uiList_.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->uiProgram.id);
    glUniform2f(gl_->uiProgram.screen, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->fontTexture);
    gl_->uiCurrent = (gl_->uiCurrent + 1) % Gl::kUiStreams;
    Gl::UiStream& ui = gl_->ui[gl_->uiCurrent];
    glBindVertexArray(ui.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui.vbo);
    stream(GL_ARRAY_BUFFER, uiList_.vertices.size() * sizeof(UiVertex), uiList_.vertices.data(), ui.vertexCapacity);
    stream(GL_ELEMENT_ARRAY_BUFFER, uiList_.indices.size() * sizeof(std::uint32_t), uiList_.indices.data(),
           ui.indexCapacity);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiList_.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

void Renderer::recordStats() {
    const SceneDrawList& s = sceneList_;
    stats_.visuals = s.visualCount;
    stats_.culledVisuals = s.culledCount;
    stats_.uiElements = uiList_.elementCount;
    stats_.sceneVertices = s.vertexCount;
    stats_.uiVertices = uiList_.vertices.size();
    stats_.meshesUploaded = gl_->meshes->uploadedMeshes();
    stats_.meshBytesUploaded = gl_->meshes->uploadedBytes();
}

// Reads from the framebuffer bound at the time of the call, so call it after draw and before the
// frame is swapped away. A zero or negative side gives an empty result.
std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom; images count from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // With height 3, row 0 of the image comes from GL's row 2, and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + (height - 1 - y) * row, row, flipped.begin() + y * row);
    // Makes the image opaque whatever alpha blending left in the framebuffer.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

// Takes four bytes a pixel with the top row first, the order readPixels returns. A buffer too
// short for the size is refused before anything is written; a longer one is accepted and its tail
// ignored.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace quendrel::render
