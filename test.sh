#!/usr/bin/env bash
# Installs what is missing, builds everything (with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test. Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"

./scripts/install-deps.sh

export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Debug builds carry their folder in the debug information, which would keep two checkouts of the
# tree from sharing the cache; the folder does not matter to the tests.
export CCACHE_NOHASHDIR=1

jobs="$(nproc)"
build="build/test"
# Neither optimised nor with debug information: this build exists to run the tests under the
# sanitizers, and optimising and describing the instrumented code cost more than half of its
# compile time. Sanitizer reports still name the functions.
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DKV_SANITIZE=ON -DKV_WERROR=ON -DKV_BENCHMARKS=ON
# Each landing shows what the build cost, so the trend is seen.
TIMEFORMAT="Build on $jobs cores: %R s wall, %U s user + %S s system CPU"
time cmake --build "$build" -j "$jobs"

# The fuzz targets are built (with clang, which brings libFuzzer) but not run here, so that a change
# to the readers they compile cannot leave them unbuildable unseen. Unoptimised, since nothing here
# runs them: that halves their compile (fuzz with the default -O1, see fuzz/README.md).
TIMEFORMAT="Fuzz targets built: %R s wall, %U s user + %S s system CPU"
time (CC=clang-16 CXX=clang++-16 cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKV_FUZZ_OPTIMIZE=-O0 &&
  cmake --build build/fuzz -j "$jobs")

export QT_QPA_PLATFORM=offscreen
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
# Each suite of tests is a process of its own (cmake/TestGroups.cmake), and registering the globals
# of a whole program (every string literal among them) was half of its start-up: overflows of
# globals are left out. Indexes into
# fixed-size arrays, the tables among them, are still checked by UndefinedBehaviorSanitizer.
# The leak checker does not follow the thread-local blocks that loaded libraries make on demand:
# GCC 12's runtime misreads their bounds under glibc 2.36 now and then (seen at the end of the
# window tests at a pixel ratio of 2, "Tracer caught signal 11" after every test passed). Not
# following them can only report more, never hide a leak; none is reported.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:report_globals=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_LOGGING_RULES="*.debug=false"
# Tesseract's threads wait by spinning, which on a busy machine turns seconds into minutes: pictures
# are read with one thread. (Set here for the whole run: a second variable in a discovered test's
# ENVIRONMENT property would be read as a property name of its own.)
export OMP_THREAD_LIMIT=1
# Mesa's software rasteriser draws the 3D board on the calling thread: its worker threads, still
# winding down when a test program ends, can make the leak checker's own tracer fault.
export LP_NUM_THREADS=0
# Each test keeps to folders of its own; should one forget, what it writes (an example project, a
# setting) lands in a folder of this run, not among the person's own examples and settings.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
TIMEFORMAT="Tests on $jobs cores: %R s wall, %U s user + %S s system CPU"
# Two tests a core: a third of a test's time is spent waiting (for a timer, a pause of the changes,
# the Swift compiler, the disk), time another test's work fills.
# One failure fails the run: nothing is run again, so a race or an order dependence cannot land
# unseen.
time ctest --test-dir "$build" --output-on-failure -j "$((jobs * 2))" --timeout 300
