#!/bin/sh
# Draws the pictures of the README and docs/ again, from the game itself, so
# they always show today's look: the screenshot tests that show each thing
# keep their 16:9 shot (QUENDREL_DOCS), the program draws the main screen and
# level 4, and the browser check's phone and gamepad shots are copied over
# when it has run (scripts/web-check.sh).
#   scripts/docs-pictures.sh [build folder]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
docs=$root/docs
if [ ! -x "$build/quendrel" ]; then
    echo "docs-pictures: $build/quendrel is missing; run scripts/build.sh first." >&2
    exit 1
fi
export SDL_VIDEODRIVER=offscreen
QUENDREL_DOCS=$docs ctest --test-dir "$build" --output-on-failure -j4 \
    -R '^(PlayThroughProgramTest\.LevelOneFromTheFirstCarToTheCompletePanel$|(LevelShowcaseTest|ParkingAidsScreenshotTest|StarsScreenshotTest|Shapes/CompletePanelStarsTest)\.)'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Offline, so the games-services sign-in prompt stays away from the pictures.
"$build/quendrel" --offline --data-dir "$scratch/menu" --width 1280 --height 720 --frames 240 \
    --screenshot "$docs/menu.png"
# Level 4 as a player meets it after the first level's tutorial.
mkdir -p "$scratch/level4"
printf '{"quendrel-settings": 1, "values": {"Tutorial": 1, "Controller": 1}}\n' >"$scratch/level4/settings.json"
"$build/quendrel" --offline --data-dir "$scratch/level4" --level 4 --width 1280 --height 720 --frames 150 \
    --screenshot "$docs/level04-after.png"

shots=$root/build-web/test-screens
copy_shot() {
    if [ -f "$shots/$1" ]; then cp "$shots/$1" "$docs/$2"; else echo "docs-pictures: no $shots/$1; run scripts/web-check.sh for docs/$2."; fi
}
copy_shot 6-driving.png phone.png
copy_shot pad-focus-ring.png gamepad-focus-ring.png
echo "docs-pictures: the pictures in $docs are drawn again."
