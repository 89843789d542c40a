#pragma once
// The game's one palette and one type scale: every screen (menus, HUD, panels,
// the services' cards) takes its colours and text sizes from here, so a new
// screen looks like the others without picking its own.
#include "engine/ui/ScreenRect.hpp"

namespace quendrel::theme {

// ---------------------------------------------------------------- palette
inline constexpr Colour kPanel{0.08f, 0.1f, 0.16f, 0.92f};     // cards and panels over the scene
inline constexpr Colour kPane{0.08f, 0.1f, 0.16f, 0.96f};      // full-screen panes of the menu
inline constexpr Colour kBackdrop{0.07f, 0.09f, 0.14f, 1.f};   // behind the loading screen
inline constexpr Colour kPrimary{0.18f, 0.66f, 0.4f, 1.f};     // the one action a screen suggests
inline constexpr Colour kAction{0.2f, 0.44f, 0.8f, 1.f};       // every other action
inline constexpr Colour kQuiet{0.22f, 0.27f, 0.38f, 1.f};      // links and minor choices
inline constexpr Colour kDanger{0.8f, 0.25f, 0.22f, 1.f};      // giving up, braking, hits
inline constexpr Colour kGold{1.f, 0.8f, 0.2f, 1.f};           // stars, coins, titles
inline constexpr Colour kText{1.f, 1.f, 1.f, 1.f};
inline constexpr Colour kTextSoft{0.82f, 0.86f, 0.93f, 1.f};   // body lines and labels
inline constexpr Colour kInk{0.06f, 0.08f, 0.13f, 1.f};        // words on light buttons
inline constexpr Colour kTrack{0.12f, 0.13f, 0.16f, 0.85f};    // empty bars and meters
inline constexpr Colour kDisabled{0.35f, 0.37f, 0.42f, 1.f};
// A settings choice: the one in use, and the others on offer.
inline constexpr Colour kChosen = kPrimary;
inline constexpr Colour kOffered{0.9f, 0.92f, 0.96f, 1.f};

// ---------------------------------------------------------------- type scale
// Line heights in screen heights, the same on every screen shape.
inline constexpr float kDisplayType = 0.12f;  // the game's name, banners
inline constexpr float kTitleType = 0.075f;   // a panel's or dialog's title
inline constexpr float kHeadingType = 0.06f;  // scores, chapter names
inline constexpr float kLabelType = 0.055f;   // a button's words
inline constexpr float kBodyType = 0.044f;    // sentences, small buttons' words
inline constexpr float kCaptionType = 0.038f; // captions under icons, hints

// ---------------------------------------------------------------- sizes
// The smallest touch target, in screen heights: 48 CSS pixels (7 mm) on a
// phone 360 CSS pixels high held sideways, with a little to spare.
inline constexpr float kMinTarget = 0.14f;
// The clear room a button keeps between its words and each of its edges, in
// its own heights.
inline constexpr float kLabelInset = 0.1f;

}  // namespace quendrel::theme
