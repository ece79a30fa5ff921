#!/usr/bin/env python3
"""Draws the board's tool cursors: a few plain shapes each, with the tool's
working point at the hot spot the program gives the cursor.

Run from anywhere: writes the PNG files into cursors/ next to this script,
through rsvg-convert.
"""
import sys

import iconkit

OUT = '#263238'


def picture(body, size):
    return iconkit.svg(body, size, size)


def framed(body, width, height):
    """A picture that is not square, rendered at its own size."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (width, height, width, height, body))


# The eraser: a round outline, its centre (21, 21) the hot spot.
ERASER = picture('<circle cx="21" cy="21" r="19" fill="#ffffff" fill-opacity="0.35" stroke="%s" stroke-width="2"/>'
                 '<circle cx="21" cy="21" r="1.5" fill="%s"/>' % (OUT, OUT), 42)

# The marker: a slanted felt tip whose point is at (3, 30).
MARKER = picture('<polygon points="3,30 6,21 24,3 30,9 12,27" fill="#fdd835" stroke="%s" stroke-width="1.5" '
                 'stroke-linejoin="round"/>'
                 '<polygon points="3,30 6,21 12,27" fill="%s"/>' % (OUT, OUT), 32)

# The pointer: a laser dot with its beam, the dot at (2, 1).
LASER = picture('<line x1="3" y1="2" x2="28" y2="27" stroke="#e53935" stroke-width="3" stroke-linecap="round"/>'
                '<circle cx="3" cy="2" r="2.5" fill="#e53935" stroke="%s" stroke-width="0.8"/>' % OUT, 32)


def lens(sign):
    bar = '<line x1="5" y1="9" x2="13" y2="9" stroke="%s" stroke-width="2"/>' % OUT
    if sign == '+':
        bar += '<line x1="9" y1="5" x2="9" y2="13" stroke="%s" stroke-width="2"/>' % OUT
    return picture('<line x1="15" y1="15" x2="28" y2="28" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
                   '<circle cx="9" cy="9" r="7.5" fill="#ffffff" stroke="%s" stroke-width="2"/>%s'
                   % (OUT, OUT, bar), 32)


# The play tool: a pointing finger whose tip is at (6, 1).
PLAY = picture('<path d="M6,1 C8,1 9,2 9,4 L9,13 L21,15 C24,16 25,18 24,21 L22,29 L9,29 L3,19 '
               'C2,17 4,15 6,17 L6,17 L3,4 C3,2 4,1 6,1 Z" fill="#ffcc80" stroke="%s" stroke-width="1.5" '
               'stroke-linejoin="round"/>' % OUT, 32)

# Rotating an item or a tool: an arrow turning round, its head at the hot
# spot (16, 16).
ARC = 'M5,15 A7,7 0 1 1 14.5,13.5'
ROTATE = framed('<path d="%s" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
                '<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
                '<polygon points="16.5,18 10.5,15 17.5,10" fill="%s" stroke="#ffffff" stroke-width="0.8" '
                'stroke-linejoin="round"/>' % (ARC, ARC, OUT, OUT), 19, 22)

# Drawing along a ruler: a pencil whose point lies at (3, 12) on the ruler's
# edge, which runs to the right from there.
DRAW_RULER_LINE = picture('<line x1="3" y1="12" x2="30" y2="12" stroke="#1e88e5" stroke-width="1.5" '
                          'stroke-dasharray="3 2"/>'
                          '<g transform="rotate(-45 3 12)">'
                          '<polygon points="3,12 9,9 26,9 26,15 9,15" fill="#90a4ae" stroke="%s" stroke-width="1.2" '
                          'stroke-linejoin="round"/>'
                          '<polygon points="3,12 6,10.5 6,13.5" fill="%s"/></g>' % (OUT, OUT), 32)

# Drawing with the compass: a pencil lead at the hot spot (16, 16), with the
# turn it will draw.
DRAW_COMPASS = picture('<path d="M16 4 A12 12 0 0 1 28 16" fill="none" stroke="#1e88e5" stroke-width="1.5" '
                       'stroke-dasharray="3 2"/>'
                       '<polygon points="16,16 20,8 24,10" fill="#90a4ae" stroke="%s" stroke-width="1.2" '
                       'stroke-linejoin="round"/>'
                       '<circle cx="16" cy="16" r="2" fill="%s"/>' % (OUT, OUT), 32)

PICTURES = [
    ('cursors/eraser.png', ERASER, 42),
    ('cursors/marker.png', MARKER, 32),
    ('cursors/laser.png', LASER, 32),
    ('cursors/zoomIn.png', lens('+'), 32),
    ('cursors/zoomOut.png', lens('-'), 32),
    ('cursors/play.png', PLAY, 32),
    ('cursors/rotate.png', ROTATE, None),
    ('cursors/drawRulerLine.png', DRAW_RULER_LINE, 32),
    ('cursors/drawCompass.png', DRAW_COMPASS, 32),
]

if __name__ == '__main__':
    only = set(sys.argv[1:])
    for name, body, size in PICTURES:
        if not only or name in only:
            iconkit.write_image(name, body, size)
