#!/usr/bin/env bash
# Installs the Debian packages that building and testing vesk need; does nothing
# when they are all present. Uses sudo only when not run as root.
set -euo pipefail

required=(
    g++ cmake make pkg-config
    libboost-graph-dev   # Graph Library and the string algorithms
    minisat              # MiniSat 2 headers and library
    libgtest-dev googletest
    zlib1g-dev
    nlohmann-json3-dev   # the JSON output
    gringo clasp         # grounding test programs, reference answers
    python3 gzip
)
optional=(
    clang                # fuzz targets
)

missing=()
for pkg in "${required[@]}" "${optional[@]}"; do
    if ! dpkg -s "$pkg" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
for pkg in "${missing[@]}"; do
    if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$pkg" >/dev/null; then
        for opt in "${optional[@]}"; do
            if [ "$opt" = "$pkg" ]; then
                echo "install-deps: optional package $pkg could not be installed; skipping" >&2
                continue 2
            fi
        done
        echo "install-deps: could not install $pkg" >&2
        exit 1
    fi
done
