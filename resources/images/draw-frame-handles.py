#!/usr/bin/env python3
"""Draws the handles of the selection frame around a selected board item: the
corner, the four sides and the rotate handle, and the resize cursor that the
frame turns with the item.

Run from anywhere: writes the SVG images next to this script and the cursor
into cursors/, through rsvg-convert. A side handle is 15 units deep, the
width of the ring the frame paints, and as wide as the square that takes its
presses; its arrows point the way it drags.
"""
import sys

import iconkit

OUT = '#263238'
FILL = '#ffffff'


def picture(body, width, height):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (width, height, width, height, body))


def arrow(x1, y1, x2, y2):
    """A double-headed arrow from (x1, y1) to (x2, y2), outlined in white."""
    dx, dy = x2 - x1, y2 - y1
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    head = 4.0

    def tip(x, y, sx, sy):
        bx, by = x - sx * head, y - sy * head
        return '%g,%g %g,%g %g,%g' % (x, y, bx - sy * head * 0.8, by + sx * head * 0.8,
                                      bx + sy * head * 0.8, by - sx * head * 0.8)

    shaft = '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%%s" stroke-width="%%g" stroke-linecap="round"/>' % (
        x1 + ux * 2, y1 + uy * 2, x2 - ux * 2, y2 - uy * 2)
    heads = ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>'
             '<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>'
             % (tip(x2, y2, ux, uy), OUT, FILL, tip(x1, y1, -ux, -uy), OUT, FILL))
    return shaft % (FILL, 3.5) + shaft % (OUT, 1.6) + heads


def side(width, height, vertical):
    plate = ('<rect x="0.5" y="0.5" width="%g" height="%g" rx="3" fill="%s" fill-opacity="0.85" stroke="%s" '
             'stroke-width="1"/>' % (width - 1, height - 1, FILL, OUT))
    if vertical:
        return picture(plate + arrow(width / 2, 2, width / 2, height - 2), width, height)
    return picture(plate + arrow(2, height / 2, width - 2, height / 2), width, height)


CORNER = picture('<rect x="0.5" y="0.5" width="14" height="14" rx="3" fill="%s" fill-opacity="0.85" stroke="%s" '
                 'stroke-width="1"/>%s' % (FILL, OUT, arrow(2.5, 2.5, 12.5, 12.5)), 15, 15)

# The frame places the rotate picture 5 units left of and below the ring's
# top-right square, which takes its presses: the drawing fills the part of
# the picture that lies in that square.
ARC = 'M8.5,9.5 A4.6,4.6 0 1 1 13,12.3'
ROTATE = picture('<circle cx="12.5" cy="7.5" r="7" fill="%s" fill-opacity="0.85" stroke="%s" stroke-width="1"/>'
                 '<path d="%s" fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>'
                 '<polygon points="14.5,14 16.2,10.2 11.5,10.5" fill="%s"/>' % (FILL, OUT, ARC, OUT, OUT), 20, 20)

# The cursor of the left and right sides; the frame turns it for the others.
RESIZE_CURSOR = picture(arrow(3, 16, 29, 16), 32, 32)

PICTURES = [
    ('resize.svg', CORNER),
    ('resizeBottom.svg', side(20, 15, True)),
    ('resizeTop.svg', side(20, 15, True)),
    ('resizeLeft.svg', side(15, 20, False)),
    ('resizeRight.svg', side(15, 20, False)),
    ('rotate.svg', ROTATE),
    ('cursors/resize.png', RESIZE_CURSOR),
]

if __name__ == '__main__':
    only = set(sys.argv[1:])
    for name, body in PICTURES:
        if not only or name in only:
            iconkit.write_image(name, body, None)
