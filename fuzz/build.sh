#!/bin/sh
# Builds the libFuzzer targets of the three readers into fuzz/build (or $1).
# Run e.g.: fuzz/build/fuzz_gringo -close_fd_mask=3 -max_total_time=300 fuzz/corpus/gringo
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$here/build}
mkdir -p "$out"
flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
clang++ $flags "$here/fuzz_native.cpp" "$root/input/VeskNumericFormat.cpp" -o "$out/fuzz_native"
clang++ $flags "$here/fuzz_gringo.cpp" "$root/input/GringoNumericFormat.cpp" "$root/input/ProgramCollector.cpp" -o "$out/fuzz_gringo"
clang++ $flags "$here/fuzz_aspif.cpp" "$root/input/AspifFormat.cpp" "$root/input/ProgramCollector.cpp" -o "$out/fuzz_aspif"
echo "built $out/fuzz_native $out/fuzz_gringo $out/fuzz_aspif"
