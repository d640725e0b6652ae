#!/usr/bin/env bash
# Builds everything and runs the whole test suite, GUI tests included, under
# a virtual X server. A warning in the project's own code fails the build.
# With one option the same suite runs in a build tree of its own:
#   --release   the Release build (-O3)
#   --hardened  the flags Debian builds its packages with, and the C++
#               library's assertions
#   --sanitize  AddressSanitizer (leak checks included) and
#               UndefinedBehaviorSanitizer
#   --tsan      ThreadSanitizer, only the toolkit-free list-mode tests (the
#               threaded fill); GTK's own threads would drown it in reports
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
groups=(tests)
[ "${1:-}" = --hardened ] && groups+=(hardened)
bash "$root/scripts/deps.sh" "${groups[@]}"

build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  "") ;;
  --release)
    build="$root/build-release"
    flags=(-DCMAKE_BUILD_TYPE=Release)
    ;;
  --hardened)
    build="$root/build-hardened"
    # Debian's build type "None": only the flags below.
    flags=(-DCMAKE_BUILD_TYPE=None
           "-DCMAKE_CXX_FLAGS=$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS) -D_GLIBCXX_ASSERTIONS"
           "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
    ;;
  --sanitize)
    build="$root/build-sanitize"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DKOLVAR_SANITIZE=ON)
    # Whole stacks, so that a leak inside the system libraries can be told
    # from ours by its frames (see tests/lsan.supp).
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
    # What the system libraries keep until the process ends (see the file).
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --tsan)
    build="$root/build-tsan"
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVAR_TSAN=ON)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    tsan_tests=(listmode_parse listmode listmode_fill)
    ;;
  *)
    echo "usage: $0 [--release | --hardened | --sanitize | --tsan]" >&2
    exit 2
    ;;
esac
# build/ is configured exactly as scripts/run.sh configures it, so that
# nothing run.sh built is built again.
cmake -S "$root" -B "$build" "${flags[@]}" -DKOLVAR_WERROR=ON >/dev/null
if [ -n "${tsan_tests:-}" ]; then
  cmake --build "$build" -j"$(nproc)" --target "${tsan_tests[@]}"
  cd "$build"
  ctest --output-on-failure --no-tests=error -j"$(nproc)" -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
  exit
fi
cmake --build "$build" -j"$(nproc)"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure --no-tests=error -j"$(nproc)"
else
  # -noreset: a server that starts afresh when its last client leaves drops
  # a test program that connects just then.
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --output-on-failure --no-tests=error -j"$(nproc)"
fi
