#!/usr/bin/env python3
"""Draws the on-screen keyboard's pictures: for each key size (the folder is
the key height) the three pieces of a key's background, passive and pressed,
and the icons of Backspace, Tab, Caps Lock and Shift; and the flags of the
layout menu.

Run from anywhere: writes the PNG images below this script through
rsvg-convert.
"""
import os
import sys

import iconkit

INK = '#303030'
STATES = {
    # top colour, bottom colour, outline
    'passive': ('#fbfbfb', '#d6d6d6', '#7d7d7d'),
    'active': ('#b9dcf7', '#5d9fd6', '#2c6aa0'),
}


def picture(width, height, body, view=None):
    view = view or '0 0 %d %d' % (width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n%s\n</svg>\n'
            % (width, height, view, body))


def key_pieces(height):
    """The left edge, the centre and the right edge of one key height pixels
    high: windows onto one rounded key, so that the centre can be stretched
    between the edges. Keys lie side by side; each keeps a pixel free all
    round."""
    edge = max(4, height // 4)
    centre = 4
    width = 2 * edge + centre
    radius = edge - 2
    pieces = {}
    for state, (top, bottom, outline) in STATES.items():
        body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
                '<rect x="1.5" y="1.5" width="%g" height="%g" rx="%d" fill="url(#g)" stroke="%s"/>'
                % (top, bottom, width - 3, height - 3, radius, outline))
        pieces['left-%s.png' % state] = picture(edge, height, body, '0 0 %d %d' % (edge, height))
        pieces['centre-%s.png' % state] = picture(centre, height, body, '%d 0 %d %d' % (edge, centre, height))
        pieces['right-%s.png' % state] = picture(edge, height, body,
                                                 '%d 0 %d %d' % (edge + centre, edge, height))
    return pieces


def key_icons(height):
    """The icons of the control keys, drawn on a grid of 24 x 18 units and
    scaled to the key height."""
    width = round(height * 0.6)
    tall = round(height * 0.45)
    stroke = 'fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"' % INK
    arrow_up = 'M12 2 L20 10 H15 V16 H9 V10 H4 Z'
    icons = {
        # An arrow pointing back.
        'backspace.png': '<path d="M22 9 H4 M10 3 L4 9 L10 15" %s/>' % stroke,
        # An arrow to a stop.
        'tab.png': '<path d="M2 9 H18 M12 3 L18 9 L12 15 M22 3 V15" %s/>' % stroke,
        'capslock.png': '<path d="M12 1 L19 8 H15 V12 H9 V8 H5 Z M9 15.5 H15" %s/>' % stroke,
        'shift.png': '<path d="%s" %s/>' % (arrow_up, stroke),
    }
    return {name: picture(width, tall, body, '0 0 24 18') for name, body in icons.items()}


def flag(stripes, vertical=False, extra=''):
    """A 24 x 16 flag of equal stripes, with a thin frame so that white
    stripes show on a white menu."""
    count = len(stripes)
    body = ''
    for i, colour in enumerate(stripes):
        if vertical:
            body += '<rect x="%g" y="0" width="%g" height="16" fill="%s"/>' % (24.0 * i / count, 24.0 / count, colour)
        else:
            body += '<rect x="0" y="%g" width="24" height="%g" fill="%s"/>' % (16.0 * i / count, 16.0 / count, colour)
    body += extra
    body += '<rect x="0.5" y="0.5" width="23" height="15" fill="none" stroke="#808080"/>'
    return picture(24, 16, body)


def flags():
    cross = ('<path d="M0 0 L24 16 M24 0 L0 16" stroke="#ffffff" stroke-width="3"/>'
             '<path d="M12 0 V16 M0 8 H24" stroke="#ffffff" stroke-width="5"/>'
             '<path d="M12 0 V16 M0 8 H24" stroke="#c8102e" stroke-width="3"/>')
    return {
        'flags/pl.png': flag(['#ffffff', '#dc143c']),
        'flags/en.png': flag(['#012169'], extra=cross),
        'flags/fr.png': flag(['#0055a4', '#ffffff', '#ef4135'], vertical=True),
        'flags/de.png': flag(['#000000', '#dd0000', '#ffce00']),
        'flags/ru.png': flag(['#ffffff', '#0039a6', '#d52b1e']),
    }


def images():
    result = dict(flags())
    for height in (29, 41):
        folder = 'virtual.keyboard/%d/' % height
        for name, svg_text in list(key_pieces(height).items()) + list(key_icons(height).items()):
            result[folder + name] = svg_text
    return result


def main():
    only = set(sys.argv[1:])
    for name, svg_text in sorted(images().items()):
        if not only or name in only:
            target = os.path.join(iconkit.HERE, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            iconkit.write_png(target, svg_text)


if __name__ == '__main__':
    main()
