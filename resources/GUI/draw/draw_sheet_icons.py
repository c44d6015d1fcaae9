#!/usr/bin/env python3
# Draws the sheet icons (16x16 PNG) pixel by pixel from the character maps below. No outside
# source. Run from resources/GUI: python3 draw/draw_sheet_icons.py
import struct, zlib

PALETTE = {
    '.': (0, 0, 0, 0), 'k': (40, 40, 40, 255), 'g': (40, 150, 60, 255), 'y': (250, 220, 90, 255),
    'o': (200, 150, 40, 255), 'b': (50, 100, 200, 255), 'l': (160, 195, 240, 255), 'w': (255, 255, 255, 255),
    'r': (200, 50, 50, 255), 's': (150, 150, 150, 255), 'e': (225, 225, 225, 255),
}

ICONS = {
 'tick.png': [
  "................", "................", "..............g.", ".............gg.", "............ggg.",
  "...........ggg..", "..........ggg...", "..g......ggg....", "..gg....ggg.....", "..ggg..ggg......",
  "...gggggg.......", "....gggg........", ".....gg.........", "................", "................",
  "................"],
 'notes.png': [
  "................", "..oooooooooo....", "..oyyyyyyyyyo...", "..oykkkkkkkyyo..", "..oyyyyyyyyyyo..",
  "..oykkkkkkkkyo..", "..oyyyyyyyyyyo..", "..oykkkkkkkkyo..", "..oyyyyyyyyyyo..", "..oykkkkkyyyyo..",
  "..oyyyyyyyyyyo..", "..oyyyyyyyyyyo..", "..oyyyyyyyyyyo..", "..oooooooooooo..", "................",
  "................"],
 'share_res.png': [
  "................", "...bb......gg...", "..bbbb....gggg..", "..bbbb....gggg..", "...bb......gg...",
  ".bbbbbb..gggggg.", ".bbbbbb..gggggg.", ".bbbbbb..gggggg.", "................", "....kkkkkkkk....",
  "...k........k...", "..kkk......kkk..", "...k........k...", "....kkkkkkkk....", "................",
  "................"],
 'menu_icon_calendar.png': [
  "................", "...k..k..k..k...", ".rrkrrkrrkrrkrr.", ".rrrrrrrrrrrrrr.", ".kwwwwwwwwwwwwk.",
  ".kwkwkwkwkwkwwk.", ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwkwwk.", ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwkwwk.",
  ".kwwwwwwwwwwwwk.", ".kwkwkwkwkwwwwk.", ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................",
  "................"],
 'kvt-icon-file.png': [
  "................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwwwwwwkkkk...",
  "..kwwwwwwwwwk...", "..kwbbbbbbwwk...", "..kwwwwwwwwwk...", "..kwbbbbwwwwk...", "..kwwwwwwwwwk...",
  "..kwbbbbbbbwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................",
  "................"],
 'indicators.png': [
  "................", "................", "......bbbb......", "....bbbbbbbb....", "...bbbbwwbbbb...",
  "...bbbbwwbbbb...", "..bbbbbbbbbbbb..", "..bbbbwwwbbbbb..", "..bbbbbwwbbbbb..", "..bbbbbwwbbbbb..",
  "...bbbbwwbbbb...", "...bbbwwwwbbb...", "....bbbbbbbb....", "......bbbb......", "................",
  "................"],
 'CriticalTask.png': [
  "................", ".......rr.......", "......rrrr......", "......rwwr......", ".....rrwwrr.....",
  ".....rwwwwr.....", "....rrwkkwrr....", "....rwwkkwwr....", "...rrwwkkwwrr...", "...rwwwkkwwwr...",
  "..rrwwwkkwwwrr..", "..rwwwwwwwwwwr..", ".rrwwwwkkwwwwrr.", ".rwwwwwkkwwwwwr.", ".rrrrrrrrrrrrrr.",
  "................"],
 'options_view.png': [
  "................", "................", "................", ".....kkkkkk.....", "...kkwwwwwwkk...",
  "..kwwwwbbwwwwk..", ".kwwwwbbbbwwwwk.", "kwwwwbbkkbbwwwwk", "kwwwwbbkkbbwwwwk", ".kwwwwbbbbwwwwk.",
  "..kwwwwbbwwwwk..", "...kkwwwwwwkk...", ".....kkkkkk.....", "................", "................",
  "................"],
 'options_calculations.png': [
  "................", "..kkkkkkkkkkkk..", "..ksssssssssek..", "..kslllllllllk..", "..kslllllllllk..",
  "..ksssssssssek..", "..kswwswwswwsk..", "..kswwswwsrrsk..", "..ksssssssssek..", "..kswwswwswwsk..",
  "..kswwswwsrrsk..", "..ksssssssssek..", "..kswwswwswwsk..", "..kswwswwsggsk..", "..kkkkkkkkkkkk..",
  "................"],
}

def png(rows):
    raw = b''.join(b'\x00' + b''.join(bytes(PALETTE[c]) for c in row) for row in rows)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')

for name, rows in ICONS.items():
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
    with open('Icons/' + name, 'wb') as out:
        out.write(png(rows))
