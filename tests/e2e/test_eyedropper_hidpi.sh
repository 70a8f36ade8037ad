#!/usr/bin/env bash
# The same pick on a screen of device pixel ratio 1.5: the picture keeps device pixels, the
# pointer lands on the pixel under it, the magnifier enlarges device pixels.
EYEDROPPER_SCALE=1.5 exec bash "$(dirname "${BASH_SOURCE[0]}")/test_eyedropper_pick.sh"
