#!/usr/bin/env bash
# The layer check: the tree passes it, and a tree with a planted upward include, a sibling include,
# a widget header in the core or a folder missing from the table fails it, naming file and line.
set -euo pipefail
repo=$1
check="$repo/scripts/check-layers"
"$check" "$repo"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs"
cp "$repo/docs/development.md" "$tree/docs/"
mkdir -p "$tree/model" "$tree/engine" "$tree/storage" "$tree/views/sheet" "$tree/views/gantt" "$tree/app"
printf '#pragma once\nstruct IScheduleEngine;\n' > "$tree/engine/IScheduleEngine.h"
printf '#pragma once\nclass CScheduleEngine {};\n' > "$tree/engine/ScheduleEngine.h"
printf '#include "engine/ScheduleEngine.h"\n' > "$tree/engine/ScheduleEngine.cpp"
printf '#pragma once\n' > "$tree/app/Application.h"
printf '#pragma once\n' > "$tree/views/gantt/Chart.h"
printf '#include "engine/IScheduleEngine.h"\n#include <QString>\n' > "$tree/model/Task.cpp"
printf '#include "engine/ScheduleEngine.h"\n#include "model/Task.h"\n' > "$tree/commands.cpp"
printf '#pragma once\n' > "$tree/model/Task.h"
printf '#include "model/Task.h"\n#include "engine/ScheduleEngine.h"\n' > "$tree/views/sheet/Sheet.cpp"
"$check" "$tree" >/dev/null 2>&1 && { echo "a tree with a file outside the layers passed"; exit 1; }
rm "$tree/commands.cpp"
"$check" "$tree" || { echo "a clean tree failed"; exit 1; }

expect_fault() {  # file, line to add, text the report must hold
    cp "$tree/$1" "$tree/$1.orig"
    printf '%s\n' "$2" >> "$tree/$1"
    if out=$("$check" "$tree"); then echo "not caught: $2 in $1"; exit 1; fi
    grep -qF "$3" <<<"$out" || { echo "report lacks '$3':"; echo "$out"; exit 1; }
    mv "$tree/$1.orig" "$tree/$1"
}
expect_fault model/Task.cpp '#include "engine/ScheduleEngine.h"' 'model/Task.cpp:3: model/ includes a folder above it, engine/'
expect_fault views/sheet/Sheet.cpp '#include "app/Application.h"' 'views/sheet/Sheet.cpp:3: views/sheet/ includes a folder above it, app/'
expect_fault views/sheet/Sheet.cpp '#include "views/gantt/Chart.h"' 'views/sheet/Sheet.cpp:3: views/sheet/ includes a folder above it, views/gantt/'
if ls /usr/include/*/qt6/QtWidgets/QWidget >/dev/null 2>&1 || [ -e /usr/include/qt6/QtWidgets/QWidget ]; then
    expect_fault model/Task.cpp '#include <QWidget>' 'model/Task.cpp:3: the core includes the Qt Widgets header <QWidget>'
fi
echo "layer check: all cases passed"
