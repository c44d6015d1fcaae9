#!/usr/bin/env bash
# The check that every source compiles on its own: a unity batch in which the second source uses a
# type only the first one includes compiles as a batch, and the check still names the second source;
# once that source includes what it uses, the check passes.
set -euo pipefail
repo=$1
compiler=${2:-c++}
check="$repo/scripts/check-includes"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/lib" "$tree/build/Unity"
printf '#include <string>\nstd::string first() { return "a"; }\n' > "$tree/lib/First.cpp"
printf 'std::string second() { return "b"; }\n' > "$tree/lib/Second.cpp"
printf '#include "%s"\n#include "%s"\n' "$tree/lib/First.cpp" "$tree/lib/Second.cpp" \
  > "$tree/build/Unity/unity_0_cxx.cxx"
cat > "$tree/build/compile_commands.json" <<JSON
[{"directory": "$tree/build",
  "command": "$compiler -std=c++20 -o unity_0_cxx.cxx.o -c $tree/build/Unity/unity_0_cxx.cxx",
  "file": "$tree/build/Unity/unity_0_cxx.cxx"}]
JSON
(cd "$tree/build" && $compiler -std=c++20 -fsyntax-only Unity/unity_0_cxx.cxx) ||
  { echo "the batch itself does not compile"; exit 1; }

if out=$("$check" --source "$tree" "$tree/build"); then
  echo "a source that compiles only after its batch neighbour passed:"; echo "$out"; exit 1
fi
grep -q "lib/Second.cpp does not compile on its own" <<<"$out" || { echo "report does not name the source:"; echo "$out"; exit 1; }
grep -q "lib/First.cpp" <<<"$out" && { echo "report names a source that stands alone:"; echo "$out"; exit 1; }

printf '#include <string>\n' | cat - "$tree/lib/Second.cpp" > "$tree/lib/Second.tmp" && mv "$tree/lib/Second.tmp" "$tree/lib/Second.cpp"
"$check" --source "$tree" "$tree/build" >/dev/null || { echo "the mended tree fails"; exit 1; }
echo "check-includes: planted missing include caught, mended tree passes"
