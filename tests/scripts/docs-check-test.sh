#!/usr/bin/env bash
# The documentation check: README and docs/ of the tree pass it, and copies with a planted fault
# (a command README names missing or not executable, a picture missing, a link to a missing page or
# heading, one of the two commands no longer named) fail it, naming file and line.
set -euo pipefail
repo=$1
check="python3 $(dirname "$0")/check-docs.py"
$check "$repo"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
reset_tree() {
    rm -rf "$tree"/* "$tree"/.ci 2>/dev/null || true
    cp "$repo/README.md" "$tree/"
    cp -r "$repo/docs" "$tree/"
    mkdir -p "$tree/scripts" "$tree/.ci" "$tree/bench/tools"
    (cd "$repo" && find scripts .ci bench/tools -maxdepth 1 -type f) | while read -r file; do
        cp -p "$repo/$file" "$tree/$file"
    done
}
reset_tree
$check "$tree" || { echo "a faithful copy of README and docs/ failed"; exit 1; }

expect_fault() {  # what the report must hold; the fault is planted by the commands before the call
    if out=$($check "$tree"); then echo "not caught: $1"; exit 1; fi
    grep -qF "$1" <<<"$out" || { echo "report lacks '$1':"; echo "$out"; exit 1; }
    reset_tree
}
chmod -x "$tree/scripts/test"
expect_fault 'names scripts/test, which is not executable'
rm "$tree/scripts/run"
expect_fault 'names scripts/run, which does not exist'
rm "$tree/docs/gantt-view.png"
expect_fault 'shows docs/gantt-view.png, which does not exist'
printf '\n![A view](calendar-view-missing.png)\n' >> "$tree/docs/guide.md"
expect_fault 'shows calendar-view-missing.png, which does not exist'
printf '\nSee [the formats](formats-missing.md).\n' >> "$tree/docs/guide.md"
expect_fault 'links to formats-missing.md, whose file does not exist'
printf '\nSee [a section](formats.md#no-such-heading).\n' >> "$tree/docs/guide.md"
expect_fault 'links to formats.md#no-such-heading, whose heading does not exist'
sed -i 's/`scripts\/test`/`scripts\/tests`/g' "$tree/README.md"
expect_fault 'README.md: does not name the command scripts/test'
echo "documentation check: all cases passed"
