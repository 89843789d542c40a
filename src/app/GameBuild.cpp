#include "app/GameBuild.hpp"

#include <utility>

namespace quendrel::app {

GameBuild::GameBuild(AppOptions options, SoundOutput sound) : options_(std::move(options)), sound_(sound) {
#ifdef __EMSCRIPTEN__
    build();
#else
    worker_ = std::thread([this] { build(); });
#endif
}

GameBuild::~GameBuild() {
    if (worker_.joinable()) worker_.join();
}

void GameBuild::build() noexcept {
    try {
        runtime_ = makeRuntime(options_, sound_);
        loadFirstScene(*runtime_, options_);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

std::unique_ptr<Runtime> GameBuild::take() {
    if (worker_.joinable()) worker_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(runtime_);
}

}  // namespace quendrel::app
