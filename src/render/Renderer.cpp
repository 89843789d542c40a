#include "render/Renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Runtime.hpp"
#include "render/Shaders.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace quendrel::render {
namespace {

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

void setVec3(GLuint program, const char* name, glm::vec3 v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, &v.x);
}

}  // namespace

struct Renderer::Gl {
    GLuint sceneProgram = 0, skyProgram = 0, uiProgram = 0;
    GLuint sceneVao = 0, sceneVbo = 0, sceneIbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint skyVao = 0;
    GLuint fontTexture = 0;

    ~Gl() {
        glDeleteProgram(sceneProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(uiProgram);
        GLuint buffers[] = {sceneVbo, sceneIbo, uiVbo, uiIbo};
        glDeleteBuffers(4, buffers);
        GLuint arrays[] = {sceneVao, uiVao, skyVao};
        glDeleteVertexArrays(3, arrays);
        glDeleteTextures(1, &fontTexture);
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error, const std::filesystem::path& font) {
    auto gl = std::make_unique<Gl>();
    gl->sceneProgram = link(shaders::kSceneVertex, shaders::kSceneFragment, "scene", error);
    if (!gl->sceneProgram) return false;
    gl->skyProgram = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky", error);
    if (!gl->skyProgram) return false;
    gl->uiProgram = link(shaders::kUiVertex, shaders::kUiFragment, "UI", error);
    if (!gl->uiProgram) return false;

    glGenVertexArrays(1, &gl->sceneVao);
    glGenBuffers(1, &gl->sceneVbo);
    glGenBuffers(1, &gl->sceneIbo);
    glBindVertexArray(gl->sceneVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->sceneVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->sceneIbo);
    const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SceneVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, emission)));

    glGenVertexArrays(1, &gl->uiVao);
    glGenBuffers(1, &gl->uiVbo);
    glGenBuffers(1, &gl->uiIbo);
    glBindVertexArray(gl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->uiIbo);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, shape)));

    glGenVertexArrays(1, &gl->skyVao);
    glBindVertexArray(0);

    // The font atlas; without a font the texts are left out (logged by the atlas).
    font_.load(font);
    glGenTextures(1, &gl->fontTexture);
    glBindTexture(GL_TEXTURE_2D, gl->fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    if (font_.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glGenerateMipmap(GL_TEXTURE_2D);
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
    return true;
}

void Renderer::draw(Runtime& runtime, int width, int height) {
    stats_ = {};
    if (!gl_ || width <= 0 || height <= 0) return;
    const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    scene_.collect(runtime, screen, sceneList_);
    ui_.collect(runtime, screen, &font_, uiList_);
    const SceneDrawList& s = sceneList_;

    glViewport(0, 0, width, height);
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
        rotationOnly[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 inverseSky = glm::inverse(s.projection * rotationOnly);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(gl_->skyProgram);
        glUniformMatrix4fv(glGetUniformLocation(gl_->skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverseSky));
        setVec3(gl_->skyProgram, "uZenith", s.sky.zenith);
        setVec3(gl_->skyProgram, "uHorizon", s.sky.horizon);
        setVec3(gl_->skyProgram, "uGround", s.sky.ground);
        setVec3(gl_->skyProgram, "uSunDirection", s.sunDirection);
        setVec3(gl_->skyProgram, "uSunColour", s.sunColour);
        glBindVertexArray(gl_->skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;

        if (!s.indices.empty()) {
            const GLuint p = gl_->sceneProgram;
            glUseProgram(p);
            glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            setVec3(p, "uSunDirection", s.sunDirection);
            setVec3(p, "uSunColour", s.sunColour);
            setVec3(p, "uAmbient", s.sky.ambient);
            setVec3(p, "uCameraPosition", s.cameraPosition);
            setVec3(p, "uFogColour", s.sky.horizon);
            glUniform1f(glGetUniformLocation(p, "uFogStart"), 60.f);
            glUniform1f(glGetUniformLocation(p, "uFogEnd"), 260.f);
            glUniform1f(glGetUniformLocation(p, "uShadowHeight"), 0.016f);
            const int lamps = static_cast<int>(s.pointLights.size());
            glUniform1i(glGetUniformLocation(p, "uLightCount"), lamps);
            for (int i = 0; i < lamps; ++i) {
                const std::string n = std::to_string(i);
                setVec3(p, ("uLightPosition[" + n + "]").c_str(), s.pointLights[i].position);
                setVec3(p, ("uLightColour[" + n + "]").c_str(), s.pointLights[i].colour);
                glUniform1f(glGetUniformLocation(p, ("uLightRange[" + n + "]").c_str()), s.pointLights[i].range);
            }
            glBindVertexArray(gl_->sceneVao);
            glBindBuffer(GL_ARRAY_BUFFER, gl_->sceneVbo);
            glBufferData(GL_ARRAY_BUFFER, s.vertices.size() * sizeof(SceneVertex), s.vertices.data(), GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->sceneIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, s.indices.size() * sizeof(std::uint32_t), s.indices.data(),
                         GL_STREAM_DRAW);
            const GLint shadowFlag = glGetUniformLocation(p, "uShadow");

            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            if (s.opaqueIndexCount > 0) {
                glUniform1i(shadowFlag, 0);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.opaqueIndexCount), GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
            }
            if (s.shadowIndexCount > 0) {
                // Casters flattened onto the ground; the stencil darkens each pixel once.
                glUniform1i(shadowFlag, 1);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_EQUAL, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.f, -1.f);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.shadowIndexCount), GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
                glDisable(GL_POLYGON_OFFSET_FILL);
                glDisable(GL_STENCIL_TEST);
            }
            if (s.transparentIndexCount > 0) {
                glUniform1i(shadowFlag, 0);
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.transparentIndexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(s.opaqueIndexCount * sizeof(std::uint32_t)));
                ++stats_.drawCalls;
            }
            glDepthMask(GL_TRUE);
        }
    }

    if (!uiList_.indices.empty()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(gl_->uiProgram);
        glUniform2f(glGetUniformLocation(gl_->uiProgram, "uScreen"), screen.x, screen.y);
        glUniform1i(glGetUniformLocation(gl_->uiProgram, "uFont"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gl_->fontTexture);
        glBindVertexArray(gl_->uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->uiVbo);
        glBufferData(GL_ARRAY_BUFFER, uiList_.vertices.size() * sizeof(UiVertex), uiList_.vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, uiList_.indices.size() * sizeof(std::uint32_t), uiList_.indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiList_.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);

    stats_.visuals = s.visualCount;
    stats_.uiElements = uiList_.elementCount;
    stats_.sceneVertices = s.vertices.size();
    stats_.uiVertices = uiList_.vertices.size();
}

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom; images count from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + (height - 1 - y) * row, row, flipped.begin() + y * row);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace quendrel::render
