#pragma once
// The game's window with its OpenGL ES 3.0 context, through SDL2.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace quendrel::app {

struct WindowConfig {
    int width = 1280;
    int height = 720;
    bool hidden = false;  // screenshots and tests: nothing shows on the desktop
    bool vsync = true;
    int samples = 4;  // multisampling asked for; 0 for none
};

class Window {
public:
    // Initialises SDL's video, creates the window and makes its context
    // current. Returns null with a reason when either fails.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;
    void swap();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Whether the swap waits for the display (else the loop paces itself).
    bool vsync() const { return vsync_; }
    SDL_Window* handle() const { return window_; }
    // Samples a pixel the context was made with (0: not multisampled).
    int samples() const { return samples_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    int samples_ = 0;
};

// True when the machine shows windows: a display variable is set, or SDL's
// video driver was chosen explicitly (offscreen, kmsdrm, ...).
bool displayAvailable();

}  // namespace quendrel::app
