#!/bin/sh
# layers.sh FOLDERS ALLOWED DIR...: fails, listing them, when a file under a DIR
# includes a header of FOLDERS (an alternation: "store|lobby"), except the headers
# ALLOWED matches (an alternation of paths; empty for none).
folders=$1
allowed=$2
shift 2
found=$(grep -rnE "#include \"($folders)/" "$@")
if [ -n "$allowed" ]; then
  found=$(printf '%s\n' "$found" | grep -vE "#include \"($allowed)\"")
fi
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  exit 1
fi
