#!/bin/sh
# Draws the icons of the table editing buttons into resources/GUI/Icons/TableEdit (see
# ../TableEditIcons.md). Needs the Qt 6 development files and pkg-config.
set -e
here=$(cd "$(dirname "$0")" && pwd)
gui=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -fPIC -o "$work/draw" "$here/DrawTableEditIcons.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$gui/Icons/TableEdit"
