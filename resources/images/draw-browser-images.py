#!/usr/bin/env python3
"""Draws the pictures of the browser's tabs and address line: the add-tab
plus and the clear button of the address line (its 40 x 40 picture is drawn
from 5 pixels above and left of a button of the line's height, about 24 pixels).

Run from anywhere: writes the PNG images next to this script through
rsvg-convert.
"""
import iconkit

PICTURES = {
    'toolbar/plusBlack.png': (16, iconkit.svg(
        '<path d="M8 2 V14 M2 8 H14" stroke="#212121" stroke-width="2.5" stroke-linecap="round"/>', 16, 16)),
    'toolbar/clear.png': (40, iconkit.svg(
        '<circle cx="17" cy="17" r="7" fill="#9e9e9e"/>'
        '<path d="M14 14 L20 20 M20 14 L14 20" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>',
        40, 40)),
}

if __name__ == '__main__':
    for name, (size, picture) in sorted(PICTURES.items()):
        iconkit.write_image(name, picture, size)
