#pragma once
// The headless game started at the menu scene, with the player's fingers on the
// menu's buttons: a tap goes through the real touch routing, so a hidden or
// covered button is not pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.hpp"
#include "game/core/GameAudio.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/menus/LoadingScript.hpp"
#include "game/menus/MainMenuScript.hpp"
#include "game/menus/MainScript.hpp"
#include "support/GameWorld.hpp"

class MenuWorld : public GameWorld {
public:
    explicit MenuWorld(quendrel::ServiceSettings settings = quickServices()) : GameWorld(settings) {
        // Links and shares are recorded, never handed to this machine's browser or clipboard.
        runtime->app().setLinkOpener([](const std::string&) { return true; });
        services().desktopAndroid().setClipboardWriter([this](const std::string& text) {
            clipboard = text;
            return true;
        });
    }

    // Loads the menu scene and runs its first frame.
    void openMenu() {
        runtime->loadScene(0);
        frames(1);
    }

    // A finger down on the named, visible button and up again a frame later.
    // Returns false when no such button shows.
    bool tap(const std::string& name) {
        quendrel::SceneObject* o = runtime->findByName(name);
        quendrel::Button* b = o ? o->get<quendrel::Button>() : nullptr;
        if (!b) return false;
        const glm::vec2 at = b->rect(runtime->screenSize()).center();
        const std::int64_t finger = ++fingers_;
        input().touchDown(finger, at);
        frames(1);
        input().touchUp(finger, at);
        frames(1);
        return true;
    }
    void pressBack() {
        input().keyDown(quendrel::Key::Back);
        frames(1);
        input().keyUp(quendrel::Key::Back);
        frames(1);
    }

    quendrel::MainScript& main() { return *runtime->findComponent<quendrel::MainScript>(); }
    quendrel::MainMenuScript& menu() { return *runtime->findComponent<quendrel::MainMenuScript>(); }
    quendrel::LevelsManager& levels() { return *runtime->findComponent<quendrel::LevelsManager>(); }
    int scene() const { return runtime->loadedSceneIndex(); }
    bool audioPaused() const { return quendrel::globalAudioPaused(*runtime); }

    std::string clipboard;

private:
    std::int64_t fingers_ = 0;
};
