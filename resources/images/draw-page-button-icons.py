#!/usr/bin/env python3
"""Draws the buttons that a hovered page of the board's page strip shows:
duplicate, move up and move down, and the greyed forms of these and of the
close button (close.svg itself comes from draw-delegate-buttons.py). The
duplicate and menu pictures are also the item delegates' buttons.

Run from anywhere: writes the SVG images next to this script. The page strip
renders them at 72 x 72, so they are drawn on a 72-unit square; they are 26
pixels large, the size of the delegates' buttons.
"""
import sys

from iconkit import svg, write_selected

SIZE = 72
# The size of an item delegate's button, in pixels.
BUTTON = 26
OUT = '#263238'
RED = '#e53935'
BLUE = '#2f7fd8'
GREEN = '#43a047'
WHITE = '#ffffff'
# Disabled pictures: the same drawing in light greys.
GREY = '#bdbdbd'
GREY_OUT = '#9e9e9e'


def disc(fill):
    return '<circle cx="36" cy="36" r="30" fill="%s" stroke="%s" stroke-width="3"/>' % (fill, WHITE)


def cross(colour):
    return ''.join('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                   % (x1, y1, x2, y2, colour) for x1, y1, x2, y2 in ((23, 23, 49, 49), (49, 23, 23, 49)))


def sheets(fill, line):
    # Two overlapping pages, the front one with a plus.
    page = '<rect x="%d" y="%d" width="24" height="30" rx="3" fill="%s" stroke="%s" stroke-width="3"/>'
    return (page % (18, 16, WHITE, line) + page % (30, 26, WHITE, line) +
            '<line x1="42" y1="34" x2="42" y2="48" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % fill +
            '<line x1="35" y1="41" x2="49" y2="41" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % fill)


def arrow(colour, up):
    points = '36,16 56,40 44,40 44,56 28,56 28,40 16,40' if up else '36,56 56,32 44,32 44,16 28,16 28,32 16,32'
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        points, WHITE, colour)


def picture(body):
    return svg(body, BUTTON, SIZE)


def images():
    return {
        'closeDisabled.svg': picture(disc(GREY) + cross(WHITE)),
        'duplicate.svg': picture(disc(GREEN) + sheets(GREEN, OUT)),
        'duplicateDisabled.svg': picture(disc(GREY) + sheets(GREY_OUT, GREY_OUT)),
        'moveUp.svg': picture(disc(BLUE) + arrow(OUT, True)),
        'moveUpDisabled.svg': picture(disc(GREY) + arrow(GREY_OUT, True)),
        'menu.svg': picture(disc(BLUE) + arrow(OUT, False)),
        'menuDisabled.svg': picture(disc(GREY) + arrow(GREY_OUT, False)),
    }


def main():
    write_selected(images().items(), set(sys.argv[1:]))


if __name__ == '__main__':
    main()
