#pragma once
// The autopilot's game: level N from the driving controls, played by the
// ParkingAutopilot through the on-screen pedals and arrows, the services'
// prompts answered as a player who wants to drive would. The headless demo and
// the browser's --demo share it.
namespace quendrel {
class Runtime;
}

namespace quendrel::app {

// Opens level `level` (1 when 0) past the tutorial and puts the autopilot in the driver's seat.
void startAutoplay(Runtime& runtime, int level);
// Once a frame: no sign-in, skip the ads.
void answerServicePrompts(Runtime& runtime);

}  // namespace quendrel::app
