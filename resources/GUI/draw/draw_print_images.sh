#!/bin/sh
# Draws the pictures of the printing windows into resources/GUI (see ../PrintImages.md).
# Needs the Qt 6 development files, pkg-config and ImageMagick's convert.
set -e
here=$(cd "$(dirname "$0")" && pwd)
gui=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -fPIC -o "$work/draw" "$here/DrawPrintImages.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$work/out"
mkdir -p "$gui/Bitmaps" "$gui/Icons" "$gui/Logo"
convert -delay 15 -loop 0 -dispose background "$work/out/frames/printer-"[0-7].png "$gui/Bitmaps/printer-animation.gif"
convert -delay 10 -loop 0 -dispose background "$work/out/frames/loading-"[0-7].png "$gui/Bitmaps/loading.gif"
cp "$work/out/Logo/pdf_logo.png" "$gui/Logo/"
cp "$work/out/Icons/"* "$gui/Icons/"
