#!/usr/bin/env python3
"""Makes the program's help pages from the user's guide and the pages it links to.

The help folder gets the guide (docs/guide.md) as its start page KVT_Help.htm, README.md and the
other pages of docs/ as HTML pages beside it, the pictures they show, and for every view and form
a page of Interactive Help that leads to the guide's section on it (Views/View/ and Views/Form/).
The Markdown read is the plain kind these pages are written in: headings, paragraphs, lists
whose items continue on indented lines, tables, pictures, links, code and bold text.

Usage: make-help-pages.py SOURCE_TREE HELP_FOLDER
"""

import html
import os
import re
import shutil
import sys

START_PAGE = 'KVT_Help.htm'

# Interactive Help: the page of each view or form and the guide's section it opens.
VIEW_PAGES = {
    'Views/View/Calendar.htm': 'the-calendar-view',
    'Views/View/Gantt_Chart.htm': 'sheets-and-the-gantt-view',
    'Views/View/Network_Diagram.htm': 'network-diagrams',
    'Views/View/Descriptive_Network_Diagram.htm': 'network-diagrams',
    'Views/View/Relation_Ship_Diagram.htm': 'network-diagrams',
    'Views/View/Resource_Graph.htm': 'the-resource-graph',
    'Views/View/Resource_Sheet.htm': 'working-in-the-sheets',
    'Views/View/Task_Sheet.htm': 'working-in-the-sheets',
    'Views/View/Task_Usage.htm': 'task-usage-and-resource-usage',
    'Views/View/Resource_Usage.htm': 'task-usage-and-resource-usage',
    'Views/Form/Task_Detail_Form.htm': 'forms-in-the-lower-pane',
    'Views/Form/Task_Form.htm': 'forms-in-the-lower-pane',
    'Views/Form/Task_Name_Form.htm': 'forms-in-the-lower-pane',
    'Views/Form/Resource_Form.htm': 'forms-in-the-lower-pane',
    'Views/Form/Resource_Name_Form.htm': 'forms-in-the-lower-pane',
}

HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
ITEM = re.compile(r'^(-|\d+\.)\s+(.*)$')
INLINE = re.compile(r'`([^`]*)`|!\[([^\]]*)\]\(([^)\s]+)\)|\[([^\]]*)\]\(([^)\s]+)\)|\*\*(.+?)\*\*')


def anchor_of(heading):
    """The anchor a Markdown renderer gives a heading (as the documentation check computes it)."""
    text = re.sub(r'`|\*\*|__', '', heading).strip().lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def page_name(source):
    """The help page made of a Markdown file of the tree (a path relative to it)."""
    if source == 'docs/guide.md':
        return START_PAGE
    return os.path.splitext(os.path.basename(source))[0] + '.htm'


class Page:
    def __init__(self, tree, source, pages):
        self.tree = tree
        self.source = source
        self.pages = pages      # the Markdown files that become pages
        self.pictures = set()   # the pictures shown, relative to the tree

    def target(self, link):
        """Where a link of the page leads in the help folder; None for a file that is no page."""
        if re.match(r'[a-z]+:', link):
            return link
        path, _, anchor = link.partition('#')
        if not path:
            return '#' + anchor
        resolved = os.path.normpath(os.path.join(os.path.dirname(self.source), path))
        if resolved in self.pages:
            return page_name(resolved) + ('#' + anchor if anchor else '')
        if resolved.lower().endswith(('.png', '.jpg', '.svg')) and os.path.isfile(os.path.join(self.tree, resolved)):
            self.pictures.add(resolved)
            return os.path.basename(resolved)
        return None

    def inline(self, text):
        out = []
        at = 0
        for match in INLINE.finditer(text):
            out.append(html.escape(text[at:match.start()], quote=False))
            code, alt, picture, words, link, bold = match.groups()
            if code is not None:
                out.append('<code>%s</code>' % html.escape(code, quote=False))
            elif picture is not None:
                where = self.target(picture)
                out.append('<img src="%s" alt="%s">' % (html.escape(where or picture), html.escape(alt)))
            elif link is not None:
                where = self.target(link)
                shown = self.inline(words)
                out.append('<a href="%s">%s</a>' % (html.escape(where), shown) if where else shown)
            else:
                out.append('<b>%s</b>' % self.inline(bold))
            at = match.end()
        out.append(html.escape(text[at:], quote=False))
        return ''.join(out)

    def table(self, rows):
        cells = [[cell.strip() for cell in row.strip().strip('|').split('|')] for row in rows]
        out = ['<table>', '<tr>' + ''.join('<th>%s</th>' % self.inline(c) for c in cells[0]) + '</tr>']
        for row in cells[2:]:
            out.append('<tr>' + ''.join('<td>%s</td>' % self.inline(c) for c in row) + '</tr>')
        out.append('</table>')
        return out

    def body(self, lines):
        out = []
        block = []    # the lines of the paragraph, table or list being read
        kind = None   # 'p', 'table', 'ul' or 'ol'

        def close():
            nonlocal block, kind
            if kind == 'p':
                out.append('<p>%s</p>' % self.inline(' '.join(block)))
            elif kind == 'table':
                out.extend(self.table(block))
            elif kind in ('ul', 'ol'):
                out.append('<%s>' % kind)
                out.extend('<li>%s</li>' % self.inline(item) for item in block)
                out.append('</%s>' % kind)
            block, kind = [], None

        for line in lines:
            text = line.rstrip('\n')
            heading = HEADING.match(text)
            item = ITEM.match(text)
            if not text.strip():
                close()
            elif heading:
                close()
                level = len(heading.group(1))
                out.append('<h%d id="%s">%s</h%d>' % (level, anchor_of(heading.group(2)),
                                                     self.inline(heading.group(2)), level))
            elif text.startswith('|'):
                if kind != 'table':
                    close()
                    kind = 'table'
                block.append(text)
            elif item:
                wanted = 'ul' if item.group(1) == '-' else 'ol'
                if kind != wanted:
                    close()
                    kind = wanted
                block.append(item.group(2))
            elif kind in ('ul', 'ol') and text.startswith(' '):
                block[-1] += ' ' + text.strip()
            else:
                if kind != 'p':
                    close()
                    kind = 'p'
                block.append(text.strip())
        close()
        return out


STYLE = ('body { font-family: sans-serif; max-width: 60em; margin: 1em auto; line-height: 1.4; } '
         'table { border-collapse: collapse; } th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; '
         'vertical-align: top; } img { max-width: 100%; } code { background: #f2f2f2; }')


def document(title, body):
    return ('<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n<style>%s</style>\n'
            '</head>\n<body>\n%s\n</body>\n</html>\n' % (html.escape(title), STYLE, '\n'.join(body)))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as out:
        out.write(text)


def main(tree, folder):
    sources = ['README.md'] + sorted('docs/' + name for name in os.listdir(os.path.join(tree, 'docs'))
                                     if name.endswith('.md'))
    pictures = set()
    for source in sources:
        with open(os.path.join(tree, source), encoding='utf-8') as text:
            lines = text.readlines()
        title = next((HEADING.match(l).group(2) for l in lines if HEADING.match(l)), source)
        page = Page(tree, source, set(sources))
        write(os.path.join(folder, page_name(source)), document(title, page.body(lines)))
        pictures |= page.pictures
    for picture in sorted(pictures):
        shutil.copyfile(os.path.join(tree, picture), os.path.join(folder, os.path.basename(picture)))
    with open(os.path.join(tree, 'docs/guide.md'), encoding='utf-8') as text:
        anchors = {anchor_of(m.group(2)) for m in map(HEADING.match, text) if m}
    for view_page, anchor in VIEW_PAGES.items():
        if anchor not in anchors:  # a section renamed: the page opens the guide's start
            print('make-help-pages: docs/guide.md has no section "%s" for %s' % (anchor, view_page))
        back = '../' * view_page.count('/') + START_PAGE + ('#' + anchor if anchor in anchors else '')
        body = ['<p><a href="%s">The user\'s guide on this view</a></p>' % back]
        text = document('Kavetra help', body).replace(
            '<head>\n', '<head>\n<meta http-equiv="refresh" content="0; url=%s">\n' % back, 1)
        write(os.path.join(folder, view_page), text)
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
