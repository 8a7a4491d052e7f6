#!/usr/bin/env bash
# The standalone program used as a person would: started on its own virtual display with audio running through a
# JACK server on the dummy driver, driven with real X pointer and key events (xdotool), then quit and started again.
#
#     standalone-acceptance.sh STANDALONE_PROGRAM ARTEFACT_DIR
#
# Each step leaves a screenshot in ARTEFACT_DIR (numbered, in order; looked at, never compared), together with the
# run's settings file, the saved preset and the logs. Its effects are checked from outside: the window's size, the
# JACK graph, the preset file and the processor state the program keeps in its settings file.
set -euo pipefail

program="$1"
artefacts="$2"
source "$(dirname "${BASH_SOURCE[0]}")/standalone-driver.sh"

# Points in the editor's design space, from the layouts in source/editor/shell, hexagon, pages and presets.
path_toggle=(748 412)
drive_knob=(868 234)      # Effects page, Distortion: first knob of the second section
drive_handle=(895 216)    # its handle, above its right
east_corner=(681 399)     # end of the third axis: the drop target of source 3
panel_close=(714 445)     # the close button of the modulation panel a drop opens
record_switch=(1008 339)  # Path page: the Record / Draw switch (one toggle; it opens on Draw)
add_tool=(1127 401)       # the pen-with-plus drawing tool
arm_record=(862 407)      # the record button, in record mode
path_play=(862 549)       # the timeline's Play
preset_bar=(410 56)
preset_save=(585 56)      # shows while the pointer is over the bar
name_field=(420 380)      # save window
save_button=(440 482)
save_margin=(258 470)     # a bare strip of the save window, left of its message
hexagon_centre=(399 399)
preset_name="Acceptance Gesture"

# A display large enough for the widest window (1297 x 1.25 plus its frame, wherever it was placed).
start_display 2560x1600
start_audio

# --- Helpers of this run's checks --------------------------------------------------------------------------------
# Something drawn dark or saturated there (an icon, a handle), on the light background.
has_ink() {
    region_stats "$@"
    awk -v r="${stats[0]}" -v g="${stats[3]}" -v b="${stats[6]}" 'BEGIN { exit !(r < 0.6 || g < 0.6 || b < 0.6) }'
}
# White all over: a window of the preset bar (the background around it is tinted).
is_white() {
    region_stats "$@"
    awk -v r="${stats[0]}" -v g="${stats[3]}" -v b="${stats[6]}" 'BEGIN { exit !(r > 0.97 && g > 0.97 && b > 0.97) }'
}
# Black: the drawn path's line (the colours of the blob behind it never go that dark in all three channels).
is_black_somewhere() {
    region_stats "$@"
    awk -v r="${stats[0]}" -v g="${stats[3]}" -v b="${stats[6]}" 'BEGIN { exit !(r < 0.25 && g < 0.25 && b < 0.25) }'
}
# A red line on the light ground (a selected control's frame), where a plain frame is light grey.
framed_red() {
    region_stats "$@"
    awk -v r="${stats[0]}" -v g="${stats[3]}" 'BEGIN { exit !(g < 0.78 && r > 0.93) }'
}
# Red on the whole: a switched-on control's fill.
is_red() {
    region_stats "$@"
    awk -v r="${stats[2]}" -v g="${stats[5]}" 'BEGIN { exit !(r > 0.8 && g < 0.7) }'
}
# --- First run: use it ------------------------------------------------------------------------------------------
start_program
check "the editor opens at scale 1" editor_size_is 800 800
shot "started"

panel_open() { editor_size_is "$open_width" 800; }
click_acts "${effects_toggle[@]}" panel_open
shot "effects-page"

# The Drive knob, dragged upwards.
drag "${drive_knob[@]}" "${drive_knob[0]}" $((drive_knob[1] - 80))
shot "knob-moved"

# Over the knob its handle shows; the handle is dragged onto the east corner.
hover "${drive_knob[@]}"
handle_shows() { has_ink $((drive_handle[0] - 4)) $((drive_handle[1] - 4)) 8 8; }
wait_for 10 "the Drive handle" handle_shows
drag "${drive_handle[@]}" "${east_corner[@]}" 20
shot "handle-dropped"
panel_shown() { is_white 660 614 20 10; } # the panel's frosted card, where the page's tinted ground is otherwise
wait_for 10 "the modulation panel the drop opened" panel_shown
click_acts "${panel_close[@]}" eval '! panel_shown'

# The page's states, seen on screen: the selected half of the switch and the selected tool are framed in red, the
# armed record button is filled red.
record_mode() { framed_red 1000 316 16 8; }
draw_mode() { framed_red 900 316 16 8; }
armed() { is_red 869 412 4 4; }
disarmed() { ! armed; }
add_tool_on() { framed_red 1120 381 14 6; }
playing() { is_red 874 547 4 4; }
stopped() { ! playing; }

path_page() { draw_mode || record_mode; }
click_acts "${path_toggle[@]}" path_page
check "the Path page opens on Draw" draw_mode
shot "path-page"

# Draw mode: the pen tool, four points clicked into the hexagon at once, then played.
click_acts "${add_tool[@]}" add_tool_on
for point in "300 300" "500 280" "540 480" "330 520"; do
    click $point
done
drawn_segment_middle=(510 372) # around the middle of the second segment
drawn_path_shown() { is_black_somewhere "${drawn_segment_middle[@]}" 20 16; }
wait_for 10 "the drawn path" drawn_path_shown
click_acts "${path_play[@]}" playing
shot "path-drawn"

# Record: armed (which stops the playback), the magnet (which follows the pointer) moved around the centre, stopped;
# then played back. The drawn path stays as it was.
click_acts "${record_switch[@]}" record_mode
click_acts "${arm_record[@]}" armed
check "arming stopped the playback" stopped
hover "${hexagon_centre[@]}"
for angle in $(seq 0 12 360); do
    read -r px py < <(awk -v a="$angle" -v cx="${hexagon_centre[0]}" -v cy="${hexagon_centre[1]}" \
        'BEGIN { r = 3.14159265 * a / 180; printf "%d %d\n", cx + 60 * cos(r), cy + 60 * sin(r) }')
    to_screen "$px" "$py"
    xdotool mousemove "$screen_x" "$screen_y"
    sleep 0.04
done
shot "recording"
click_acts "${arm_record[@]}" disarmed
click_acts "${path_play[@]}" playing
shot "playing"

# Back to the drawn path, which plays on.
click_acts "${record_switch[@]}" draw_mode
wait_for 10 "the drawn path" drawn_path_shown
check "the drawn path plays" playing
shot "drawn-path-again"

# Save a preset through the save window: the bar's save button, which shows while the pointer is over the bar,
# clicked in the same jump that reaches the bar; a typed name, Save.
# The save window is white where the page is tinted; the browser, which a click on the bar itself opens, is white
# far to its left too.
browser_open() { is_white 100 450 20 10; }
save_window_shown() { is_white "${save_margin[@]}" 20 10 && ! browser_open; }
click_acts "${preset_save[@]}" save_window_shown
shot "save-window"
click "${name_field[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "$preset_name"
shot "name-typed"
click "${save_button[@]}"
preset_file="$preset_root/$preset_name.qva"
wait_for 10 "the preset file" test -s "$preset_file"
cp "$preset_file" "$artefacts/"
shot "preset-saved"

# Scale 1.25: the editor's resize corner dragged until the window is 1000 high, and settled there.
drag_corner 330 200
wait_for 20 "the window to grow to about scale 1.25" editor_settled eval '((editor_h >= 960 && editor_h <= 1040))'
echo "scaled to ${editor_w}x${editor_h}"
scaled_w=$editor_w scaled_h=$editor_h
shot "scaled"

quit_program

# --- What the first run left -------------------------------------------------------------------------------------
check "audio stays on the JACK server" test "$(state device:deviceType)" = JACK
drive="$(state param:distortiondistodrive)"
check "the knob moved the drive ($drive)" awk -v v="$drive" 'BEGIN { exit !(v > 0) }'
assignment="$(state param:assignationAssign6)"
check "the handle assigned the drive to the east corner's source ($assignment)" same_number "$assignment" 3
drawn="$(state count:./magnetDrawnPath/point)"
check "the drawn path has its four points ($drawn)" test "$drawn" -eq 4
recorded="$(state count:./magnetPath/point)"
check "the gesture was recorded ($recorded points)" test "$recorded" -ge 10
check "the path plays" same_number "$(state param:timelineplay)" 1
scale="$(state attr:.@scale_fac_id)"
check "the scale is stored ($scale)" same_number "$scale" "$(awk -v h="$scaled_h" 'BEGIN { print h / 800 }')"
check "the Path page is open" test "$(state attr:./NonAudioParameters@slvPanel)" = 1
check "the current preset is the saved file" test "$(state attr:./Curr_Preset@Curr_File)" = "$preset_file"
preset() { "${state_tool[@]}" "preset:$preset_file" "$@"; }
check "the preset holds the drive" same_number "$(preset param:distortiondistodrive)" "$drive"
check "the preset holds the assignment" same_number "$(preset param:assignationAssign6)" 3
check "the preset holds the drawn path" test "$(preset count:./magnetDrawnPath/point)" -eq 4
cp "$settings_file" "$artefacts/first-run.settings"

# --- Second run: everything came back ----------------------------------------------------------------------------
start_program
check "the window reopens at the stored scale (${scaled_w}x${scaled_h})" editor_size_is "$scaled_w" "$scaled_h"
wait_for 15 "the drawn path on the reopened hexagon" drawn_path_shown
shot "restarted"
quit_program

# The restored state is what the second run saved again.
check "the drive came back" same_number "$(state param:distortiondistodrive)" "$drive"
check "the assignment came back" same_number "$(state param:assignationAssign6)" 3
check "the drawn path came back" test "$(state count:./magnetDrawnPath/point)" -eq 4
check "the recording came back" test "$(state count:./magnetPath/point)" -eq "$recorded"
check "the scale came back" same_number "$(state attr:.@scale_fac_id)" "$scale"
check "the preset came back" test "$(state attr:./Curr_Preset@Curr_File)" = "$preset_file"
check "the preset file is still there" test -s "$preset_file"

echo "acceptance: all steps passed; screenshots in $artefacts"
