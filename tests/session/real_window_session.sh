#!/usr/bin/env bash
# A person's session with the real program, in a real window: an Xvfb display with the openbox
# window manager, keys and clicks sent through the X server (XTEST), as a person's would arrive.
#
#   real_window_session.sh QUILLMERE_EXECUTABLE WRITE_PDF_EXECUTABLE
#
# It starts a copy of the program in a fresh directory (so that the settings file lands there)
# with arguments that the program must ignore, adds two PDFs through the real file dialog by typing their names, presses "Generate DJVU",
# answers the closing box, checks both DjVu files with DjVuLibre's tools, runs a batch whose
# converters' windows must stand beside the main window and stop their converters when closed,
# shows the About window
# twice and once after minimising it, closes the main window through the window manager and
# checks the exit status and the settings file.
# Exit 77 (skipped) only when Xvfb or pdf2djvu is missing; any other shortfall fails.
set -euo pipefail

# Bounded as a whole: timeout signals the whole process group, so nothing outlives it.
if [ -z "${QUILLMERE_SESSION_BOUNDED:-}" ]; then
    export QUILLMERE_SESSION_BOUNDED=1
    exec timeout --kill-after=15 240 bash "$0" "$@"
fi

if [ $# -ne 2 ]; then
    echo "usage: $0 QUILLMERE_EXECUTABLE WRITE_PDF_EXECUTABLE" >&2
    exit 2
fi
program=$1
write_pdf=$2

skip() {
    echo "SKIP: $*"
    exit 77
}
step() { echo "-- $*"; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=x_session.sh
. "$here/x_session.sh"

command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
converter=$(command -v pdf2djvu) || skip "pdf2djvu is not installed (Debian package pdf2djvu)"
for tool in openbox xdotool xprop djvudump djvused timeout; do
    command -v "$tool" >/dev/null ||
        x_fail "$tool is missing: run scripts/install-deps.sh --for-tests"
done
[ -x "$program" ] || x_fail "no program at $program"
[ -x "$write_pdf" ] || x_fail "no PDF writer at $write_pdf"

x_session_begin quillmere-session

x_private_home
mkdir -p "$x_work/exe" "$x_work/in"

step "starting Xvfb"
x_start_display 1280x1024
step "starting openbox on $DISPLAY"
x_start_window_manager Clearlooks

# --- the program, in a directory of its own ----------------------------------------------
# A copy, not a link: the program finds its directory through /proc/self/exe, which resolves
# links, and the settings file and the converter belong beside it.
cp "$program" "$x_work/exe/quillmere"
ln -s "$converter" "$x_work/exe/pdf2djvu"
"$write_pdf" "$x_work/in/first.pdf" "$x_work/in/second.pdf"

step "starting the program with arguments that it must ignore, Qt's own among them"
(cd "$x_work/home" && exec "$x_work/exe/quillmere" -qwindowtitle HACKED -reverse -style windows) \
    >"$x_work/logs/quillmere.log" 2>&1 &
x_program_pid=$!
# Found by its own title, which -qwindowtitle would have replaced; -reverse would have mirrored
# the buttons away from the places that the clicks below aim at.
main=$(x_find_window 60 '^Quillmere v2\.1 By Velnoth$')

step "adding two PDFs through the file dialog"
x_add_pdfs "$main" "$x_work/in" first.pdf second.pdf

step "pressing Generate DJVU"
x_activate "$main"
x_click "$main" "${x_button_generate[@]}"
# The closing box is captioned with the application's title, the executable's name.
box=$(x_find_window 120 '^quillmere$')
x_activate "$box"
xdotool key Return
x_wait_for 30 "the closing box to close" x_window_gone '^quillmere$'

step "checking the DjVu files"
for name in first second; do
    djvu="$x_work/in/$name.djvu"
    [ -s "$djvu" ] || x_fail "$djvu is missing or empty"
    djvudump "$djvu" >"$x_work/logs/djvudump-$name.log" 2>&1 || x_fail "djvudump rejects $djvu"
    pages=$(djvused -e n "$djvu") || x_fail "djvused rejects $djvu"
    [ "$pages" = 1 ] || x_fail "$djvu has '$pages' pages, expected 1"
    [ ! -e "$x_work/exe/$name.djvu" ] || x_fail "$name.djvu was left in the program's directory"
done

# --- a visible converter's window: beside the main window, and closing it stops the converter --
step "each converter's window stands beside the main window, inside the screen, not in front"
# A stand-in that converts until it is stopped, and notes its process id.
cat >"$x_work/endless-converter" <<SH
#!/bin/sh
echo \$\$ >>"$x_work/converter-pids"
echo "converting until stopped"
exec sleep 600
SH
chmod +x "$x_work/endless-converter"
ln -sf "$x_work/endless-converter" "$x_work/exe/pdf2djvu"
# frame_of WINDOW: "left top right bottom" of the window with its frame, in screen pixels.
frame_of() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# Searched again until found: a search dies when a window vanishes during it.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible_window "$1")" ]; }
x_activate "$main"
x_click "$main" "${x_button_generate[@]}"
for run in 1 2; do
    x_wait_for 60 "converter $run's window" shown '^pdf2djvu$'
    output=$(visible_window '^pdf2djvu$')
    if [ "$run" = 1 ]; then
        active=$(xdotool getactivewindow)
        [ "$active" = "$main" ] || x_fail "the converter's window took the focus from the main window"
    fi
    read -r ml mt mr mb <<<"$(frame_of "$main")"
    read -r ol ot or ob <<<"$(frame_of "$output")"
    if [ "$ol" -lt "$mr" ] && [ "$ml" -lt "$or" ] && [ "$ot" -lt "$mb" ] && [ "$mt" -lt "$ob" ]; then
        x_fail "the converter's window ($ol,$ot)-($or,$ob) covers the main window ($ml,$mt)-($mr,$mb)"
    fi
    if [ "$ol" -lt 0 ] || [ "$ot" -lt 0 ] || [ "$or" -gt 1280 ] || [ "$ob" -gt 1024 ]; then
        x_fail "the converter's window ($ol,$ot)-($or,$ob) is not inside the screen"
    fi
    step "closing converter $run's window (Alt+F4) stops it; the batch goes on"
    x_activate "$output"
    xdotool key alt+F4
    x_wait_for 30 "converter $run's window to close" unmapped "$output"
done
x_wait_for 120 "the closing box" shown '^quillmere$'
box=$(visible_window '^quillmere$')
while read -r pid; do
    stopped() { ! kill -0 "$1" 2>/dev/null; }
    x_wait_for 30 "converter $pid to be stopped" stopped "$pid"
done <"$x_work/converter-pids"
[ "$(wc -l <"$x_work/converter-pids")" -eq 2 ] || x_fail "not one converter for each PDF"
kill -0 "$x_program_pid" 2>/dev/null || x_fail "the program ended"
x_activate "$box"
xdotool key Return
x_wait_for 30 "the closing box to close" x_window_gone '^quillmere$'
ln -sf "$converter" "$x_work/exe/pdf2djvu"

step "showing the About window twice: it stands in the same place both times"
about_position() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
x_activate "$main"
x_click "$main" "${x_button_about[@]}"
about=$(x_find_window 60 '^About$')
first=$(about_position "$about")
x_activate "$about"
xdotool key alt+F4
x_wait_for 30 "the About window to close" x_window_gone '^About$'
x_activate "$main"
x_click "$main" "${x_button_about[@]}"
about=$(x_find_window 60 '^About$')
second=$(about_position "$about")
if [ -z "$first" ] || [ "$first" != "$second" ]; then
    x_fail "the About window stood at $first when first shown, at $second when shown again"
fi

step "minimising the About window; the About button brings it back"
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
restored_in_front() {
    xprop -id "$1" WM_STATE | grep -q 'window state: Normal' &&
        ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN &&
        [ "$(xdotool getactivewindow)" = "$1" ]
}
xdotool windowminimize "$about"
x_wait_for 30 "the About window to be minimised" iconic "$about"
x_activate "$main"
x_click "$main" "${x_button_about[@]}"
x_wait_for 30 "the About window to be shown again, in front" restored_in_front "$about"

step "closing the main window through the window manager (Alt+F4)"
x_activate "$main"
xdotool key alt+F4
exited() { ! kill -0 "$x_program_pid" 2>/dev/null; }
x_wait_for 60 "the program to end after its window was closed" exited
status=0
wait "$x_program_pid" || status=$?
x_program_pid=
[ $status -eq 0 ] || x_fail "the program exited with status $status"

step "checking the settings file"
settings="$x_work/exe/QuillmereSettings.ini"
[ -f "$settings" ] || x_fail "no settings file beside the executable"
expected='[Settings]
Resolution=300
IsAntialias=0
IsNoMetadata=0
IsNoOutline=0
IsNoHyperlinks=0
IsNoText=0
IsHide=0
IsSelectPages=0
FromPage=1
ToPage=1'
if [ "$(tr -d '\r' <"$settings")" != "$expected" ] || [ "$(wc -l <"$settings")" -ne 11 ]; then
    echo "settings file:" >&2
    cat -A "$settings" >&2
    x_fail "the settings file does not hold the eleven expected lines"
fi

echo "PASS: real-window session"
