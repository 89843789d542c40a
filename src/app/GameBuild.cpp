/*
 * Passes one build between two threads. work() runs makeGame() and then loadScene(), which sleeps
 * until setScreen() supplies a size or the destructor gives up on it. mutex_ guards screen_ and
 * abandoned_ while the worker lives; runtime_ and failure_ need no lock, as take() reads them only
 * once no worker is running.
 */
#include "app/GameBuild.hpp"

#include <utility>

namespace quendrel::app {

GameBuild::GameBuild(AppOptions options, SoundOutput sound) : options_(std::move(options)), sound_(sound) {
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { work(); });
#endif
}

GameBuild::~GameBuild() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
    }
    screenSet_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void GameBuild::setScreen(glm::ivec2 size) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        screen_ = size;
    }
    screenSet_.notify_one();
}

std::optional<glm::ivec2> GameBuild::waitForScreen() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before sleeping, so a size or an abandonment set before the worker
    // got here is not missed.
    screenSet_.wait(lock, [this] { return screen_ || abandoned_; });
    return screen_;
}

void GameBuild::makeGame() {
    // Nothing the runtime sets up reads the screen's size before the scene loads.
    runtime_ = makeRuntime(options_, sound_);
}

void GameBuild::loadScene() {
    const std::optional<glm::ivec2> screen = waitForScreen();
    if (!screen) return;
    runtime_->setScreenSize({static_cast<float>(screen->x), static_cast<float>(screen->y)});
    loadFirstScene(*runtime_, options_);
}

void GameBuild::work() noexcept {
    try {
        makeGame();
        loadScene();
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so it is kept for take()
        // to rethrow.
        failure_ = std::current_exception();
    }
}

std::unique_ptr<Runtime> GameBuild::take() {
    if (worker_.joinable()) {
        worker_.join();
    } else if (!runtime_ && !failure_) {
        if (!screen_) abandoned_ = true;  // no size, no scene: never wait alone
        work();
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(runtime_);
}

}  // namespace quendrel::app
