#!/usr/bin/env bash
# Installs what is missing, builds vesk twice (optimised in build/, with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/), runs the unit
# and end-to-end tests against both, then the differential sample if present.
# Exits non-zero when any step fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${VESK_BUILD_DIR:-$root/build}"
asan_build="${VESK_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${VESK_JOBS:-$(nproc)}"
failed=()

step() {
    local label="$1"
    shift
    echo "==> $label"
    if ! "$@"; then
        echo "==> FAILED: $label" >&2
        failed+=("$label")
        return 1
    fi
}

# ctest in a build directory, with a per-test timeout in seconds.
ctest_in() {
    (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout "$2")
}

step "install dependencies" "$root/scripts/install-deps.sh" || exit 1

# Optimised build and all tests.
# After a failed build the tests still run, so that the log shows what works.
if step "configure (release)" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release; then
    step "build (release)" cmake --build "$build" -j "$jobs"
    step "tests (release)" ctest_in "$build" 600
fi

# Sanitized build: every unit and end-to-end test again.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if step "configure (sanitizers)" cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON; then
    step "build (sanitizers)" cmake --build "$asan_build" -j "$jobs"
    step "tests (sanitizers)" ctest_in "$asan_build" 1200
    # The fuzz corpora through the whole sanitized solver: reader, builder and search.
    for format in native gringo aspif; do
        step "fuzz corpus replay ($format)" "$root/fuzz/replay.sh" "$asan_build/vesk" "$format" "$root/fuzz/corpus/$format"
    done
fi

# Differential sample against clasp.
if [ -f "$root/tests/diff/run_sample.sh" ]; then
    OUT="$build/difftest-sample" step "differential sample" bash "$root/tests/diff/run_sample.sh" "$build/vesk"
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: failed steps: ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all steps passed"
