#!/usr/bin/env python3
"""Draws the pictures of the text editor's tool bar, table menu and palettes.

Run from anywhere: writes the SVG images and, through rsvg-convert, the PNG
images next to this script. Every picture is made of a few plain shapes.
"""
import sys

from iconkit import svg, write_selected

OUT = '#263238'
BLUE = '#2f7fd8'
RED = '#e53935'
GREEN = '#43a047'


def line(x1, y1, x2, y2, colour=OUT, w=3):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (x1, y1, x2, y2, colour, w))


def rect(x, y, w, h, fill='none', stroke=OUT, sw=2.5):
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="%s" stroke-width="%g"/>'
            % (x, y, w, h, fill, stroke, sw))


def text(x, y, s, size=30, extra=''):
    return ('<text x="%g" y="%g" font-family="DejaVu Sans, sans-serif" font-size="%g" font-weight="bold" '
            'text-anchor="middle" fill="%s" %s>%s</text>' % (x, y, size, OUT, extra, s))



def button(body):
    # A tool bar button is as high as the tool bar, 26 pixels.
    return svg(body, 26)


def aligned(kind):
    body = ''
    for i, y in enumerate((12, 20, 28, 36)):
        w = 32 if i % 2 == 0 else 20
        x = {'left': 8, 'center': 24 - w / 2, 'right': 40 - w}[kind]
        body += line(x, y, x + w, y)
    return body


def table(extra=''):
    return rect(6, 10, 36, 28) + line(6, 19, 42, 19, OUT, 2) + line(6, 28, 42, 28, OUT, 2) + \
        line(18, 10, 18, 38, OUT, 2) + line(30, 10, 30, 38, OUT, 2) + extra


def plus(x, y, colour=GREEN):
    return line(x - 5, y, x + 5, y, colour, 3) + line(x, y - 5, x, y + 5, colour, 3)


def minus(x, y, colour=RED):
    return line(x - 5, y, x + 5, y, colour, 3)


def images():
    return {
        'color.svg': button('<circle cx="24" cy="24" r="18" fill="%s" stroke="%s" stroke-width="2.5"/>' % (BLUE, OUT)),
        'textEditor/font.svg': button(text(24, 36, 'F')),
        'textEditor/bold.svg': button(text(24, 36, 'B')),
        'textEditor/italic.svg': button(text(24, 36, 'I', 30, 'font-style="italic"')),
        'textEditor/underline.svg': button(text(24, 32, 'U') + line(12, 40, 36, 40)),
        'textEditor/decrease-font-size.svg': button(text(20, 36, 'A', 24) + minus(38, 14)),
        'textEditor/increase-font-size.svg': button(text(20, 38, 'A', 32) + plus(38, 14)),
        'textEditor/bucket.svg': button('<path d="M10 22 L24 8 L38 22 L24 36 Z" fill="#fdd835" stroke="%s" '
                                     'stroke-width="2.5" stroke-linejoin="round"/>' % OUT +
                                     '<circle cx="40" cy="34" r="4" fill="%s"/>' % BLUE),
        'textEditor/align-left.svg': button(aligned('left')),
        'textEditor/align-center.svg': button(aligned('center')),
        'textEditor/align-right.svg': button(aligned('right')),
        'textEditor/code.svg': button('<path d="M18 12 L8 24 L18 36 M30 12 L40 24 L30 36" fill="none" stroke="%s" '
                                   'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>' % OUT),
        'textEditor/unordered-list.svg': button(''.join('<circle cx="10" cy="%d" r="3" fill="%s"/>' % (y, OUT) +
                                                     line(18, y, 40, y) for y in (14, 24, 34))),
        'textEditor/ordered-list.svg': button(''.join(text(10, y + 5, str(i + 1), 13) + line(18, y, 40, y)
                                                   for i, y in enumerate((14, 24, 34)))),
        'textEditor/indent.svg': button(line(20, 12, 40, 12) + line(20, 24, 40, 24) + line(20, 36, 40, 36) +
                                     '<polygon points="6,18 14,24 6,30" fill="%s"/>' % BLUE),
        'textEditor/unindent.svg': button(line(20, 12, 40, 12) + line(20, 24, 40, 24) + line(20, 36, 40, 36) +
                                       '<polygon points="14,18 6,24 14,30" fill="%s"/>' % BLUE),
        'textEditor/link.svg': button('<rect x="6" y="18" width="20" height="12" rx="6" fill="none" stroke="%s" '
                                   'stroke-width="3"/><rect x="22" y="18" width="20" height="12" rx="6" fill="none" '
                                   'stroke="%s" stroke-width="3"/>' % (OUT, BLUE)),
        'textEditor/table.svg': button(table()),
        'textEditor/add-table.png': svg(table(plus(40, 40))),
        'textEditor/insert-column-left.png': svg(table(plus(42, 8))),
        'textEditor/insert-column-right.png': svg(table(plus(6, 8))),
        'textEditor/delete-column.png': svg(table(minus(24, 6))),
        'textEditor/insert-row-top.png': svg(table(plus(6, 42))),
        'textEditor/insert-row-bottom.png': svg(table(plus(6, 6))),
        'textEditor/delete-row.png': svg(table(minus(6, 44))),
        'textEditor/cell-properties.png': svg(table(rect(18, 19, 12, 9, BLUE, OUT, 2))),
    }


def main():
    write_selected(images().items(), set(sys.argv[1:]))


if __name__ == '__main__':
    main()
