#!/usr/bin/env python3
"""Draws the pictures of the browser's tabs and address line: the add-tab
plus and the clear button of the address line (its 40 x 40 picture is drawn
from 5 pixels above and left of a button of the line's height, about 24 pixels);
the loading indicator at rest (40 x 40, drawn from a quarter down a 32 x 32
indicator, so its ring sits in the top left 32 x 24); and the page buttons of
the PDF view (32 x 32).

Run from anywhere: writes the PNG images next to this script through
rsvg-convert.
"""
import math

import iconkit


def resting_ring():
    """Nine dots 40 degrees apart, in the indicator's greys, the darkest at
    the top."""
    dots = []
    for k in range(9):
        angle = math.radians(-90 + 40 * k)
        level = 255 - 28 * (8 - k)
        dots.append('<circle cx="%.2f" cy="%.2f" r="2" fill="#%02x%02x%02x"/>'
                    % (16 + 8 * math.cos(angle), 12 + 8 * math.sin(angle), level, level, level))
    return ''.join(dots)


def page_arrow(points):
    path = ' '.join('%g,%g' % p for p in points)
    return iconkit.svg('<polygon points="%s" fill="#2f7fd8" stroke="#263238" stroke-width="2.5" '
                       'stroke-linejoin="round"/>' % path, 32, 48)

PICTURES = {
    'toolbar/plusBlack.png': (16, iconkit.svg(
        '<path d="M8 2 V14 M2 8 H14" stroke="#212121" stroke-width="2.5" stroke-linecap="round"/>', 16, 16)),
    'toolbar/clear.png': (40, iconkit.svg(
        '<circle cx="17" cy="17" r="7" fill="#9e9e9e"/>'
        '<path d="M14 14 L20 20 M20 14 L14 20" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>',
        40, 40)),
    'toolbar/loading.png': (40, iconkit.svg(resting_ring(), 40, 40)),
    'toolbar/previousPage.png': (32, page_arrow([(6, 24), (24, 8), (24, 17), (42, 17), (42, 31), (24, 31), (24, 40)])),
    'toolbar/nextPage.png': (32, page_arrow([(42, 24), (24, 8), (24, 17), (6, 17), (6, 31), (24, 31), (24, 40)])),
}

if __name__ == '__main__':
    for name, (size, picture) in sorted(PICTURES.items()):
        iconkit.write_image(name, picture, size)
