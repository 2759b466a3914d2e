#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; lists the files that are not.
# To fix one: clang-format -i FILE
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 1; }

bad=()
while IFS= read -r -d '' file; do
    [[ -f "$file" ]] || continue # tracked but deleted in the work tree
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        bad+=("$file")
    fi
done < <(git ls-files -z -- '*.h' '*.cpp')

if ((${#bad[@]} > 0)); then
    echo "check-format: ${#bad[@]} file(s) not formatted as .clang-format says:" >&2
    printf '  %s\n' "${bad[@]}" >&2
    echo "check-format: see the changes with 'clang-format FILE | diff FILE -', apply them with 'clang-format -i FILE'" >&2
    exit 1
fi
echo "check-format: all files formatted"
