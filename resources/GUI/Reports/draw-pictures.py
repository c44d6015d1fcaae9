#!/usr/bin/env python3
"""Draws the preview pictures of the Reports dialog (400 x 280 PNG files in this folder).

Each picture is a sketch of its report's page: the heading, the blue date banner, and the tables
and banners the report writes, in the report's own colours. Run it from anywhere; it writes the
twelve files next to itself.
"""

import os
import struct
import zlib

W, H = 400, 280
WHITE = (255, 255, 255)
TEXT = (60, 60, 60)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)
LIGHTBLUE = (173, 216, 230)
ALICEBLUE = (240, 248, 255)
GRID = (40, 40, 220)
BOLD = (20, 20, 20)


class Page:
    def __init__(self):
        self.pixels = [[WHITE] * W for _ in range(H)]

    def rect(self, x, y, w, h, colour):
        for row in range(max(0, y), min(H, y + h)):
            line = self.pixels[row]
            for col in range(max(0, x), min(W, x + w)):
                line[col] = colour

    def frame(self, x, y, w, h, colour):
        self.rect(x, y, w, 1, colour)
        self.rect(x, y + h - 1, w, 1, colour)
        self.rect(x, y, 1, h, colour)
        self.rect(x + w - 1, y, 1, h, colour)

    def text(self, x, y, w, colour=TEXT, height=3):
        self.rect(x, y, w, height, colour)

    def save(self, path):
        raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in self.pixels)
        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
        with open(path, 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n')
            out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)))
            out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            out.write(chunk(b'IEND', b''))


def opening(page):
    page.text(12, 10, 120, BOLD, 6)
    page.rect(12, 24, W - 24, 14, BLUE)
    page.frame(12, 24, W - 24, 14, YELLOW)
    page.text(W - 90, 29, 70, WHITE, 4)
    return 46


def table(page, x, y, w, columns, rows, row_height=10, title=True, bold_last=False):
    if title:
        page.text(x, y, 70, BOLD, 4)
        y += 8
    width = w // columns
    for r in range(rows + 1):
        colour = ALICEBLUE if r == 0 else LIGHTBLUE
        for c in range(columns):
            cx = x + c * width
            cy = y + r * row_height
            page.rect(cx, cy, width, row_height, colour)
            page.frame(cx, cy, width, row_height, GRID)
            ink = BOLD if r == 0 or (bold_last and r == rows) else TEXT
            page.text(cx + 3, cy + 4, max(4, width - 10 - (r * 7 + c * 5) % (width // 2 + 1)), ink, 2)
    return y + (rows + 1) * row_height


def banner(page, x, y, text_width=60):
    page.rect(x, y, W // 2, 12, YELLOW)
    page.frame(x, y, W // 2, 12, (0, 0, 0))
    page.text(x + W // 2 - text_width - 6, y + 5, text_width, BOLD, 3)
    return y + 16


def one_table(columns, rows, bold_last=False):
    def draw(page):
        y = opening(page)
        table(page, 12, y, W - 24, columns, rows, bold_last=bold_last)
    return draw


def project_info(page):
    y = opening(page)
    y = table(page, 12, y, W - 24, 2, 1, row_height=34, title=False) + 14
    table(page, 12, y, W - 24, 2, 1, row_height=44, title=False)


def working_weeks(page):
    y = opening(page) + 4
    y = table(page, 12, y, W - 24, 1, 0) + 2
    table(page, 12, y, W - 24, 2, 11, row_height=12, title=False)


def banners_and_tables(groups, columns, rows):
    def draw(page):
        y = opening(page)
        for _ in range(groups):
            y = banner(page, 12, y + 4)
            y = table(page, W - 12 - int((W - 24) * 0.9), y, int((W - 24) * 0.9), columns, rows) + 4
    return draw


PICTURES = {
    'report_project_info.png': project_info,
    'report_critical_tasks.png': one_table(8, 9),
    'report_working_weeks.png': working_weeks,
    'report_milestones.png': one_table(5, 6),
    'report_unstarted_tasks.png': one_table(8, 12),
    'report_tasks_in_progress.png': banners_and_tables(3, 8, 3),
    'report_completed_tasks.png': banners_and_tables(2, 8, 5),
    'report_who_does_what.png': banners_and_tables(3, 8, 3),
    'report_who_does_what_when.png': banners_and_tables(3, 3, 3),
    'report_todo_list.png': banners_and_tables(4, 7, 2),
    'report_earned_value.png': one_table(7, 12, bold_last=True),
    'report_budget.png': one_table(7, 14, bold_last=True),
}

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        page = Page()
        page.frame(0, 0, W, H, (160, 160, 160))
        draw(page)
        page.save(os.path.join(here, name))
