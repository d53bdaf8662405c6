#!/usr/bin/env bash
# Checks that every C and C++ file of the repository is formatted with the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=$(git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run 2>&1 |
  grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i on them):"
  echo "$unformatted"
  exit 1
fi
echo "Formatting: every file follows .clang-format"
