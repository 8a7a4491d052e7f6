# Sourced by the scripts that use the built standalone program as a person would: a virtual display and a JACK
# server of their own, a temporary HOME, and the program driven with real X pointer and key events (xdotool) and
# seen from outside (window geometry, screenshots, the settings file).
#
# The sourcing script sets `program` and `artefacts` first, then calls start_display and start_audio, and
# start_program for each run of the program.

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
state_tool=(python3 "$here/standalone_state.py")

# The editor's design space (800 x 800, 1297 wide with the advanced panel open), from the layouts in
# source/editor/shell, hexagon, pages and presets.
design_height=800
open_width=1297
effects_toggle=(748 364)
aside=(1292 400) # the margin right of the advanced panel's card: nothing there

rm -rf "$artefacts"
mkdir -p "$artefacts"
work="$(mktemp -d "${TMPDIR:-/tmp}/torvel-standalone.XXXXXX")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
settings_file="$HOME/.config/Torvel Ferrane.settings"
preset_root="$HOME/.config/Brisal Audio/Torvel Ferrane/Presets"

pids=()
cleanup() {
    local status=$?
    ((status == 0)) || echo "$(basename "$0"): stopped with status $status after step ${step:-0}" >&2
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [[ -f "$settings_file" ]] && cp "$settings_file" "$artefacts/" || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
    echo "FAIL: $*" >&2
    shot "failure" || true
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "timed out after ${seconds}s waiting for $what (editor ${editor_w:-?}x${editor_h:-?})"
        sleep 0.1
    done
}

step=0
# The editor is drawn by its OpenGL thread a frame or two after a change: a picture waits for them.
shot() {
    sleep 0.4
    step=$((step + 1))
    echo "[${SECONDS}s] step $step: $1"
    import -window root "$(printf '%s/%02d-%s.png' "$artefacts" "$step" "$1")"
}

# --- The display and the audio server ---------------------------------------------------------------------------
# start_display WIDTHxHEIGHT: a display of our own, whatever display runs us.
start_display() {
    exec 3< <(Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp 2>"$artefacts/xvfb.log")
    pids+=($!)
    read -r -t 30 display_number <&3 || fail "Xvfb did not start"
    export DISPLAY=":$display_number"
}

# A JACK server on the dummy driver, under a name of our own; the program's settings point its audio at it (JUCE
# names a JACK device after the client of its ports).
start_audio() {
    export JACK_DEFAULT_SERVER="torvel-standalone-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$artefacts/jackd.log" 2>&1 &
    pids+=($!)
    jack_ready() { jack_lsp | grep -q '^system:playback_1$'; }
    wait_for 30 "the JACK server" jack_ready

    cat >"$settings_file" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000" audioDeviceBufferSize="256"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
SETTINGS
}

app_pid=
window=
start_program() {
    "$program" >>"$artefacts/standalone.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    find_window() { window="$(xdotool search --onlyvisible --name '^Torvel Ferrane$' | head -n 1)" && [[ -n "$window" ]]; }
    wait_for 60 "the program's window" find_window
    # Audio runs: the program's ports are connected to the dummy device's.
    wait_for 30 "the program's audio ports" audio_connected
    wait_for 30 "the editor's surface" editor_geometry
    wait_for 30 "the editor's first frame" editor_drawn
}
audio_connected() { jack_lsp -c | grep -A1 '^system:playback_1$' | grep -q ':out_1$'; }

# The editor's OpenGL surface is the window's one child: its place and size are the editor's.
editor_geometry() {
    local line
    line="$(xwininfo -tree -id "$window" | grep -E '^ +0x[0-9a-f]+ .*: \(.*\) +[0-9]+x[0-9]+\+' | head -n 1)"
    [[ "$line" =~ ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+\ +\+(-?[0-9]+)\+(-?[0-9]+) ]] || return 1
    editor_w=${BASH_REMATCH[1]} editor_h=${BASH_REMATCH[2]} editor_x=${BASH_REMATCH[3]} editor_y=${BASH_REMATCH[4]}
    ((editor_h > 0))
}
editor_size_is() { editor_geometry && ((editor_w == $1 && editor_h == $2)); }

# Design coordinates to the screen, at the editor's scale (its height over the design height).
to_screen() {
    screen_x=$(awk -v o="$editor_x" -v v="$1" -v h="$editor_h" -v d="$design_height" 'BEGIN { printf "%d", o + v * h / d + 0.5 }')
    screen_y=$(awk -v o="$editor_y" -v v="$2" -v h="$editor_h" -v d="$design_height" 'BEGIN { printf "%d", o + v * h / d + 0.5 }')
}
hover() {
    to_screen "$1" "$2"
    xdotool mousemove "$screen_x" "$screen_y"
}
# As a quick hand clicks: the pointer jumps onto the control and presses it at once. The program must take every
# click, however soon it follows the move or the last action, and however busy the program is.
click() {
    hover "$1" "$2"
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
}
# drag X1 Y1 X2 Y2 [STEPS]: pressed at the first point, moved in steps to the second, released there.
drag() {
    local steps="${5:-12}" i
    hover "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    for ((i = 1; i <= steps; ++i)); do
        to_screen $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
        xdotool mousemove "$screen_x" "$screen_y"
        sleep 0.03
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}

# Pixels of a design-space rectangle on the screen: per channel (red, green, blue), the smallest, the largest and the
# mean value (0 to 1).
region_stats() {
    to_screen "$1" "$2"
    local x=$screen_x y=$screen_y
    to_screen $(($1 + $3)) $(($2 + $4))
    read -r -a stats < <(import -window root -crop "$((screen_x - x))x$((screen_y - y))+$x+$y" png:- |
        /usr/bin/convert - -separate -format '%[fx:minima] %[fx:maxima] %[fx:mean] ' info:)
}
# Anything but black: the editor has drawn its first frame.
editor_drawn() {
    region_stats 300 300 200 200
    awk -v r="${stats[1]}" -v g="${stats[4]}" -v b="${stats[7]}" 'BEGIN { exit !(r > 0.5 || g > 0.5 || b > 0.5) }'
}
# click_acts X Y CONDITION...: one click, then the pointer moves aside (so that the control shows its own state
# rather than its hover look) and the run waits for what the click must make true. A click that does not act fails
# the run, with the step's screenshot: it is never clicked again.
click_acts() {
    local x="$1" y="$2"
    shift 2
    click "$x" "$y"
    hover "${aside[@]}"
    wait_for 20 "the click at ($x, $y) to make this true: $* (pixels: ${stats[*]:-})" "$@"
}

# drag_corner DX DY: the editor's resize corner (its bottom-right twentieth) pressed, dragged by DX, DY screen pixels
# in ten steps and released.
drag_corner() {
    editor_geometry || fail "the editor's surface is gone"
    local corner_x=$((editor_x + editor_w - 8)) corner_y=$((editor_y + editor_h - 8)) i
    xdotool mousemove "$corner_x" "$corner_y"
    sleep 0.2
    xdotool mousedown 1
    for i in $(seq 1 10); do
        xdotool mousemove $((corner_x + $1 * i / 10)) $((corner_y + $2 * i / 10))
        sleep 0.03
    done
    sleep 0.2
    xdotool mouseup 1
}

# editor_settled COMMAND...: the editor's place and size are what they were at the last look, half a second before
# (the last moves of a drag, and a window manager's answers, arrive late on a busy machine), and COMMAND holds.
settled_geometry=
editor_settled() {
    local previous="$settled_geometry"
    editor_geometry || return 1
    settled_geometry="${editor_w}x${editor_h}+${editor_x}+${editor_y}"
    [[ "$settled_geometry" == "$previous" ]] || { sleep 0.4; return 1; }
    "$@"
}

program_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
# The close button at the right end of the window's title bar, pressed again while the program is still there.
close_clicked() {
    local X Y WIDTH HEIGHT SCREEN WINDOW i geometry
    # The window may already be gone while the program is still saving and closing down.
    geometry="$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || { program_gone; return; }
    eval "$geometry"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 60)) mousemove $((X + WIDTH - 20)) $((Y + 17))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    for ((i = 0; i < 30; ++i)); do
        program_gone && return 0
        sleep 0.1
    done
    echo "close button at $((X + WIDTH - 20)),$((Y + 17)) of ${WIDTH}x${HEIGHT}+$X+$Y: still running" >&2
    return 1
}
quit_program() {
    wait_for 30 "the program to quit" close_clicked
    wait "$app_pid" || fail "the program exited with status $?"
}

state() { "${state_tool[@]}" "settings:$settings_file" "$@"; }
# Within a thousandth (values pass through float parameters).
same_number() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && b != "" && (a - b) ^ 2 < 1e-6) }'; }
check() {
    local what="$1"
    shift
    "$@" || fail "$what"
    echo "ok: $what"
}

