#!/bin/sh
# Draws the main window's own tool-bar icons into resources/GUI/Icons (see ../MainWindowImages.md).
# Needs the Qt 6 development files and pkg-config.
set -e
here=$(cd "$(dirname "$0")" && pwd)
gui=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -fPIC -o "$work/draw" "$here/DrawMainWindowIcons.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$work/out"
cp "$work/out/"* "$gui/Icons/"
