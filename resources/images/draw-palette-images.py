#!/usr/bin/env python3
"""Draws the pictures of the palettes and docks that are not square icons:
the dock tabs (downloads, library, pages) and their dimming mask, the grip dots and the blank fill.

Run from anywhere: writes the PNG images next to this script through
rsvg-convert.
"""
import os
import sys

import iconkit

DOCK = '#cccaca'
OUT = '#37474f'


def picture(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (width, height, width, height, body))


def tab(chevron):
    """A 30 x 50 tab of the right dock (rounded on its left, open towards the
    dock) with the download sign and a chevron pointing where a click moves
    the dock's edge."""
    shape = '<path d="M30 0 H8 Q0 0 0 8 V42 Q0 50 8 50 H30 Z" fill="%s"/>' % DOCK
    arrow = ('<path d="M15 8 V22 M9 17 L15 23 L21 17" fill="none" stroke="%s" stroke-width="2.5" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % OUT)
    tray = '<path d="M7 24 V28 H23 V24" fill="none" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % OUT
    points = '12,34 18,39 12,44' if chevron == 'right' else '18,34 12,39 18,44'
    mark = ('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (points, OUT))
    return picture(30, 50, shape + arrow + tray + mark)


def pages_tab(chevron):
    """A 30 x 50 tab of the left dock (rounded on its right, open towards the
    dock) with two stacked pages and a chevron pointing where a click moves
    the dock's edge."""
    shape = '<path d="M0 0 H22 Q30 0 30 8 V42 Q30 50 22 50 H0 Z" fill="%s"/>' % DOCK
    back = '<rect x="11" y="7" width="12" height="16" fill="none" stroke="%s" stroke-width="2"/>' % OUT
    front = ('<rect x="7" y="11" width="12" height="16" fill="%s" stroke="%s" stroke-width="2"/>'
             % (DOCK, OUT))
    points = '12,34 18,39 12,44' if chevron == 'right' else '18,34 12,39 18,44'
    mark = ('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (points, OUT))
    return picture(30, 50, shape + back + front + mark)


def library_tab(chevron):
    """A 30 x 50 tab of the right dock with three books on a shelf and a
    chevron pointing where a click moves the dock's edge."""
    shape = '<path d="M30 0 H8 Q0 0 0 8 V42 Q0 50 8 50 H30 Z" fill="%s"/>' % DOCK
    books = ''.join('<rect x="%d" y="%d" width="4" height="%d" fill="none" stroke="%s" stroke-width="1.8"/>'
                    % (x, top, 24 - top, OUT) for x, top in ((7, 9), (13, 7), (19, 11)))
    shelf = '<path d="M5 26 H25" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % OUT
    points = '12,34 18,39 12,44' if chevron == 'right' else '18,34 12,39 18,44'
    mark = ('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (points, OUT))
    return picture(30, 50, shape + books + shelf + mark)


def images():
    return {
        # Laid over the tabs that are not current: its alpha dims them.
        'tab_mask.png': picture(30, 50, '<rect width="30" height="50" fill="#ffffff" fill-opacity="0.45"/>'),
        'download_close.png': tab('right'),
        'download_open.png': tab('left'),
        'library_close.png': library_tab('right'),
        'library_open.png': library_tab('left'),
        # The page strip's tab: open points into the board, close back to the edge.
        'pages_open.png': pages_tab('right'),
        'pages_close.png': pages_tab('left'),
        # A column of grip dots down the middle of the grip's strip; palettes
        # laid out in a column turn it.
        'stylusPalette/dots.png': picture(21, 42, ''.join(
            '<circle cx="10.5" cy="%d" r="2.5" fill="#ebebeb"/>' % (5 + 8 * i) for i in range(5))),
        # The colour button's picture of "no fill": a white swatch crossed out.
        'drawingPalette/fill-blank.png': picture(42, 42, '<rect x="10" y="11" width="22" height="20" fill="#ffffff" '
                                                 'stroke="%s" stroke-width="1"/>'
                                                 '<line x1="11" y1="30" x2="31" y2="12" stroke="#e53935" '
                                                 'stroke-width="2"/>' % OUT),
    }


def main():
    only = set(sys.argv[1:])
    for name, svg_text in sorted(images().items()):
        if not only or name in only:
            iconkit.write_png(os.path.join(iconkit.HERE, name), svg_text)


if __name__ == '__main__':
    main()
