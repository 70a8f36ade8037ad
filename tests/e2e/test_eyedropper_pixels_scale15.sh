#!/usr/bin/env bash
# The pixel-exact picks at device pixel ratio 1.5.
EYEDROPPER_SCALE=1.5 exec bash "$(dirname "${BASH_SOURCE[0]}")/test_eyedropper_pixels.sh"
