#pragma once
// The stars on a level's card: as many lit as the level's best win kept, the
// rest dim. Read from the store every frame, as the locks are.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace quendrel {

class LevelCardStars : public Cloneable<LevelCardStars> {
public:
    int level = 1;
    std::vector<Ref<Image>> stars;  // left to right
    Colour lit{1.f, 0.8f, 0.15f, 1.f};
    Colour dim{0.3f, 0.32f, 0.4f, 0.9f};

    void onFirstFrame() override { refresh(); }
    void onFrame() override { refresh(); }

    int litCount() const;

private:
    void refresh();
};

}  // namespace quendrel
