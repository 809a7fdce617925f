#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real program: the main window with a few PDFs listed
# and the About window, each with its window-manager frame, on a private Xvfb display with
# openbox. Builds first (into build/ or $QUILLMERE_BUILD_DIR).
#
#   bash scripts/screenshots.sh
#
# Installs what it needs first (scripts/install-deps.sh --for-bench: Xvfb, openbox, xdotool,
# ImageMagick's `import`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLMERE_BUILD_DIR:-$root/build}
docs=$root/docs

# shellcheck source-path=SCRIPTDIR source=../tests/session/x_session.sh
. "$root/tests/session/x_session.sh"

"$root/scripts/install-deps.sh" --for-bench
for tool in Xvfb openbox xdotool xprop import; do
    command -v "$tool" >/dev/null ||
        x_fail "$tool is missing"
done

"$root/scripts/build.sh" --log-level=WARNING
cmake --build "$build" --target quillmere write_pdf >/dev/null

# A short directory, so that the listed paths show their file names.
x_session_begin shots

x_private_home
x_start_display 1024x768
x_start_window_manager Clearlooks

mkdir -p "$x_work/exe" "$x_work/Documents"
cp "$build/quillmere" "$x_work/exe/quillmere"
pdfs=("Annual report.pdf" "Field notes.pdf" "Letter to the editor.pdf" "Thesis draft.pdf")
for pdf in "${pdfs[@]}"; do
    "$build/tests/session/write_pdf" "$x_work/Documents/$pdf"
done

(cd "$x_work/home" && exec "$x_work/exe/quillmere") >"$x_work/logs/quillmere.log" 2>&1 &
x_program_pid=$!
main=$(x_find_window 60 '^Quillmere v2\.1 By Velnoth$')
x_add_pdfs "$main" "$x_work/Documents" "${pdfs[@]}"

# shoot WINDOW FILE: the window as it stands on the screen, frame and title bar included.
shoot() {
    x_activate "$1"
    sleep 1 # let the window finish painting after it gained the focus
    import -display "$DISPLAY" -window "$1" -frame "$2"
    echo "wrote $2"
}

mkdir -p "$docs"
shoot "$main" "$docs/main-window.png"

x_click "$main" "${x_button_about[@]}"
about=$(x_find_window 60 '^About$')
shoot "$about" "$docs/about-window.png"
