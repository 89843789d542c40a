#pragma once
// The procedural pictures an Image can show (Image::sprite). The renderer draws
// each one in code, scaled to the image's rectangle and coloured by its colour;
// a name it does not know is drawn as a plain rectangle.
//
// Fill amounts cut every sprite the same way: Horizontal reveals from the left,
// Vertical from the bottom, Radial360 clockwise from the top. So a "stars3"
// image with a horizontal fill of 2/3 shows two of its three stars.
namespace quendrel::sprites {

inline constexpr const char* kRect = "rect";          // plain filled rectangle
inline constexpr const char* kPanel = "panel";        // rounded panel with a soft border
inline constexpr const char* kRoundButton = "round";  // filled circle with a rim
inline constexpr const char* kRing = "ring";          // circle outline (countdowns with radial fill)
inline constexpr const char* kStar = "star";          // one five-pointed star
inline constexpr const char* kStars3 = "stars3";      // three stars in a row: the health meter
inline constexpr const char* kPedal = "pedal";        // rounded pedal with grip ridges
inline constexpr const char* kArrowLeft = "arrow_left";
inline constexpr const char* kArrowRight = "arrow_right";
inline constexpr const char* kArrowUp = "arrow_up";
inline constexpr const char* kArrowDown = "arrow_down";
inline constexpr const char* kWheel = "wheel";      // steering wheel: rim, hub and three spokes
inline constexpr const char* kPause = "pause";      // two upright bars
inline constexpr const char* kPlay = "play";        // right-pointing triangle
inline constexpr const char* kCamera = "camera";    // camera body with a lens
inline constexpr const char* kReverse = "reverse";  // curved arrow turning back
inline constexpr const char* kCheck = "check";      // tick mark
inline constexpr const char* kCross = "cross";      // X mark
inline constexpr const char* kLock = "lock";        // padlock (locked levels)
inline constexpr const char* kCoin = "coin";        // coin with an inner ring
inline constexpr const char* kSound = "sound";      // loudspeaker with waves
inline constexpr const char* kBar = "bar";          // rounded progress bar (fill horizontal)

}  // namespace quendrel::sprites
