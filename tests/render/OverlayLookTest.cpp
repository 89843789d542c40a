// A look kept by the renderer and laid out again every frame, over whichever
// overlays are open, holds exactly what a fresh layout would, and once it has
// seen them it lays them out without allocating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/CountedAllocations.hpp"
#include "render/FontAtlas.hpp"
#include "render/LoadedFont.hpp"
#include "render/OverlayLayout.hpp"

using namespace quendrel;

namespace {

const render::FontAtlas& font() { return testing_support::loadedFont(); }

std::vector<Overlay> overlays() {
    std::vector<Overlay> all;
    Overlay prompt;
    prompt.kind = OverlayKind::SignInPrompt;
    prompt.modal = true;
    prompt.rect = {Anchor::Center, {0.f, 0.f}, {1.1f, 0.6f}};
    prompt.title = "Sign in to games services";
    prompt.lines = {"Keep your coin total on the leaderboard", "and collect the level achievements."};
    prompt.buttons = {{"sign_in", "Sign in", {Anchor::Center, {-0.25f, -0.18f}, {0.4f, 0.12f}}},
                      {"cancel", "Not now", {Anchor::Center, {0.25f, -0.18f}, {0.4f, 0.12f}}}};
    all.push_back(prompt);

    Overlay notice;  // a bar that grows for its wrapped lines; doubled spaces between words
    notice.kind = OverlayKind::Notice;
    notice.rect = {Anchor::Bottom, {0.f, 0.15f}, {0.9f, 0.08f}};
    notice.lines = {"Progress will not be saved this time:  the settings file could not be read, so every coin "
                    "and level you win now is lost when the game closes."};
    all.push_back(notice);

    Overlay ad;  // a full-screen card with a countdown and a word too long for any line
    ad.kind = OverlayKind::Interstitial;
    ad.rect = {Anchor::Center, {0.f, 0.f}, {20.f, 1.f}};
    ad.title = "Advertisement";
    ad.lines = {std::string(120, 'W'), "Grüße aus der Parkgarage"};
    ad.countdown = 4.2f;
    ad.buttons = {{"close", "Close", {Anchor::TopRight, {-0.1f, -0.1f}, {0.25f, 0.1f}}, false}};
    all.push_back(ad);

    Overlay bare;  // nothing to write: a look with no texts at all
    bare.kind = OverlayKind::Banner;
    bare.rect = {Anchor::Bottom, {0.f, 0.05f}, {1.f, 0.1f}};
    bare.buttons = {{"open", "", {Anchor::Bottom, {0.f, 0.05f}, {1.f, 0.1f}}}};
    all.push_back(bare);
    return all;
}

void expectSame(const render::OverlayLook& kept, const render::OverlayLook& fresh, const std::string& what) {
    EXPECT_EQ(kept.slim, fresh.slim) << what;
    EXPECT_EQ(kept.card.y, fresh.card.y) << what;
    EXPECT_EQ(kept.card.height, fresh.card.height) << what;
    ASSERT_EQ(kept.buttons.size(), fresh.buttons.size()) << what;
    for (std::size_t i = 0; i < kept.buttons.size(); ++i) EXPECT_EQ(kept.buttons[i].x, fresh.buttons[i].x) << what;
    ASSERT_EQ(kept.texts.size(), fresh.texts.size()) << what;
    for (std::size_t i = 0; i < kept.texts.size(); ++i) {
        EXPECT_EQ(kept.texts[i].text, fresh.texts[i].text) << what << " text " << i;
        EXPECT_EQ(kept.texts[i].rect.y, fresh.texts[i].rect.y) << what << " text " << i;
        EXPECT_EQ(kept.texts[i].lineHeight, fresh.texts[i].lineHeight) << what << " text " << i;
        EXPECT_EQ(kept.texts[i].colour, fresh.texts[i].colour) << what << " text " << i;
    }
}

TEST(OverlayLook, AKeptLookHoldsWhatAFreshLayoutWouldWhateverCameBefore) {
    ASSERT_TRUE(font().loaded());
    const std::vector<Overlay> all = overlays();
    const glm::vec2 screen{1280.f, 720.f};
    render::OverlayLook kept;
    // Each after each other one: longer before shorter and the other way round.
    for (const Overlay& before : all)
        for (const Overlay& o : all) {
            render::layoutOverlay(before, screen, {}, &font(), kept);
            render::layoutOverlay(o, screen, {}, &font(), kept);
            expectSame(kept, render::layoutOverlay(o, screen, {}, &font()),
                       std::string(overlayKindName(before.kind)) + " then " + overlayKindName(o.kind));
        }
}

TEST(OverlayLook, LayingOutTheOpenOverlaysAgainAllocatesNothing) {
    ASSERT_TRUE(font().loaded());
    const std::vector<Overlay> all = overlays();
    const glm::vec2 screen{1280.f, 720.f};
    render::OverlayLook kept;
    const auto frame = [&] {
        for (const Overlay& o : all) render::layoutOverlay(o, screen, {}, &font(), kept);
    };
    for (int i = 0; i < 5; ++i) frame();  // every storage at its largest
    const long before = testing_support::allocationsSoFar();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(testing_support::allocationsSoFar() - before, 0);
    EXPECT_FALSE(kept.buttons.empty());
}

}  // namespace
