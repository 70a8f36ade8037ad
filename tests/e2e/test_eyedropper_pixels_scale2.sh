#!/usr/bin/env bash
# The pixel-exact picks at device pixel ratio 2.
EYEDROPPER_SCALE=2 exec bash "$(dirname "${BASH_SOURCE[0]}")/test_eyedropper_pixels.sh"
