#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the project's own sources, from the
# compile commands of a build folder (default: build/), and with them every project header
# they include. Any finding fails.
# Usage: run-clang-tidy.sh [BUILD_FOLDER [SOURCE_REGEX]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
sources=${2:-^$top/(scale|calc|ui|app|cli|tests|bench|fuzz)/}
"$top/tools/setup.sh" clang-tidy

# A project header the header filter misses would never be checked: refuse it.
filter=$(sed -n "s/^HeaderFilterRegex: '\(.*\)'$/\1/p" "$top/.clang-tidy")
missed=$(cd "$top" && find . \( -path './build*' -o -path ./.git \) -prune -o -name '*.h' -print |
  sed 's|^\.||' | grep -Ev "$filter" || true)
if [ -n "$missed" ]; then
  echo "clang-tidy: .clang-tidy's HeaderFilterRegex misses these headers:" $missed
  exit 1
fi

# MinGW-w64 comes with two C++ libraries; clang would take the one without std::thread, so the
# cross compiler's own is put first.
extra=()
compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/;T;p;q' "$build/compile_commands.json")
if [[ $compiler == *mingw32* ]]; then
  while read -r folder; do
    extra+=("-extra-arg-before=-isystem$folder")
  done < <("$compiler" -E -x c++ -v /dev/null 2>&1 | sed -n 's|^ \(/.*/include/c++.*\)$|\1|p')
fi

run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" "${extra[@]}" "$sources" \
  >"$build/clang-tidy.log" 2>&1 ||
  { grep -E "warning:|error:" "$build/clang-tidy.log" || tail -n 30 "$build/clang-tidy.log"; exit 1; }
echo "clang-tidy: no findings in $(basename "$build")"
