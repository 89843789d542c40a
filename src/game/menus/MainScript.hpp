#pragma once
// The main screen: Play, the privacy-policy panel and link, the more-games and
// rate-us offers, sharing the game, the quit confirmation behind the back key,
// the sound toggle and the leaderboard. Opening it resets the time scale, keeps
// the screen awake and sends the game-start event once per run.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class MainScript : public Cloneable<MainScript> {
public:
    std::string rateUsLink;  // also the text the share button sends
    std::string privacyLink;
    std::string moregamesLink;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> levelSelectionMenu;
    Ref<SceneObject> privacyPolicy;
    Ref<SceneObject> quitGameMenu;
    Ref<SceneObject> soundOn;  // shown while sound plays; pressing it mutes
    Ref<SceneObject> soundOf;  // shown while sound is muted; pressing it unmutes
    Ref<SceneObject> RateUsPanel;
    Ref<SceneObject> MoreGamesPanel;
    // The game-start event went out in this run of the game.
    static bool& Once(Runtime& runtime);

    static constexpr const char* kShareSubject = "Quendrel";

    void onFirstFrame() override;
    void onFrame() override;

    void PlayGameButton();
    void PrivacyPolicyButton();
    void ClosePrivacyPolicyButton();
    void PrivacyButton();
    void MoreGamesButton();
    void MoreGamesYes();
    void MoreGamesNo();
    void RateUsButton();
    void RateUsYes();
    void RateUsNo();
    void ShareButton();
    void QuitGameYes();
    void QuitGameNo();
    void SoundOnButton();
    void SoundOfButton();
    void ShowLeaderboard();

private:
    void showSoundButtons(bool muted);
};

}  // namespace quendrel
