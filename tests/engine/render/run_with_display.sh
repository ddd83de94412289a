#!/usr/bin/env sh
# Runs a test program that needs a display: as it is when DISPLAY is set, otherwise inside a
# virtual X server of its own (Mesa's software OpenGL). The server picks a free display number
# itself and reports it once it accepts connections, so test programs run in parallel never
# race for one number or reach a server that is going away. The server never resets: by
# default it resets whenever its last client leaves, and a test opening its next window during
# the reset is refused. SDL is held to X11 so that a display it cannot open shows as such
# instead of a window-less stand-in driver.
if [ -n "$DISPLAY" ] || ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi
work=$(mktemp -d) || exit 1
mkfifo "$work/display" || exit 1
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
read -r number <"$work/display"
if [ -z "$number" ]; then
    echo "run_with_display: the virtual X server did not start:" >&2
    cat "$work/server.log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$work"
    exit 1
fi
DISPLAY=":$number" SDL_VIDEODRIVER=x11 "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit "$status"
