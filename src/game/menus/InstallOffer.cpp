/*
 * Polls the platform's install offer and touches the button only when its shown state differs; a
 * press asks again straight after install() and does not wait for the next frame.
 */
#include "game/menus/InstallOffer.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "game/core/Show.hpp"

namespace quendrel {

void InstallOffer::onFrame() {
    const bool offered = runtime().app().installOffered();
    if (button && isShown(button) != offered) show(button, offered);
}

void InstallOffer::InstallButton() {
    runtime().app().install();
    show(button, runtime().app().installOffered());
}

}  // namespace quendrel
