#!/bin/sh
# Runs a program that opens windows on a private X server of its own (Xvfb), so
# tests neither need nor disturb the user's display; sound goes to SDL's dummy
# device. Without xvfb-run it falls back to the display that is there.
export SDL_AUDIODRIVER=dummy
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" "$@"
fi
exec "$@"
