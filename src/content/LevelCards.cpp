/*
 * Adds the star row and the Practice button of one level to a level selection page. Both are
 * placed relative to the card's own placement, so they follow it when the card moves. The level
 * number goes into the object names and into both components.
 */
#include "content/LevelCards.hpp"

#include <string>

#include "engine/view/Sprites.hpp"
#include "game/menus/LevelCardStars.hpp"
#include "game/menus/PracticeChoice.hpp"

namespace quendrel::content {

void addLevelCardExtras(UiKit& ui, Runtime& rt, SceneObject& page, int level, const Placement& card,
                        int buttonOrder) {
    const std::string n = std::to_string(level);
    SceneObject& row = rt.createObject("CardStars" + n, &page);
    LevelCardStars& stars = row.add<LevelCardStars>();
    stars.level = level;
    constexpr float kStar = 0.075f;
    // i - 1 centres the row: the stars stand at -0.09, 0 and 0.09 from the card's middle.
    for (int i = 0; i < 3; ++i) {
        // Along the card's top edge, clear of the lock in its middle.
        const glm::vec2 at = card.offset + glm::vec2{0.09f * static_cast<float>(i - 1), card.size.y * 0.5f - 0.07f};
        // On the page itself, as the lock is: drawn over the card's button.
        stars.stars.emplace_back(&ui.image("CardStar" + n + "_" + std::to_string(i + 1), &page,
                                           {card.anchor, at, {kStar, kStar}}, sprites::kStar, stars.dim,
                                           buttonOrder + 3));
    }

    SceneObject& holder = rt.createObject("Practice" + n, &page);
    // Created before the button, which takes this component as the target of its click.
    PracticeChoice& practice = holder.add<PracticeChoice>();
    practice.level = level;
    const Placement under{card.anchor, card.offset - glm::vec2{0.f, card.size.y * 0.5f + 0.1f}, {0.3f, theme::kMinTarget}};
    Button& b = ui.button("PracticeButton" + n, &holder, under, sprites::kPanel, theme::kQuiet,
                          "Practice", practice, &PracticeChoice::PracticeButton, buttonOrder);
    practice.button = &b.object();
}

}  // namespace quendrel::content
