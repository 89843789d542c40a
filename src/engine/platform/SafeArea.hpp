#pragma once
// How far the screen's edges are covered (a notch, rounded corners, a system
// bar), in pixels. Screen elements anchored to an edge keep clear of it;
// centred ones and full-screen backdrops are measured from the whole screen.
// The host sets it (a phone's web page from its safe-area insets); 0 by default.
namespace quendrel {

struct SafeArea {
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace quendrel
