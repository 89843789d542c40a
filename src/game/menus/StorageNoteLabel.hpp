#pragma once
// The settings panel's line on where progress is kept (in a browser: whether the
// browser has promised not to clear it). The platform sets the words; they can
// change while the panel is open (the browser answers a little later).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

class StorageNoteLabel : public Cloneable<StorageNoteLabel> {
public:
    Ref<Text> text;

    void onFrame() override;
};

}  // namespace quendrel
