/*
 * Keeps the open overlays in one list ordered bottom to top, and routes button presses, taps and
 * the back key to them. New entries go on the end, so searches for the topmost run backwards while
 * lookups by id run forwards. Taps and the back key end in the id form of press, which calls the
 * handler stored at opening. Nothing here closes an overlay on a press; that is left to the
 * handler, while advance removes timed entries.
 */
#include "engine/platform/services/Overlays.hpp"

#include <algorithm>

namespace quendrel {
const char* overlayKindName(OverlayKind kind) {
    switch (kind) {
        case OverlayKind::SignInPrompt:
            return "sign-in prompt";
        case OverlayKind::LeaderboardScreen:
            return "leaderboard screen";
        case OverlayKind::Interstitial:
            return "interstitial";
        case OverlayKind::RewardedVideo:
            return "rewarded video";
        case OverlayKind::PlacementVideo:
            return "placement video";
        case OverlayKind::Banner:
            return "banner";
        case OverlayKind::Notice:
            return "notice";
        case OverlayKind::Toast:
            return "toast";
    }
    return "overlay";
}

// Laid out exactly as a screen element of the same placement.
ScreenRect OverlayRect::pixels(glm::vec2 screenPixels, const SafeArea& safe) const {
    return placeRect(anchor, offset, size, screenPixels, safe);
}

const OverlayButton* Overlay::button(const std::string& buttonId) const {
    for (const OverlayButton& b : buttons)
        if (b.id == buttonId) return &b;
    return nullptr;
}

OverlayButton* Overlay::button(const std::string& buttonId) {
    for (OverlayButton& b : buttons)
        if (b.id == buttonId) return &b;
    return nullptr;
}

// Ids count up from 1 and a closed one is not handed out again, so an old id finds nothing. Any id
// the caller left in the overlay is overwritten.
int Overlays::open(Overlay overlay, ButtonHandler onButton) {
    overlay.id = nextId_++;
    const int id = overlay.id;
    entries_.push_back(Entry{std::move(overlay), std::move(onButton)});
    return id;
}

int Overlays::notice(std::string text, float seconds, OverlayKind kind) {
    Overlay o;
    o.kind = kind;
    o.rect = {Anchor::Bottom, {0.f, 0.2f}, {1.2f, 0.1f}};
    o.lines.push_back(std::move(text));
    const int id = open(std::move(o));
    // open has just appended the entry, so back() is the new one.
    entries_.back().timed = true;
    entries_.back().closesIn = seconds;
    return id;
}

bool Overlays::backOut() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->overlay.modal) continue;
        // The id is copied because the handler run by press may change the list and leave the
        // iterator dangling; the loop returns without touching it again.
        const int id = it->overlay.id;
        for (const char* way : {"cancel", "close", "skip"})
            if (const OverlayButton* b = it->overlay.button(way); b && b->enabled) {
                press(id, way);
                break;
            }
        return true;  // an ad whose close is not offered yet keeps the key too
    }
    return false;
}

void Overlays::close(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.overlay.id == id; });
}

// The handler and timer go with the erased entry. When nothing matches, the result keeps id 0,
// which open never gives.
Overlay Overlays::take(int id) {
    Overlay taken;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->overlay.id != id) continue;
        taken = std::move(it->overlay);
        entries_.erase(it);
        break;
    }
    return taken;
}

Overlay* Overlays::find(int id) {
    for (Entry& e : entries_)
        if (e.overlay.id == id) return &e.overlay;
    return nullptr;
}

const Overlay* Overlays::find(int id) const { return const_cast<Overlays*>(this)->find(id); }

const Overlay* Overlays::topmost(OverlayKind kind) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->overlay.kind == kind) return &it->overlay;
    return nullptr;
}

std::vector<const Overlay*> Overlays::all() const {
    std::vector<const Overlay*> out;
    for (const Entry& e : entries_) out.push_back(&e.overlay);
    return out;
}

std::size_t Overlays::count(OverlayKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.overlay.kind == kind; }));
}

bool Overlays::anyModal() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.overlay.modal; });
}

bool Overlays::press(int id, const std::string& buttonId) {
    for (Entry& e : entries_) {
        if (e.overlay.id != id) continue;
        const OverlayButton* b = e.overlay.button(buttonId);
        if (!b || !b->enabled || !e.onButton) return false;
        // The handler may open or close overlays, which moves the entries.
        ButtonHandler handler = e.onButton;
        // A handler that closes its own overlay destroys the stored function, so the local copy is
        // what runs.
        handler(buttonId);
        return true;
    }
    return false;
}

bool Overlays::press(OverlayKind kind, const std::string& buttonId) {
    const Overlay* o = topmost(kind);
    return o && press(o->id, buttonId);
}

// Goes from the top down: an overlay that is not modal lets a missed tap through to the one below,
// a modal one stops it. A disabled button counts as a miss.
bool Overlays::tap(glm::vec2 pixel, glm::vec2 screenPixels) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        for (const OverlayButton& b : it->overlay.buttons)
            if (b.enabled && b.rect.pixels(screenPixels, safeArea_).contains(pixel)) return press(it->overlay.id, b.id);
        // A modal overlay takes the tap even when it misses its buttons.
        if (it->overlay.modal) return false;
    }
    return false;
}

// Expiry erases the entry without calling its handler. A notice of 3 seconds at 0.5 a frame goes
// on the sixth call.
void Overlays::advance(float realSeconds) {
    for (Entry& e : entries_)
        if (e.timed) e.closesIn -= realSeconds;
    std::erase_if(entries_, [](const Entry& e) { return e.timed && e.closesIn <= 0.f; });
}

}  // namespace quendrel
