#!/bin/sh
# dump_check.sh TOOL MODE FILE GOLDEN STATUS
# Runs "TOOL MODE FILE"; its exit status must be STATUS and its output the
# golden file ("-" for no golden: the output must be empty).
tool=$1 mode=$2 file=$3 golden=$4 want=$5
out=$(mktemp "${TMPDIR:-/tmp}/kolvar-dump-XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT
"$tool" "$mode" "$file" > "$out"
got=$?
if [ "$got" != "$want" ]; then
  echo "exit status $got, expected $want" >&2
  exit 1
fi
if [ "$golden" = "-" ]; then
  [ ! -s "$out" ] || { echo "output where none was expected:" >&2; cat "$out" >&2; exit 1; }
  exit 0
fi
diff -u "$golden" "$out"
