#include "game/hud/LevelProgressLabel.hpp"

#include <charconv>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Practice.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"

namespace quendrel {

std::string LevelProgressLabel::words(int level, int car, int cars) {
    std::string s;
    writeWords(s, level, car, cars);
    return s;
}

void LevelProgressLabel::writeWords(std::string& out, int level, int car, int cars) {
    char digits[16];
    // The longest int, -2147483648, takes 11 characters, so the buffer holds any value and the
    // conversion needs no error check.
    const auto number = [&](int n) { out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr); };
    out.assign("Level ");
    number(level);
    if (cars <= 0) return;
    out.append("  -  Car ");
    number(car);
    out.append(" of ");
    number(cars);
}

void LevelProgressLabel::onFrame() {
    Text* t = text.get();
    if (!t) return;
    const GameManager* cars = GameManager::Instance(runtime());
    const General* hub = General::Instance(runtime());
    int count = 0, inPlay = 1;
    if (cars) {
        count = static_cast<int>(cars->playerCar.size());
        for (int k = 0; k < count; ++k)
            if (hub && entry(cars->playerCar, k) == hub->activeCarController.get()) inPlay = k + 1;
    }
    // Made again only when what it says changes: a new text every frame would allocate.
    // A practice names the lot practised, whatever level is stored.
    const int level = Practice::levelInPlay(runtime());
    if (t == shownOn_ && level == level_ && inPlay == car_ && count == cars_) return;
    writeWords(t->text, level, inPlay, count);  // in place: the text keeps its storage
    shownOn_ = t;
    level_ = level;
    car_ = inPlay;
    cars_ = count;
}

}  // namespace quendrel
