#!/usr/bin/env bash
# The standalone program's window under a real window manager (openbox) on a 1920 x 1080 screen, as on an ordinary
# desktop. Opening and closing a page changes the window's width alone, wherever the window stands (first where it
# opened, at once), at scale 1 and at 1.25; where the screen cannot hold the wider window the window manager moves it,
# and the scale stays; the window always holds the whole editor. A window manager answers each size the program asks
# for with configure events, which may still carry the size before; the other window tests run without one.
#
#     window-manager-acceptance.sh STANDALONE_PROGRAM ARTEFACT_DIR
#
# Screenshots, the settings file and the logs go to ARTEFACT_DIR, as the standalone acceptance test leaves them.
set -euo pipefail

program="$1"
artefacts="$2"
source "$(dirname "${BASH_SOURCE[0]}")/standalone-driver.sh"

# start_desktop WIDTHxHEIGHT: a display of that size with openbox running on it.
start_desktop() {
    start_display "$1"
    openbox --sm-disable >>"$artefacts/openbox.log" 2>&1 &
    pids+=($!)
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_for 30 "the window manager" wm_running
}

start_desktop 1920x1080
start_audio

# The program's window on the screen: "WIDTHxHEIGHT+X+Y".
window_geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { printf "%dx%d+%d+%d\n", w, h, x, y }'
}
window_at() { [[ "$(window_geometry)" == *"+$1+$2" ]]; }
# The window as wide as the editor and its frame: no part of the editor is cut off, and no strip is left beside it
# (within the surface's rounding at scales between whole pixels).
window_holds_editor() {
    local excess=$(($(window_geometry | cut -dx -f1) - frame_width - editor_w))
    ((excess >= -2 && excess <= 2))
}

# place X Y: the window moved there through the window manager.
place() {
    xdotool windowmove "$window" "$1" "$2"
    wait_for 20 "the window at ($1, $2)" editor_settled window_at "$1" "$2"
}

# The editor's sizes at its present scale, as its surface measures on screen (the scaled content's area, rounded out):
# its height and closed width now, its open width once the page has been open at this scale.
page_sizes() {
    editor_geometry || fail "the editor's surface is gone"
    height=$editor_h closed_width=$editor_w open_width_now=
}
# The page open at the same height, as wide as the design's open width at that height (within a pixel's rounding),
# and as wide as it was open before at this scale.
open_at_scale() {
    ((editor_h == height)) || return 1
    [[ -z "$open_width_now" ]] || ((editor_w == open_width_now)) || return 1
    window_holds_editor || return 1
    awk -v w="$editor_w" -v h="$height" -v ow="$open_width" -v d="$design_height" \
        'BEGIN { e = w - ow * h / d; exit !(e > -2 && e < 2) }'
}
closed_at_scale() { editor_size_is "$closed_width" "$height" && window_holds_editor; }

# switch_page open|closed: one click on the Effects switch; the editor settles with that page state at its scale.
switch_page() {
    click "${effects_toggle[@]}"
    wait_for 20 "the page $1 at ${closed_width}x$height's scale" editor_settled "$1_at_scale"
    [[ "$1" == closed ]] || open_width_now=$editor_w
}

# Opens and closes the page with the window at X Y (where it is, without them), and prints the window's sizes.
page_round_trip() {
    local where="where it opened" before opened closed
    if (($# == 2)); then
        place "$1" "$2"
        where="placed at ($1, $2)"
    fi
    before="$(window_geometry)"
    switch_page open
    opened="$(window_geometry)"
    shot "open-${where//[^a-z0-9]/-}-height-$height"
    switch_page closed
    closed="$(window_geometry)"
    echo "window $where: $before; page open: $opened; closed: $closed"
}

start_program
check "the editor opens at scale 1" editor_size_is 800 800
page_sizes
frame_width=$(($(window_geometry | cut -dx -f1) - editor_w))

# At once, where the window opened: the window manager may still be answering the program's first sizes.
page_round_trip
# Scale 1: at the top-left corner; where the wider window does not fit and the window manager moves it; where it fits.
page_round_trip 0 0
page_round_trip 900 300
page_round_trip 300 150

# Clicks in quick succession: every size the window passes through keeps the height.
place 300 150
for i in $(seq 1 10); do
    click "${effects_toggle[@]}"
    sleep 0.05
done
either_page() { closed_at_scale || open_at_scale; }
wait_for 20 "the editor at the same scale after quick clicks" editor_settled either_page
echo "after ten quick clicks: $(window_geometry), editor ${editor_w}x$editor_h"
closed_at_scale || switch_page closed

# The window's right side dragged 150 pixels out by the window manager (openbox's Alt and right-button drag, from the
# window's right half): the width alone changes, so the scale stays and the window comes back to the editor's width.
xdotool mousemove $((editor_x + editor_w - 40)) $((editor_y + editor_h / 2)) keydown alt mousedown 3
for i in $(seq 1 10); do
    xdotool mousemove $((editor_x + editor_w - 40 + 15 * i)) $((editor_y + editor_h / 2))
    sleep 0.03
done
xdotool mouseup 3 keyup alt
wait_for 20 "the window back at the editor's width at the same scale" editor_settled closed_at_scale
echo "after the side dragged out: $(window_geometry), editor ${editor_w}x$editor_h"

# About scale 1.2, by the resize corner, from the top-left corner where the taller window fits; then with the window where
# the wider one does not fit.
place 0 0
drag_corner 160 160
wait_for 20 "the window to grow to about scale 1.2" editor_settled eval '((editor_h >= 920 && editor_h <= 1000))'
page_sizes
echo "scaled to ${closed_width}x$height"
page_round_trip 0 0
page_round_trip 600 0

quit_program
scale="$(state attr:.@scale_fac_id)"
# The surface measures the scaled content rounded out: within a pixel of the stored scale's height.
scale_height() { awk -v s="$1" -v h="$height" -v d="$design_height" 'BEGIN { e = s * d - h; exit !(e > -1.5 && e < 1.5) }'; }
check "the scale is stored ($scale, for a surface $height high)" scale_height "$scale"
check "the page is stored closed" test "$(state attr:./NonAudioParameters@audioPanel)" = 0

# A laptop's 1366 x 768 screen, on a display of its own: the window, stored at about 1.2, opens at the largest scale
# that leaves room for its title bar (0.86, 688 pixels high), wholly on the screen; quitting clicks its title bar.
start_desktop 1366x768
start_program
window_on_screen() {
    local geometry x y w h
    geometry="$(window_geometry)"
    [[ "$geometry" =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || return 1
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    ((x >= 0 && y >= 0 && x + w <= 1366 && y + h <= 768))
}
check "the editor opens at scale 0.86 on the small screen" editor_size_is 688 688
check "the window is wholly on the small screen ($(window_geometry))" window_on_screen
shot "small-screen"
quit_program
check "the scale that fits is stored" same_number "$(state attr:.@scale_fac_id)" 0.86

echo "window manager acceptance: all steps passed; screenshots in $artefacts"
