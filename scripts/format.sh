#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format and the project's .clang-format.
#   scripts/format.sh           rewrites every file that differs
#   scripts/format.sh --check   changes nothing; lists the files that differ and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."

list_sources() { git ls-files -z -- '*.h' '*.cpp' '*.hpp' '*.cc'; }
count=$(list_sources | tr -cd '\0' | wc -c)
if [ "${1:-}" = "--check" ]; then
  differ=$(list_sources | xargs -0 -P "$(nproc)" -I{} sh -c \
    'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
  if [ -n "$differ" ]; then
    printf 'format: %s differs from .clang-format\n' $differ
    echo "format: $(echo "$differ" | wc -l) of $count files differ; run scripts/format.sh to format them"
    exit 1
  fi
  echo "format: all $count files formatted"
else
  list_sources | xargs -0 -P "$(nproc)" -n 25 clang-format -i
fi
