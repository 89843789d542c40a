#pragma once
// Screen state of the online services: sign-in prompt, leaderboard screen, ads,
// banners, notices and toasts. The services keep it up to date on the frame
// thread; a renderer draws it and the input (or a test) presses its buttons.
// Rectangles are in screen-height units around an anchor, as UiElement's are.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/platform/SafeArea.hpp"
#include "engine/ui/ScreenRect.hpp"

namespace quendrel {

enum class OverlayKind {
    SignInPrompt,
    LeaderboardScreen,
    Interstitial,
    RewardedVideo,
    PlacementVideo,
    Banner,
    Notice,
    Toast
};

const char* overlayKindName(OverlayKind kind);

struct OverlayRect {
    Anchor anchor = Anchor::Center;
    glm::vec2 offset{0.f};  // of the centre from the anchor, in screen heights
    glm::vec2 size{0.f};    // in screen heights
    ScreenRect pixels(glm::vec2 screenPixels, const SafeArea& safe = {}) const;
};

struct OverlayButton {
    std::string id;  // what press() names, e.g. "close", "skip", "sign_in"
    std::string label;
    OverlayRect rect;
    bool enabled = true;
};

struct Overlay {
    int id = 0;  // given by Overlays::open
    OverlayKind kind = OverlayKind::Notice;
    OverlayRect rect;
    std::string title;
    std::vector<std::string> lines;
    float progress = -1.f;   // 0..1 for a progress bar; negative: no bar
    float countdown = -1.f;  // seconds shown on the card; negative: none
    std::vector<OverlayButton> buttons;
    bool modal = false;  // covers the game and takes every touch
    const OverlayButton* button(const std::string& buttonId) const;
    OverlayButton* button(const std::string& buttonId);
};

class Overlays {
public:
    using ButtonHandler = std::function<void(const std::string& buttonId)>;
    // Notices stay on screen for this long; toasts as Android's long and short ones.
    static constexpr float kNoticeSeconds = 3.f;
    static constexpr float kToastLongSeconds = 3.5f;
    static constexpr float kToastShortSeconds = 2.f;

    Overlays() { entries_.reserve(kRoomFor); }

    // Opens an overlay on top of the others; returns its id.
    int open(Overlay overlay, ButtonHandler onButton = {});
    // A text that closes itself after the given real seconds.
    int notice(std::string text, float seconds = kNoticeSeconds, OverlayKind kind = OverlayKind::Notice);
    void close(int id);
    // Closes the overlay and hands it back with its storage, for an owner that
    // opens the same look again; an empty overlay when it is not open.
    Overlay take(int id);
    bool isOpen(int id) const { return find(id) != nullptr; }

    // Pointers stay valid until the next open or close.
    Overlay* find(int id);
    const Overlay* find(int id) const;
    // The topmost overlay of the kind, or none.
    const Overlay* topmost(OverlayKind kind) const;
    std::vector<const Overlay*> all() const;  // bottom to top
    // The same without a list, for a caller every frame.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const Entry& e : entries_) fn(e.overlay);
    }
    std::size_t count(OverlayKind kind) const;
    bool anyModal() const;

    // Presses a button of an overlay; false when it is not there or disabled.
    bool press(int id, const std::string& buttonId);
    // Presses the button of the topmost overlay of the kind.
    bool press(OverlayKind kind, const std::string& buttonId);
    // A tap at a pixel (bottom-left origin): presses the topmost enabled button
    // under it; returns whether one was hit.
    bool tap(glm::vec2 pixel, glm::vec2 screenPixels);
    // The device's back key over the services' screens: the topmost modal
    // overlay takes it and presses its own way out (cancel, close or skip) when
    // that is enabled. Returns whether a modal overlay took the key.
    bool backOut();

    // The screen's covered edges, which edge-anchored overlays keep clear of.
    const SafeArea& safeArea() const { return safeArea_; }
    void setSafeArea(const SafeArea& insets) { safeArea_ = insets; }

    // Runs the self-closing timers; once per frame with the frame's real time.
    void advance(float realSeconds);

private:
    // Overlays open at once before the list grows: a prompt, a video, banners, notices.
    static constexpr std::size_t kRoomFor = 16;
    struct Entry {
        Overlay overlay;
        ButtonHandler onButton;
        bool timed = false;  // closes itself when closesIn runs out
        float closesIn = 0.f;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    SafeArea safeArea_;
};

}  // namespace quendrel
