#!/bin/bash
# Opens every map under assets/levels with the Tiled editor (offscreen), has it write the map
# back out, and checks that the game's map builder makes the same world from both (a hash of
# the built tree, from build/asan/mekkanaut_maps_check or $MAPS_CHECK). Without Tiled installed
# it says so and passes.
set -u
cd "$(dirname "$0")/../.."
checker=${MAPS_CHECK:-build/asan/mekkanaut_maps_check}
if ! command -v tiled >/dev/null; then
    echo "maps-check: the Tiled editor is not installed (make deps installs it); nothing checked"
    exit 0
fi
if [ ! -x "$checker" ]; then
    echo "maps-check: $checker is missing (build it first)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The copy keeps the folders, so each map finds its tilesets beside it as in the game.
cp -r assets/levels "$work/levels"
failed=0
count=0
while IFS= read -r map; do
    rel=${map#assets/levels/}
    export_path="$work/levels/${rel%.tmj}.tiled-export.tmj"
    if ! QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" tiled --export-map json "$work/levels/$rel" "$export_path" \
        >"$work/tiled.log" 2>&1 || [ ! -s "$export_path" ]; then
        echo "FAIL $rel: Tiled did not export it"
        cat "$work/tiled.log"
        failed=1
        continue
    fi
    hashes=$("$checker" "$work/levels/$rel" "$export_path" 2>"$work/check.log" | cut -d' ' -f1)
    if [ "$(echo "$hashes" | wc -l)" -ne 2 ] || [ "$(echo "$hashes" | sort -u | wc -l)" -ne 1 ]; then
        echo "FAIL $rel: the re-exported map builds another world ($(echo $hashes))"
        grep -i -m5 "warn\|error" "$work/check.log"
        failed=1
    else
        echo "ok   $rel $(echo "$hashes" | head -1)"
    fi
    count=$((count + 1))
done < <(find assets/levels -name '*.tmj' | sort)
echo "maps-check: $count maps"
exit $failed
