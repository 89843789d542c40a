#include "game/menus/StorageNoteLabel.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"

namespace quendrel {

void StorageNoteLabel::onFrame() {
    Text* t = text.get();
    if (!t) return;
    const std::string& note = runtime().app().storageNote();
    if (t->text != note) t->text = note;  // copied only when it changes: no text made every frame
}

}  // namespace quendrel
