#!/usr/bin/env python3
"""Draws the buttons that the item delegates lay out around a selected board
item: close, the two z-order buttons and the action mark (the duplicate and
menu buttons share their pictures with the page strip's buttons, drawn by
draw-page-button-icons.py).

Run from anywhere: writes the SVG images next to this script. Each button is
26 pixels square, the close button with a view box of that size, which the
delegate's layout reads; the drawing itself is made on a 48-unit grid.
"""
import sys

from iconkit import write_selected

SIZE = 26
OUT = '#263238'
WHITE = '#ffffff'


def button(fill, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<g transform="scale(%g)"><circle cx="24" cy="24" r="21" fill="%s" stroke="%s" stroke-width="2"/>%s</g>\n'
            '</svg>\n' % (SIZE, SIZE, SIZE, SIZE, SIZE / 48, fill, OUT, body))


def line(x1, y1, x2, y2, colour=WHITE, w=5):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (x1, y1, x2, y2, colour, w))


def chevron(up):
    points = '14,28 24,16 34,28' if up else '14,20 24,32 34,20'
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (points, WHITE))


def images():
    return {
        'close.svg': button('#e53935', line(15, 15, 33, 33) + line(33, 15, 15, 33)),
        'z_layer_up.svg': button('#8e5bd6', chevron(True) + line(14, 35, 34, 35, WHITE, 4)),
        'z_layer_down.svg': button('#8e5bd6', chevron(False) + line(14, 13, 34, 13, WHITE, 4)),
        'action.svg': button('#f29d38', '<polygon points="26,8 14,27 23,27 20,40 34,20 25,20" fill="%s"/>' % WHITE),
    }


def main():
    write_selected(images().items(), set(sys.argv[1:]))


if __name__ == '__main__':
    main()
