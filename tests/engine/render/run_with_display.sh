#!/usr/bin/env sh
# Runs a test program that needs a display: as it is when DISPLAY is set, otherwise inside a
# virtual X server (Mesa's software OpenGL).
if [ -n "$DISPLAY" ] || ! command -v xvfb-run >/dev/null 2>&1; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
