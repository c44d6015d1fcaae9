#!/usr/bin/env python3
"""Checks that README.md and the pages in docs/ say only what the tree holds.

- README names the two commands `scripts/run` and `scripts/test`;
- every script README or a docs/ page names in backticks (`scripts/...`, `.ci/...`,
  `bench/tools/...`) exists and is executable;
- every picture they show exists;
- every relative link leads to a file and, with a "#", to one of that page's headings.

Each fault is printed as "file:line: ..." and the exit status is 1 when there is one.

Usage: check-docs.py TREE
"""

import os
import re
import sys

PICTURE = re.compile(r'!\[[^\]]*\]\(([^)\s]+)\)')
LINK = re.compile(r'(?<!!)\[[^\]]*\]\(([^)\s]+)\)')
SCRIPT = re.compile(r'`((?:scripts|\.ci|bench/tools)/[A-Za-z0-9_.\-/]+)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
FENCE = re.compile(r'^\s*(```|~~~)')
REQUIRED_COMMANDS = ('scripts/run', 'scripts/test')


def anchor_of(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, spaces
    turned into hyphens."""
    text = re.sub(r'`|\*\*|__', '', heading).strip().lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def lines_of(path):
    """(number, line) of a page, without the lines of fenced code blocks."""
    result = []
    fenced = False
    with open(path, encoding='utf-8') as text:
        for number, line in enumerate(text, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if not fenced:
                result.append((number, line))
    return result


def anchors_of(path):
    anchors = set()
    seen = {}
    for _, line in lines_of(path):
        match = HEADING.match(line)
        if not match:
            continue
        anchor = anchor_of(match.group(2))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f'{anchor}-{count}')
    return anchors


def pages(tree):
    found = [os.path.join(tree, 'README.md')]
    docs = os.path.join(tree, 'docs')
    if os.path.isdir(docs):
        found += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))
    return [page for page in found if os.path.isfile(page)]


def check(tree):
    faults = []
    readme = os.path.join(tree, 'README.md')
    if not os.path.isfile(readme):
        return ['README.md: missing']
    readme_text = open(readme, encoding='utf-8').read()
    for command in REQUIRED_COMMANDS:
        if f'`{command}`' not in readme_text:
            faults.append(f'README.md: does not name the command {command}')
    anchor_cache = {}
    for page in pages(tree):
        name = os.path.relpath(page, tree)
        folder = os.path.dirname(page)
        for number, line in lines_of(page):
            where = f'{name}:{number}'
            for script in SCRIPT.findall(line):
                path = os.path.join(tree, script)
                if not os.path.isfile(path):
                    faults.append(f'{where}: names {script}, which does not exist')
                elif not os.access(path, os.X_OK):
                    faults.append(f'{where}: names {script}, which is not executable')
            for target in PICTURE.findall(line):
                if re.match(r'[a-z]+:', target):
                    continue
                if not os.path.isfile(os.path.normpath(os.path.join(folder, target))):
                    faults.append(f'{where}: shows {target}, which does not exist')
            for target in LINK.findall(line):
                if re.match(r'[a-z]+:', target):
                    continue
                file_part, _, anchor = target.partition('#')
                linked = os.path.normpath(os.path.join(folder, file_part)) if file_part else page
                if not os.path.exists(linked):
                    faults.append(f'{where}: links to {target}, whose file does not exist')
                    continue
                if anchor and linked.endswith('.md'):
                    if linked not in anchor_cache:
                        anchor_cache[linked] = anchors_of(linked)
                    if anchor not in anchor_cache[linked]:
                        faults.append(f'{where}: links to {target}, whose heading does not exist')
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
