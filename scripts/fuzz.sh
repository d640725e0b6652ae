#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded number
# of inputs (FUZZ_RUNS, default 20000) from its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" fuzz
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVAR_FUZZ=ON \
  -DKOLVAR_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
runs="${FUZZ_RUNS:-20000}"
artifacts="$build/artifacts"
mkdir -p "$artifacts"
# Inputs take any length up to -max_len from the first run on
# (-len_control=0), not only the length of the largest seed. 0 is libFuzzer's
# own choice: 4096 bytes, or the largest seed. The project file and the
# engine input file are read in lines of at most 9999 characters and up to
# 2048 lines or rows: their seeds go beyond both limits, and so may inputs.
# The import's round trip (two imports and two writes of every row) gets
# less: 8192 bytes still hold the 2049 rows (two bytes each) that take a
# write past its row limit, and its seed of many rows whole.
max_len() {
  case "$1" in
    fuzz_import | fuzz_project_file) echo 65536 ;;
    fuzz_import_round_trip) echo 8192 ;;
    *) echo 0 ;;
  esac
}
status=0
for t in "$build"/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "== $name: $runs runs"
  if ! (cd "$work" && "$t" -runs="$runs" -seed="${FUZZ_SEED:-1}" -max_total_time=120 -timeout=10 -rss_limit_mb=2048 \
          -len_control=0 -max_len="$(max_len "$name")" -artifact_prefix="$artifacts/$name-" "$work" \
          >"$work.log" 2>&1); then
    grep -A30 -E '^==[0-9]+==ERROR|runtime error|deadly signal|Timeout' "$work.log" | head -60
    tail -3 "$work.log"
    echo "$name FAILED"
    status=1
  else
    tail -1 "$work.log"
  fi
  rm -rf "$work" "$work.log"
done
exit $status
