#!/usr/bin/env bash
# private_tmp.sh DIR COMMAND...: runs COMMAND (as root) with a /tmp of its own, an empty tmpfs in a
# mount namespace that ends with it, where DIR (a folder under /tmp) stays where it was. What the
# session leaves in /tmp (the wlroots portal's /tmp/out.png, the runtime folder) goes with it, and
# sessions side by side no longer share a /tmp.
set -euo pipefail
dir=$(realpath "$1")
shift
case $dir in
/tmp/?*) ;;
*) echo "private_tmp.sh: $dir is not a folder under /tmp" >&2; exit 2 ;;
esac
exec unshare --mount --propagation private -- bash -c '
set -euo pipefail
dir=$1; shift
# The new /tmp is made beside the folder, the folder bound into it, and the whole moved onto /tmp.
fresh=$dir/.private-tmp
mkdir -p "$fresh"
mount -t tmpfs -o mode=1777,size=512m hueloom-tmp "$fresh"
mkdir -p "$fresh${dir#/tmp}"
mount --bind "$dir" "$fresh${dir#/tmp}"
mount --move "$fresh" /tmp
exec "$@"' private-tmp "$dir" "$@"
