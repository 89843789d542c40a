#pragma once
// Draws what the scene holds through OpenGL ES 3.0, in the GL context that is
// current when it is made: the sun's shadow map, sky, lit meshes, the dark
// patches under the cars, see-through meshes, then the UI. Meshes live in
// static buffers uploaded once; a frame sends only per-instance transforms and
// colours and draws each mesh once for all its instances, back faces culled
// and what is out of view left out. The UI is one draw call.
// Game code never sees GL: it fills MeshVisuals, Lights, a Camera and UI
// elements, and the program calls draw() from the runtime's draw hook.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/EffectPass.hpp"
#include "render/FontAtlas.hpp"
#include "render/SceneDrawList.hpp"
#include "render/SunShadow.hpp"
#include "render/UiDrawList.hpp"

namespace quendrel {
class Runtime;
}

namespace quendrel::render {

struct FrameStats {
    int drawCalls = 0;
    int keptShadowDraws = 0;  // the sun's map's draws left out: it still holds what they would draw
    // The frame's draws had the sun's map been drawn anew (its worst case).
    int fullDrawCalls() const { return drawCalls + keptShadowDraws; }
    int visuals = 0;        // active visuals of the scene
    int culledVisuals = 0;  // of them, wholly out of view (shadows too) and not drawn
    int uiElements = 0;
    std::size_t sceneVertices = 0;
    std::size_t uiVertices = 0;
    std::size_t meshesUploaded = 0;     // meshes with GPU buffers so far
    std::size_t meshBytesUploaded = 0;  // their bytes, sent once each
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs and bakes the font. Returns false with a reason when
    // the GL context cannot run them.
    bool init(std::string& error, const std::filesystem::path& font = {});
    // The same with a font baked ahead (on another thread while the context was made).
    bool init(std::string& error, FontAtlas font);

    // Draws one frame of the runtime's scene into a drawable of the given size.
    void draw(Runtime& runtime, int widthPixels, int heightPixels);
    const FrameStats& lastFrame() const { return stats_; }
    // Whether the sun casts shadows (a shadow map; on by default).
    void setShadows(bool on) { shadows_ = on; }
    bool shadows() const { return shadows_; }

    // The pixels of the last frame, top row first, RGBA with alpha 255. Call it
    // before the window's buffers are swapped.
    std::vector<std::uint8_t> readPixels(int widthPixels, int heightPixels) const;

private:
    struct Gl;
    void drawBatches(const std::vector<DrawBatch>& batches, bool lit = true);
    void warmUp();
    // Draws the lists last filled.
    // The collected lists, and the effects of `field` (none: no effects).
    void drawLists(int width, int height, const EffectField* field);
    // The steps of a frame, in order.
    void clearScreen(int width, int height);
    void drawSky();
    bool drawShadowMap();  // whether the map was drawn
    void setSceneLight(bool shadowed);
    void drawOpaque();
    void drawGroundMarks();
    void drawSeeThrough();
    void drawUi(glm::vec2 screen);
    void recordStats();
    std::unique_ptr<Gl> gl_;
    SceneCollector scene_;
    UiCollector ui_;
    SceneDrawList sceneList_;
    UiDrawList uiList_;
    FontAtlas font_;
    FrameStats stats_;
    glm::vec4 tilesSet_{0.f};  // the scene program's tile grid as last set
    bool shadows_ = true;
    SunShadowView sunShadow_;
    EffectPass effects_;
};

// Writes RGBA pixels (top row first) as a PNG. Returns false when the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace quendrel::render
