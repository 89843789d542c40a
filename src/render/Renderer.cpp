/*
 * Draws a frame through OpenGL ES 3 and can read it back as an image. init links four programs,
 * sets up the UI's vertex layout and uploads the font atlas; until it has succeeded, draw does
 * nothing but zero its counts. A frame is first collected into a scene list and a UI list, then
 * painted in a fixed order: sky, opaque meshes, shadows, see-through meshes, UI. The passes share
 * GL's global state (depth mask, culling, blending, current program), so moving or removing one
 * can change those after it. The GL context must be current throughout, destruction included.
 */
#include "render/Renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Runtime.hpp"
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

// Returns 0 with error filled in when a stage or the link fails, and leaves no GL object behind in
// that case.
GLuint link(const char* vertex, const char* fragment, const char* name, std::string& error) {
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
    // A deleted shader lives on while it is attached, so the program keeps both stages and they go
    // when it does.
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

// Uniform locations are looked up once, when the programs are linked.
struct SceneProgram {
    GLuint id = 0;
    GLint viewProjection = -1, sunDirection = -1, sunColour = -1, ambient = -1, cameraPosition = -1,
          fogColour = -1, lightCount = -1, lightPosition = -1, lightColour = -1, lightRange = -1, tiles = -1;
    // Needs id to hold a linked program. A name the program does not use gives -1, which glUniform
    // calls quietly ignore.
    void locate() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = at("uViewProjection");
        sunDirection = at("uSunDirection");
        sunColour = at("uSunColour");
        ambient = at("uAmbient");
        cameraPosition = at("uCameraPosition");
        fogColour = at("uFogColour");
        lightCount = at("uLightCount");
        // The location of element 0 stands for the whole array: draw uploads all the lamps from it
        // in one call.
        lightPosition = at("uLightPosition[0]");
        lightColour = at("uLightColour[0]");
        lightRange = at("uLightRange[0]");
        tiles = at("uTiles");
        // What never changes is set once.
        glUseProgram(id);
        glUniform1f(at("uFogStart"), 60.f);
        glUniform1f(at("uFogEnd"), 260.f);
    }
};

struct ShadowProgram {
    GLuint id = 0;
    GLint viewProjection = -1, sunDirection = -1;
    void locate() {
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        // glUniform writes to the current program, so it must be in use first. The value stays
        // with the program when others are used in between.
        glUseProgram(id);
        glUniform1f(glGetUniformLocation(id, "uShadowHeight"), 0.016f);
    }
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

// Owns the GL objects of one renderer. It may be destroyed half built, when init gives up early:
// names still 0 are ignored by the glDelete calls.
struct Renderer::Gl {
    SceneProgram scene;
    ShadowProgram shadow;
    SkyProgram sky;
    UiProgram ui;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::size_t uiVertexCapacity = 0, uiIndexCapacity = 0;  // bytes
    GLuint skyVao = 0;
    GLuint fontTexture = 0;
    std::unique_ptr<MeshBuffers> meshes;

    ~Gl() {
        // The mesh buffers go first, ahead of the programs and the other objects, rather than
        // after this body as a member would.
        meshes.reset();
        glDeleteProgram(scene.id);
        glDeleteProgram(shadow.id);
        glDeleteProgram(sky.id);
        glDeleteProgram(ui.id);
        GLuint buffers[] = {uiVbo, uiIbo};
        glDeleteBuffers(2, buffers);
        GLuint arrays[] = {uiVao, skyVao};
        glDeleteVertexArrays(2, arrays);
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
    // Everything is built in a local object and moved to gl_ at the very end, so a failed init
    // frees what it made and leaves gl_ as it was.
    auto gl = std::make_unique<Gl>();
    gl->scene.id = link(shaders::kSceneVertex, shaders::kSceneFragment, "scene", error);
    if (!gl->scene.id) return false;
    gl->shadow.id = link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow", error);
    if (!gl->shadow.id) return false;
    gl->sky.id = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky", error);
    if (!gl->sky.id) return false;
    gl->ui.id = link(shaders::kUiVertex, shaders::kUiFragment, "UI", error);
    if (!gl->ui.id) return false;
    gl->scene.locate();
    gl->shadow.locate();
    gl->sky.locate();
    gl->ui.locate();
    gl->meshes = std::make_unique<MeshBuffers>();

    glGenVertexArrays(1, &gl->uiVao);
    glGenBuffers(1, &gl->uiVbo);
    glGenBuffers(1, &gl->uiIbo);
    // The vertex array records the attribute layout, the vertex buffer each attribute reads from
    // and the index buffer. Both buffers must therefore be bound before the pointers are set,
    // while uiVao is bound.
    glBindVertexArray(gl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->uiIbo);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: the four colour bytes reach the shader as 0 to 1, so 255 arrives as 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, shape)));

    glGenVertexArrays(1, &gl->skyVao);
    // Unbound so that a later index buffer binding cannot replace the one uiVao has recorded.
    glBindVertexArray(0);

    // The font atlas; without a font the texts are left out (logged by the atlas).
    font_ = std::move(font);
    glGenTextures(1, &gl->fontTexture);
    glBindTexture(GL_TEXTURE_2D, gl->fontTexture);
    // Rows are packed one byte to a pixel. With GL's default alignment of 4, the 2-pixel-wide
    // level would be read as if its rows were 4 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    if (font_.loaded()) {
        // The mip levels are halved on the CPU: the driver's own mipmap pass
        // costs a shader compile that made up most of the start-up.
        int size = FontAtlas::kAtlasSize;
        std::vector<std::uint8_t> level = font_.pixels();
        // The chain has to reach 1 by 1, since the mipmap filter set below needs every level for
        // the texture to be complete: a size of 8 would upload 8, 4, 2 and 1. This also needs the
        // atlas size to be a power of two.
        for (int mip = 0;; ++mip) {
            glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
            if (size == 1) break;
            level = halve(level, size);
            size /= 2;
        }
    } else {
        // A single pixel is a full mip chain by itself, so the same filter works, and the UI pass
        // always has a complete texture to bind.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // GL holds an error until it is read, so one check at the end covers the calls above. By now
    // font_ has already been replaced, even if this fails.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "The GL context reported error " + std::to_string(status) + " while the renderer was set up.";
        return false;
    }
    gl_ = std::move(gl);
    return true;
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

void Renderer::draw(Runtime& runtime, int width, int height) {
    // Reset before the early return, so a frame that draws nothing reports zeros rather than the
    // last frame's counts.
    stats_ = {};
    if (!gl_ || width <= 0 || height <= 0) return;
    const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    scene_.collect(runtime, screen, sceneList_);
    ui_.collect(runtime, screen, &font_, uiList_);
    const SceneDrawList& s = sceneList_;

    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so depth and stencil writes must be on or old values would
    // survive into this frame.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(s.sky.background.x, s.sky.background.y, s.sky.background.z, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    if (s.hasCamera) {
        const glm::mat4 viewProjection = s.projection * s.view;
        // Sky: the view without its position, so the horizon stays put.
        glm::mat4 rotationOnly = s.view;
        // The fourth column holds the translation; putting the identity's column there leaves the
        // camera's turn alone.
        rotationOnly[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 inverseSky = glm::inverse(s.projection * rotationOnly);
        // With the depth test off nothing is written to depth either, so the whole scene later
        // draws over the sky.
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
        // skyVao has no attributes enabled, so the shader can tell the triangle's three vertices
        // apart only by their number.
        glBindVertexArray(gl_->skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;

        if (!s.instances.empty()) {
            // The buffers must catch up with the library before drawing, as collecting the scene
            // may have added meshes this frame.
            gl_->meshes->sync(scene_.meshes());
            gl_->meshes->setInstances(s.instances);
            const SceneProgram& p = gl_->scene;
            glUseProgram(p.id);
            // Sets the uniform and its mirror together, so the comparison in drawBatches starts
            // from a known value each frame.
            tilesSet_ = glm::vec4(0.f);
            glUniform4fv(p.tiles, 1, glm::value_ptr(tilesSet_));
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            setVec3(p.sunDirection, s.sunDirection);
            setVec3(p.sunColour, s.sunColour);
            setVec3(p.ambient, s.sky.ambient);
            setVec3(p.cameraPosition, s.cameraPosition);
            // Fog takes the horizon's colour, so distant meshes fade into the sky behind them.
            setVec3(p.fogColour, s.sky.horizon);
            const int lamps = static_cast<int>(s.pointLights.size());
            glUniform1i(p.lightCount, lamps);
            if (lamps > 0) {
                // Fixed arrays on the stack: the list must hold no more than kMaxPointLights
                // lamps. Positions and colours are packed three floats to a lamp, so lamp 2 starts
                // at index 6.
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

            glEnable(GL_DEPTH_TEST);
            // Less-or-equal lets a surface at exactly the depth already stored still be drawn.
            glDepthFunc(GL_LEQUAL);
            // Back faces of the closed meshes are culled before the driver sets
            // them up. A flattened convex hull is covered once by its faces
            // towards the sun, so its shadow needs no back faces either.
            glFrontFace(GL_CW);
            glEnable(GL_CULL_FACE);
            drawBatches(s.opaque);
            if (!s.shadows.empty()) {
                // Casters' hulls flattened onto the ground; the stencil darkens each pixel once.
                glUseProgram(gl_->shadow.id);
                glUniformMatrix4fv(gl_->shadow.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                setVec3(gl_->shadow.sunDirection, s.sunDirection);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Shadows test against the opaque depth but do not write their own, so they cannot
                // hide the see-through meshes drawn next.
                glDepthMask(GL_FALSE);
                glEnable(GL_STENCIL_TEST);
                // The first fragment on a pixel finds 0, passes and raises it to 1; later ones
                // fail against 0. Two overlapping shadows thus darken a pixel as much as one. This
                // relies on the stencil having been cleared for the frame.
                glStencilFunc(GL_EQUAL, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pulls the flattened hulls slightly towards the viewer in depth, so they win over
                // the ground they lie on instead of flickering against it.
                glPolygonOffset(-1.f, -1.f);
                drawBatches(s.shadows, false);
                glDisable(GL_POLYGON_OFFSET_FILL);
                glDisable(GL_STENCIL_TEST);
                // The see-through pass below sends its tiles to the current program, so the scene
                // program must be back in use. Its uniforms kept their values meanwhile.
                glUseProgram(p.id);
            }
            // See-through meshes show their far sides through the near ones.
            glDisable(GL_CULL_FACE);
            if (!s.transparent.empty()) {
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up: 0.5 drawn over 1 gives 0.5 +
                // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                drawBatches(s.transparent);
            }
            // Puts back the depth writes that the shadow and see-through passes turn off.
            glDepthMask(GL_TRUE);
        }
    }

    // Drawn last and without a depth test, so the UI covers the scene and its elements overlap in
    // list order.
    if (!uiList_.indices.empty()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(gl_->ui.id);
        glUniform2f(gl_->ui.screen, screen.x, screen.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gl_->fontTexture);
        // Must be bound before the streams below: the index buffer that the second one fills is
        // the one recorded in uiVao. The vertex buffer is not part of that state, so it is bound
        // by hand.
        glBindVertexArray(gl_->uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->uiVbo);
        stream(GL_ARRAY_BUFFER, uiList_.vertices.size() * sizeof(UiVertex), uiList_.vertices.data(),
               gl_->uiVertexCapacity);
        stream(GL_ELEMENT_ARRAY_BUFFER, uiList_.indices.size() * sizeof(std::uint32_t), uiList_.indices.data(),
               gl_->uiIndexCapacity);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiList_.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);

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
