#pragma once
// The menu panels: main menu, level selection with eight chapter pages, the
// settings panel (sound, touch or tilt controls), the quit panel, privacy and
// rate-us links, the gem counter and its own level buttons, which open the scene
// whose build index is the level number. Every frame it shows the gem count,
// marks the chosen control mode, applies the stored sound choice and re-checks
// the locks.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/menus/MenuPanels.hpp"

namespace quendrel {

class MainMenuScript : public Cloneable<MainMenuScript> {
public:
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> levelSelectionMenu;
    Ref<SceneObject> quitGamePanel;
    Ref<SceneObject> settingsPanel;
    std::string rateusLink;
    std::string privacyLink;
    Ref<Text> diamondsText;
    Ref<SceneObject> soundOn;  // turns sound on; shown while it is off
    Ref<SceneObject> soundOf;  // turns sound off; shown while it is on
    Ref<SceneObject> ButtonController;
    Ref<SceneObject> tiltController;
    Ref<SceneObject> wheelController;  // the steering-wheel choice, stored as "Controller" 3
    Ref<Image> l2, l3, l4, l5, l6, l7, l8, l9, l10;
    Ref<SceneObject> chapter1, chapter2, chapter3, chapter4, chapter5, chapter6, chapter7, chapter8;

    void onFirstFrame() override;
    void onFrame() override;

    void SelectLevel01();
    void SelectLevel02();
    void SelectLevel03();
    void SelectLevel04();
    void SelectLevel05();
    void SelectLevel06();
    void SelectLevel07();
    void SelectLevel08();
    void SelectLevel09();
    void SelectLevel10();

    void PlayGameButton();
    void BackToMain();
    void SettingsButton();
    void CloseSettingsButton();
    void QuitGameButton();
    void QuitGameYes();
    void QuitGameNo();
    void PrivacyButton();
    void RateUsButton();
    void _SoundOnButton();
    void _SoundOfButton();
    void _TouchControlButton();
    void _TiltControlButton();
    void _WheelControlButton();

    void NextFromChapterOneToTwo();
    void BackFromTwoToOne();
    void NextFromChapterTwoToThree();
    void BackFromThreeToTwo();
    void NextFromChapterThreeToFour();
    void BackFromFourToThree();
    void NextFromChapterFourToFive();
    void BackFromFiveToFour();
    void NextFromChapterFiveToSix();
    void BackFromSixToFive();
    void NextFromChapterSixToSeven();
    void BackFromSevenToSix();
    void NextFromChapterSevenToEight();
    void BackFromEightToSeven();

    void CheckLocks();
    LockImages locks() { return {&l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10}; }

private:
    void selectLevel(int level);
    void turnPage(const Ref<SceneObject>& from, const Ref<SceneObject>& to);
    void markControlMode();
    void applySound();
};

}  // namespace quendrel
