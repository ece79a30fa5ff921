#!/usr/bin/env python3
"""Draws the toolbar and palette images of the main window's actions.

Run from anywhere: writes the SVG images and, through rsvg-convert, the PNG
images next to this script. Every picture is made of a few plain shapes.
"""
import math
import sys

import iconkit

SIZE = 48

COLOURS = dict(out='#263238', blue='#2f7fd8', lightblue='#90caf9', orange='#f29d38',
               green='#43a047', red='#e53935', yellow='#fdd835', purple='#8e5bd6',
               grey='#90a4ae', dark='#37474f', paper='#ffffff', white='#ffffff',
               black='#212121', pink='#f48fb1', skin='#ffcc80')
# Disabled images: the same drawing in greys.
DISABLED = {k: ('#9e9e9e' if k not in ('out', 'paper', 'white') else
                {'out': '#757575', 'paper': '#e0e0e0', 'white': '#eeeeee'}[k]) for k in COLOURS}
DISABLED['lightblue'] = DISABLED['grey'] = '#bdbdbd'


# The pen and marker colours that have a swatch picture, in the order of
# their pictures.
SWATCHES = ['#000000', '#0000ff', '#00ff00', '#ff0000', '#004080', '#008000', '#c87400', '#800040', '#008080',
            '#5f2d0a', '#ff69b4', '#ffffff', '#ff3400', '#66c0ff', '#81ff5c', '#ffff00', '#b68360', '#ff497e',
            '#e3ff00', '#ff4400']


def svg(body):
    return iconkit.svg(body, SIZE)


def line(c, x1, y1, x2, y2, colour=None, w=2.5, extra=''):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round" %s/>'
            % (x1, y1, x2, y2, colour or c['out'], w, extra))


def rect(c, x, y, w, h, fill, rx=0, sw=2, stroke=None, extra=''):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="%g" %s/>'
            % (x, y, w, h, rx, fill, stroke or c['out'], sw, extra))


def circle(c, cx, cy, r, fill, sw=2, stroke=None, extra=''):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g" %s/>'
            % (cx, cy, r, fill, stroke or c['out'], sw, extra))


def path(c, d, fill='none', sw=2.5, stroke=None, extra=''):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round" %s/>'
            % (d, fill, stroke or c['out'], sw, extra))


def poly(c, pts, fill, sw=2, stroke=None, extra=''):
    return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" %s/>'
            % (' '.join('%g,%g' % p for p in pts), fill, stroke or c['out'], sw, extra))


def text(c, x, y, s, size=20, fill=None, weight='bold'):
    return ('<text x="%g" y="%g" font-family="DejaVu Sans, sans-serif" font-size="%g" font-weight="%s" '
            'text-anchor="middle" fill="%s">%s</text>' % (x, y, size, weight, fill or c['out'], s))


def arrow(c, x1, y1, x2, y2, colour=None, w=3, head=7):
    colour = colour or c['out']
    a = math.atan2(y2 - y1, x2 - x1)
    p1 = (x2 - head * math.cos(a - 0.5), y2 - head * math.sin(a - 0.5))
    p2 = (x2 - head * math.cos(a + 0.5), y2 - head * math.sin(a + 0.5))
    return line(c, x1, y1, x2 - 2 * math.cos(a), y2 - 2 * math.sin(a), colour, w) + poly(c, [(x2, y2), p1, p2], colour, 1, colour)


def regular(cx, cy, r, n, start=-90):
    return [(cx + r * math.cos(math.radians(start + i * 360 / n)), cy + r * math.sin(math.radians(start + i * 360 / n)))
            for i in range(n)]


# --- small pictures used by several images ---

def page(c, x=10, y=6, w=26, h=34, fill=None):
    f = 8
    return path(c, 'M%g %g h%g l%g %g v%g h%g z' % (x, y, w - f, f, f, h - f, -w), fill or c['paper'], 2) + \
        path(c, 'M%g %g v%g h%g' % (x + w - f, y, f, f), 'none', 2)


def folder(c, x=6, y=12, w=34, h=26, fill=None):
    fill = fill or c['yellow']
    return path(c, 'M%g %g h10 l3 4 h%g v%g h%g z' % (x, y, w - 13, h - 4, -w), fill, 2) + \
        rect(c, x, y + 8, w, h - 8, fill, 1, 2)


def badge_plus(c, cx=36, cy=36, r=8):
    return circle(c, cx, cy, r, c['green'], 2) + line(c, cx - 4, cy, cx + 4, cy, c['white'], 2.5) + \
        line(c, cx, cy - 4, cx, cy + 4, c['white'], 2.5)


def badge_cross(c, cx=36, cy=36, r=8):
    return circle(c, cx, cy, r, c['red'], 2) + line(c, cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5, c['white'], 2.5) + \
        line(c, cx - 3.5, cy + 3.5, cx + 3.5, cy - 3.5, c['white'], 2.5)


def pen(c, colour=None, scale=1.0):
    colour = colour or c['blue']
    return ('<g transform="rotate(45 24 24)">' + rect(c, 19, 4, 10, 28, colour, 2) +
            poly(c, [(19, 32), (29, 32), (24, 42)], c['skin']) + poly(c, [(22.5, 39), (25.5, 39), (24, 42)], c['out'], 1) +
            rect(c, 19, 4, 10, 6, c['dark'], 2) + '</g>')


def eraser(c):
    return ('<g transform="rotate(-40 24 26)">' + rect(c, 8, 18, 32, 16, c['pink'], 3) +
            rect(c, 8, 18, 12, 16, c['blue'], 3) + '</g>') + line(c, 8, 42, 40, 42, c['out'], 2)


def marker(c):
    return ('<g transform="rotate(45 24 24)">' + rect(c, 18, 4, 12, 26, c['yellow'], 3) +
            poly(c, [(19, 30), (29, 30), (27, 40), (21, 40)], c['dark']) + '</g>')


def magnifier(c, sign):
    body = circle(c, 20, 20, 12, c['lightblue'], 3) + line(c, 29, 29, 41, 41, c['out'], 6)
    body += line(c, 14, 20, 26, 20, c['out'], 3)
    if sign == '+':
        body += line(c, 20, 14, 20, 26, c['out'], 3)
    return body


def hand(c, fill=None):
    fill = fill or c['skin']
    fingers = ''.join(rect(c, x, y, 6, 22, fill, 3) for x, y in ((12, 10), (18, 6), (24, 6), (30, 9)))
    return fingers + path(c, 'M12 22 h24 v8 q0 12 -12 12 q-10 0 -14 -8 l-6 -10 q2 -3 5 -1 l3 4 z', fill, 2)


def monitor(c, screen=None):
    return rect(c, 5, 8, 38, 26, c['dark'], 3) + rect(c, 9, 12, 30, 18, screen or c['lightblue'], 1, 0) + \
        rect(c, 20, 34, 8, 5, c['grey'], 0, 2) + rect(c, 13, 39, 22, 3, c['grey'], 1.5, 2)


def globe(c):
    return circle(c, 24, 24, 17, c['lightblue'], 2.5) + path(c, 'M24 7 q-10 17 0 34 M24 7 q10 17 0 34', 'none', 2) + \
        line(c, 7, 24, 41, 24, c['out'], 2) + path(c, 'M10 15 q14 5 28 0 M10 33 q14 -5 28 0', 'none', 2)


def whiteboard(c):
    return rect(c, 5, 7, 38, 27, c['paper'], 2, 2.5) + path(c, 'M11 26 q6 -14 12 -4 t12 -8', 'none', 2.5, c['red']) + \
        line(c, 16, 34, 12, 43, c['out'], 2.5) + line(c, 32, 34, 36, 43, c['out'], 2.5)


def curved(c, forward, colour):
    # A half-turn arrow: undo turns left, redo turns right.
    if forward:
        return path(c, 'M12 34 q-2 -18 16 -18 h6', 'none', 4, colour) + poly(c, [(34, 9), (43, 16), (34, 23)], colour, 1.5, colour)
    return path(c, 'M36 34 q2 -18 -16 -18 h-6', 'none', 4, colour) + poly(c, [(14, 9), (5, 16), (14, 23)], colour, 1.5, colour)


def columns(c, n):
    body = rect(c, 5, 9, 38, 30, c['paper'], 2, 2.5)
    for i in range(1, n):
        x = 5 + 38 * i / n
        body += line(c, x, 9, x, 39, c['blue'], 2)
    return body


def gear(c):
    teeth = ''.join('<rect x="21" y="4" width="6" height="9" rx="1" fill="%s" stroke="%s" stroke-width="1.5" transform="rotate(%d 24 24)"/>'
                    % (c['grey'], c['out'], a) for a in range(0, 360, 45))
    return teeth + circle(c, 24, 24, 13, c['grey'], 2) + circle(c, 24, 24, 5, c['paper'], 2)


def background_swatch(c, dark, pattern, on):
    fill = '#263238' if dark else '#ffffff'
    ink = '#90a4ae' if dark else '#64b5f6'
    body = rect(c, 6, 6, 36, 36, fill, 3, 2.5)
    if pattern == 'grid':
        for v in (15, 24, 33):
            body += line(c, v, 7, v, 41, ink, 1.2) + line(c, 7, v, 41, v, ink, 1.2)
    elif pattern == 'ruled':
        for v in (15, 22, 29, 36):
            body += line(c, 8, v, 40, v, ink, 1.4)
    if on:
        body += rect(c, 2.5, 2.5, 43, 43, 'none', 5, 3, c['orange'])
    return body


def align(c, side):
    bars = {'left': [(8, 10, 26, 8), (8, 26, 16, 8)], 'right': [(14, 10, 26, 8), (24, 26, 16, 8)],
            'center': [(11, 10, 26, 8), (16, 26, 16, 8)], 'top': [(10, 8, 8, 26), (26, 8, 8, 16)],
            'bottom': [(10, 14, 8, 26), (26, 24, 8, 16)], 'middle': [(10, 11, 8, 26), (26, 16, 8, 16)]}[side]
    guide = {'left': (6, 4, 6, 44), 'right': (42, 4, 42, 44), 'center': (24, 4, 24, 44),
             'top': (4, 6, 44, 6), 'bottom': (4, 42, 44, 42), 'middle': (4, 24, 44, 24)}[side]
    return ''.join(rect(c, x, y, w, h, c['lightblue'], 1.5, 2) for x, y, w, h in bars) + line(c, *guide, colour=c['red'], w=2.5)


def arrow_end(c, start, style):
    body = line(c, 10, 24, 38, 24, c['out'], 3)
    x = 10 if start else 38
    if style == 'arrow':
        d = -1 if start else 1
        body += poly(c, [(x + d * 4, 24), (x - d * 6, 17), (x - d * 6, 31)], c['out'], 1)
    elif style == 'round':
        body += circle(c, x, 24, 5, c['out'], 1)
    return body


def stroke_style(c, dash):
    return line(c, 6, 24, 42, 24, c['out'], 4, ('stroke-dasharray="%s"' % dash) if dash else '')


def fill_swatch(c, kind):
    body = ''
    if kind == 'transparent':
        for i in range(4):
            for j in range(4):
                if (i + j) % 2 == 0:
                    body += '<rect x="%g" y="%g" width="9" height="9" fill="#cfd8dc"/>' % (6 + 9 * i, 6 + 9 * j)
        return body + rect(c, 6, 6, 36, 36, 'none', 2, 2.5)
    if kind == 'gradient':
        return ('<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#ffffff"/>'
                '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % c['blue']) + rect(c, 6, 6, 36, 36, 'url(#g)', 2, 2.5)
    if kind == 'plain':
        return rect(c, 6, 6, 36, 36, c['blue'], 2, 2.5)
    if kind == 'dotted':
        dots = ''.join(circle(c, x, y, 2, c['blue'], 0) for x in (13, 24, 35) for y in (13, 24, 35))
        return rect(c, 6, 6, 36, 36, c['paper'], 2, 2.5) + dots
    if kind == 'stripes':
        s = ''.join(line(c, a, 42, a + 36, 6, c['blue'], 2) for a in (-24, -14, -4, 6))
        return '<clipPath id="k"><rect x="6" y="6" width="36" height="36"/></clipPath><g clip-path="url(#k)">' + \
            rect(c, 6, 6, 36, 36, c['paper'], 0, 0) + s + '</g>' + rect(c, 6, 6, 36, 36, 'none', 2, 2.5)
    raise KeyError(kind)


def dot(c, r, colour=None):
    return circle(c, 24, 24, r, colour or c['out'], 0)


def square_dot(c, s):
    return rect(c, 24 - s / 2, 24 - s / 2, s, s, c['pink'], 2, 2)


def colour_dot(c, colour):
    return circle(c, 24, 24, 14, colour, 2.5)


def camera_area(c):
    return rect(c, 6, 9, 36, 30, 'none', 1, 2.5, c['out'], 'stroke-dasharray="5 3"') + \
        line(c, 24, 16, 24, 32, c['red'], 2.5) + line(c, 16, 24, 32, 24, c['red'], 2.5)


def library(c):
    return rect(c, 6, 10, 8, 30, c['red'], 1, 2) + rect(c, 15, 6, 8, 34, c['blue'], 1, 2) + \
        rect(c, 24, 12, 8, 28, c['green'], 1, 2) + \
        '<g transform="rotate(-15 38 40)">' + rect(c, 33, 12, 7, 28, c['orange'], 1, 2) + '</g>'


def trap(c, target, link):
    body = (page(c, 22, 14, 20, 28) if target == 'board' else library(c))
    if link:
        body += '<g transform="translate(-4 -4)">' + \
            rect(c, 5, 8, 16, 9, 'none', 4.5, 3, c['blue']) + rect(c, 14, 8, 16, 9, 'none', 4.5, 3, c['orange']) + '</g>'
    else:
        body += arrow(c, 12, 4, 12, 26, c['green'], 4, 9)
    return body


def star(c, cx, cy, r, fill):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(-90 + i * 36)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(c, pts, fill, 2)


def ribbon(c, x=16, fill=None):
    return path(c, 'M%g 6 h16 v34 l-8 -7 l-8 7 z' % x, fill or c['red'], 2)


def eye(c, opened):
    body = path(c, 'M4 24 q20 -20 40 0 q-20 20 -40 0 z', c['paper'], 2.5)
    if opened:
        return body + circle(c, 24, 24, 7, c['blue'], 2) + circle(c, 24, 24, 3, c['out'], 0)
    return path(c, 'M4 24 q20 14 40 0', c['grey'], 2.5) + line(c, 8, 40, 40, 8, c['red'], 3)


def padlock(c, closed):
    shackle = 'M16 22 v-7 a8 8 0 0 1 16 0 v7' if closed else 'M16 22 v-7 a8 8 0 0 1 16 0 v-3'
    return path(c, shackle, 'none', 3.5) + rect(c, 11, 22, 26, 20, c['yellow'] if closed else c['grey'], 3, 2.5) + \
        circle(c, 24, 31, 3, c['out'], 0) + line(c, 24, 31, 24, 37, c['out'], 2.5)


def speaker(c):
    return poly(c, [(6, 18), (14, 18), (26, 8), (26, 40), (14, 30), (6, 30)], c['blue'], 2.5) + \
        path(c, 'M32 17 q6 7 0 14 M36 12 q11 12 0 24', 'none', 3)


def scissors(c):
    return circle(c, 14, 36, 6, c['paper'], 2.5) + circle(c, 34, 36, 6, c['paper'], 2.5) + \
        line(c, 18, 31, 32, 6, c['out'], 3) + line(c, 30, 31, 16, 6, c['out'], 3)


def clipboard(c):
    return rect(c, 9, 8, 30, 36, c['orange'], 3, 2.5) + rect(c, 13, 13, 22, 27, c['paper'], 1, 1.5) + \
        rect(c, 17, 4, 14, 8, c['grey'], 2, 2)


def logo(c):
    return rect(c, 4, 8, 40, 28, c['paper'], 3, 2.5) + path(c, 'M10 28 C15 14, 21 32, 27 18 S36 22, 38 14', 'none', 3, c['red']) + \
        rect(c, 21, 36, 6, 6, c['dark'], 0, 0) + rect(c, 14, 42, 20, 3, c['dark'], 1.5, 0)


def keyboard(c):
    keys = ''.join(rect(c, 8 + 6.5 * i, 17 + 6.5 * j, 5, 5, c['paper'], 1, 1) for i in range(5) for j in range(2))
    return rect(c, 4, 12, 40, 26, c['dark'], 3, 2) + keys + rect(c, 14, 30, 20, 4, c['paper'], 1, 1)


def polygon_icon(c, n):
    return poly(c, regular(24, 25, 18, n), c['lightblue'], 2.5)


def with_arrow(c, body):
    """The picture of a button that opens a sub-palette: the drawing a little
    smaller, and a small triangle in the lower right corner."""
    return '<g transform="scale(0.8)">' + body + '</g>' + poly(c, [(34, 46), (46, 46), (46, 34)], c['out'], 1, c['out'])


def images():
    """Every image: its path below images/ and a function drawing it in a palette of colours."""
    I = {}
    # Toolbar of the board.
    I['toolbar/stylus.png'] = lambda c: pen(c)
    I['toolbar/background.png'] = lambda c: rect(c, 5, 7, 38, 32, c['lightblue'], 2, 2.5) + \
        poly(c, [(6, 38), (18, 20), (28, 32), (34, 26), (42, 38)], c['green'], 2) + circle(c, 34, 15, 4, c['yellow'], 2)
    I['toolbar/clearPage.png'] = lambda c: page(c, 6, 4, 26, 34) + '<g transform="translate(8 8) scale(0.75)">' + eraser(c) + '</g>'
    I['toolbar/group.png'] = lambda c: rect(c, 4, 4, 40, 40, 'none', 3, 2, c['out'], 'stroke-dasharray="4 3"') + \
        rect(c, 10, 10, 18, 16, c['blue'], 2) + circle(c, 30, 30, 9, c['orange'], 2)
    I['toolbar/groupD.png'] = lambda c: I['toolbar/group.png'](DISABLED)
    I['toolbar/ungroup.png'] = lambda c: rect(c, 4, 6, 18, 16, c['blue'], 2) + circle(c, 34, 34, 9, c['orange'], 2) + \
        arrow(c, 24, 24, 14, 34, c['out'], 2.5, 6) + arrow(c, 24, 24, 34, 14, c['out'], 2.5, 6)
    I['toolbar/undoOn.png'] = lambda c: curved(c, False, c['blue'])
    I['toolbar/undo.png'] = lambda c: curved(DISABLED, False, DISABLED['blue'])
    I['toolbar/redoOn.png'] = lambda c: curved(c, True, c['blue'])
    I['toolbar/redo.png'] = lambda c: curved(DISABLED, True, DISABLED['blue'])
    I['toolbar/splitMode.png'] = lambda c: columns(c, 2) + arrow(c, 17, 24, 8, 24, c['orange'], 2.5, 5) + arrow(c, 31, 24, 40, 24, c['orange'], 2.5, 5)
    for n in range(1, 5):
        I['toolbar/splitMode%d.png' % n] = (lambda n: lambda c: columns(c, n))(n)
    # Toolbar of the web browser.
    I['toolbar/tools.png'] = lambda c: '<g transform="rotate(45 24 24)">' + rect(c, 20, 4, 8, 40, c['orange'], 1, 2) + \
        ''.join(line(c, 20, y, 24, y, c['out'], 1.5) for y in (10, 16, 22, 28, 34)) + '</g>' + \
        '<g transform="rotate(-45 24 24)">' + rect(c, 21, 6, 6, 30, c['blue'], 1, 2) + poly(c, [(21, 36), (27, 36), (24, 43)], c['skin']) + '</g>'
    I['toolbar/toolsD.png'] = lambda c: I['toolbar/tools.png'](DISABLED)
    I['toolbar/previousPageOn.png'] = lambda c: poly(c, [(6, 24), (24, 8), (24, 17), (42, 17), (42, 31), (24, 31), (24, 40)], c['blue'], 2.5)
    I['toolbar/nextPageOn.png'] = lambda c: poly(c, [(42, 24), (24, 8), (24, 17), (6, 17), (6, 31), (24, 31), (24, 40)], c['blue'], 2.5)
    I['toolbar/reload.png'] = lambda c: path(c, 'M38 24 a14 14 0 1 1 -5 -10.7', 'none', 4, c['green']) + \
        poly(c, [(36, 4), (38, 16), (27, 14)], c['green'], 1.5, c['green'])
    I['toolbar/reloadD.png'] = lambda c: I['toolbar/reload.png'](DISABLED)
    I['toolbar/deleteDocument.png'] = lambda c: page(c, 8, 4, 26, 34) + badge_cross(c, 34, 34, 9)
    I['toolbar/deleteDocumentD.png'] = lambda c: I['toolbar/deleteDocument.png'](DISABLED)
    I['toolbar/home.png'] = lambda c: poly(c, [(4, 24), (24, 6), (44, 24)], c['red'], 2.5) + rect(c, 10, 22, 28, 20, c['paper'], 0, 2.5) + \
        rect(c, 20, 30, 8, 12, c['orange'], 0, 2)
    I['toolbar/homeD.png'] = lambda c: I['toolbar/home.png'](DISABLED)
    I['toolbar/bookmark.png'] = lambda c: ribbon(c)
    I['toolbar/bookmarks.png'] = lambda c: rect(c, 6, 6, 30, 38, c['blue'], 2, 2.5) + rect(c, 10, 10, 22, 30, c['paper'], 1, 1.5) + \
        ribbon(c, 26, c['red'])
    I['toolbar/addBookmark.png'] = lambda c: ribbon(c, 10) + badge_plus(c, 34, 34, 9)
    # Toolbar of documents mode.
    I['toolbar/newDocument.png'] = lambda c: page(c, 8, 4, 26, 34) + badge_plus(c, 34, 34, 9)
    I['toolbar/newDocumentD.png'] = lambda c: I['toolbar/newDocument.png'](DISABLED)
    I['toolbar/newFolder.png'] = lambda c: folder(c, 4, 8, 32, 26) + badge_plus(c, 36, 36, 9)
    I['toolbar/newFolderD.png'] = lambda c: I['toolbar/newFolder.png'](DISABLED)
    I['toolbar/import.png'] = lambda c: rect(c, 6, 24, 36, 18, c['grey'], 2, 2.5) + arrow(c, 24, 3, 24, 34, c['green'], 5, 12)
    I['toolbar/importD.png'] = lambda c: I['toolbar/import.png'](DISABLED)
    I['toolbar/export.png'] = lambda c: rect(c, 6, 24, 36, 18, c['grey'], 2, 2.5) + arrow(c, 24, 34, 24, 3, c['orange'], 5, 12)
    I['toolbar/exportD.png'] = lambda c: I['toolbar/export.png'](DISABLED)
    I['toolbar/rename.png'] = lambda c: rect(c, 3, 14, 42, 20, c['paper'], 3, 2.5) + text(c, 19, 30, 'ab', 15) + \
        line(c, 34, 10, 34, 38, c['blue'], 3) + line(c, 30, 10, 38, 10, c['blue'], 2.5) + line(c, 30, 38, 38, 38, c['blue'], 2.5)
    I['toolbar/renameD.png'] = lambda c: I['toolbar/rename.png'](DISABLED)
    I['toolbar/duplicate.png'] = lambda c: page(c, 6, 4, 24, 30, c['lightblue']) + page(c, 18, 14, 24, 30)
    I['toolbar/duplicateD.png'] = lambda c: I['toolbar/duplicate.png'](DISABLED)
    I['toolbar/open.png'] = lambda c: whiteboard(c) + arrow(c, 24, 44, 24, 20, c['green'], 4, 10)
    I['toolbar/openD.png'] = lambda c: I['toolbar/open.png'](DISABLED)
    I['toolbar/addToWorkingDoc.png'] = lambda c: page(c, 18, 6, 26, 36) + arrow(c, 2, 24, 26, 24, c['green'], 4, 10)
    I['toolbar/addToWorkingDocD.png'] = lambda c: I['toolbar/addToWorkingDoc.png'](DISABLED)
    I['toolbar/addToPage.png'] = lambda c: rect(c, 6, 6, 30, 30, c['paper'], 2, 2.5) + badge_plus(c, 34, 34, 10)
    I['toolbar/addToPageD.png'] = lambda c: I['toolbar/addToPage.png'](DISABLED)
    # Mode buttons.
    I['toolbar/presentation.png'] = lambda c: rect(c, 4, 6, 40, 26, c['paper'], 1, 2.5) + poly(c, [(19, 13), (19, 26), (31, 19.5)], c['green'], 2) + \
        line(c, 24, 32, 24, 40, c['out'], 3) + line(c, 16, 44, 24, 39, c['out'], 3) + line(c, 32, 44, 24, 39, c['out'], 3)
    I['toolbar/presentationD.png'] = lambda c: I['toolbar/presentation.png'](DISABLED)
    I['toolbar/board.png'] = lambda c: whiteboard(c)
    I['toolbar/boardD.png'] = lambda c: whiteboard(DISABLED)
    I['toolbar/web.png'] = lambda c: globe(c)
    I['toolbar/webD.png'] = lambda c: globe(DISABLED)
    I['toolbar/documents.png'] = lambda c: folder(c, 8, 4, 34, 26, c['orange']) + folder(c, 4, 14, 34, 28)
    I['toolbar/documentsD.png'] = lambda c: I['toolbar/documents.png'](DISABLED)
    I['toolbar/display.png'] = lambda c: monitor(c)
    I['toolbar/displayD.png'] = lambda c: monitor(DISABLED)
    I['toolbar/menu.png'] = lambda c: circle(c, 24, 24, 19, c['blue'], 2.5) + \
        ''.join(line(c, 15, y, 33, y, c['white'], 3.5) for y in (17, 24, 31))
    # Widths and colours.
    I['toolbar/smallPen.png'] = lambda c: dot(c, 3)
    I['toolbar/mediumPen.png'] = lambda c: dot(c, 7)
    I['toolbar/largePen.png'] = lambda c: dot(c, 12)
    I['toolbar/smallEraser.png'] = lambda c: square_dot(c, 10)
    I['toolbar/mediumEraser.png'] = lambda c: square_dot(c, 20)
    I['toolbar/largeEraser.png'] = lambda c: square_dot(c, 32)
    # The colour buttons' swatches: picture n shows the n-th colour of the
    # toolbar button group's table (color.png the first).
    for number, colour in enumerate(SWATCHES):
        name = 'toolbar/color%s.png' % (number or '')
        I[name] = (lambda colour: lambda c: colour_dot(c, colour))(colour)
    # Capture, podcast, desktop and application.
    I['toolbar/addToolToLibrary.png'] = lambda c: library(c) + badge_plus(c, 36, 12, 9)
    I['toolbar/captureArea.png'] = lambda c: camera_area(c)
    I['toolbar/captureWindow.png'] = lambda c: rect(c, 6, 9, 36, 30, c['paper'], 2, 2.5) + rect(c, 6, 9, 36, 7, c['blue'], 2, 2.5) + \
        rect(c, 2, 5, 44, 38, 'none', 3, 2, c['red'], 'stroke-dasharray="5 3"')
    I['toolbar/eyeClosed.png'] = lambda c: eye(c, False)
    I['toolbar/eyeOpened.png'] = lambda c: eye(c, True)
    I['toolbar/record.png'] = lambda c: circle(c, 24, 24, 16, c['red'], 2.5)
    I['toolbar/stop.png'] = lambda c: rect(c, 10, 10, 28, 28, c['dark'], 3, 2.5)
    I['toolbar/pause.png'] = lambda c: rect(c, 11, 9, 9, 30, c['dark'], 2, 2) + rect(c, 28, 9, 9, 30, c['dark'], 2, 2)
    I['toolbar/settings.png'] = lambda c: gear(c)
    I['toolbar/library.png'] = lambda c: library(c)
    I['toolbar/quitOn.png'] = lambda c: path(c, 'M16 12 a15 15 0 1 0 16 0', 'none', 4.5, c['red']) + line(c, 24, 5, 24, 24, c['red'], 4.5)
    I['toolbar/tutorial.png'] = lambda c: circle(c, 24, 24, 19, c['green'], 2.5) + text(c, 24, 32, '?', 24, c['white'])
    I['toolbar/updates.png'] = lambda c: circle(c, 24, 24, 19, c['blue'], 2.5) + arrow(c, 24, 12, 24, 36, c['white'], 4, 10)
    I['toolbar/orvetta.png'] = lambda c: path(c, 'M8 14 h10 a4 4 0 1 1 8 0 h10 v10 a4 4 0 1 1 0 8 v10 h-28 z', c['purple'], 2.5)
    I['toolbar/hide.png'] = lambda c: rect(c, 6, 8, 36, 30, c['paper'], 2, 2.5) + rect(c, 6, 8, 36, 7, c['blue'], 2, 2.5) + \
        line(c, 16, 32, 32, 32, c['out'], 4)
    I['toolbar/cut.png'] = lambda c: scissors(c)
    I['toolbar/copy.png'] = lambda c: page(c, 6, 4, 24, 30, c['paper']) + page(c, 18, 14, 24, 30, c['lightblue'])
    I['toolbar/paste.png'] = lambda c: clipboard(c)
    # Stylus palette.
    I['stylusPalette/pen.png'] = lambda c: pen(c)
    I['stylusPalette/eraser.png'] = lambda c: eraser(c)
    I['stylusPalette/marker.png'] = lambda c: marker(c)
    I['stylusPalette/arrow.png'] = lambda c: poly(c, [(12, 4), (12, 38), (20, 30), (26, 43), (32, 40), (26, 28), (37, 28)], c['paper'], 2.5)
    I['stylusPalette/hand.png'] = lambda c: hand(c)
    I['stylusPalette/handPlay.png'] = lambda c: hand(c) + circle(c, 36, 12, 9, c['green'], 2) + poly(c, [(33, 7), (33, 17), (41, 12)], c['white'], 1)
    I['stylusPalette/zoomIn.png'] = lambda c: magnifier(c, '+')
    I['stylusPalette/zoomOut.png'] = lambda c: magnifier(c, '-')
    # Back to the normal zoom: the lens showing one to one.
    I['stylusPalette/restoreZoom.png'] = lambda c: circle(c, 20, 20, 14, c['paper'], 3) + \
        line(c, 30, 30, 41, 41, c['out'], 6) + text(c, 20, 25, '1:1', 13, c['dark'])
    I['stylusPalette/laser.png'] = lambda c: ''.join(line(c, 24 + 10 * math.cos(a), 24 + 10 * math.sin(a), 24 + 19 * math.cos(a),
                                                         24 + 19 * math.sin(a), c['red'], 2.5)
                                                    for a in [i * math.pi / 4 for i in range(8)]) + circle(c, 24, 24, 6, c['red'], 2)
    I['stylusPalette/line.png'] = lambda c: line(c, 8, 40, 40, 8, c['out'], 4) + circle(c, 8, 40, 3, c['blue'], 1.5) + circle(c, 40, 8, 3, c['blue'], 1.5)
    I['stylusPalette/text.png'] = lambda c: text(c, 24, 38, 'T', 36, c['dark'], 'bold')
    I['stylusPalette/richTextEditor.png'] = lambda c: text(c, 15, 30, 'T', 26, c['dark']) + \
        ''.join(line(c, 27, y, 43, y, c['blue'], 2.5) for y in (12, 20, 28)) + line(c, 5, 38, 43, 38, c['blue'], 2.5)
    I['stylusPalette/captureArea.png'] = lambda c: camera_area(c)
    I['stylusPalette/eraseAll.png'] = lambda c: eraser(c) + star(c, 36, 11, 8, c['yellow'])
    # Shapes of the drawing palette.
    I['drawingPalette/paint-palette.png'] = lambda c: path(c, 'M24 5 C8 5 3 17 5 27 C7 37 16 43 24 43 C30 43 30 37 27 34 C24 31 27 27 32 28 '
                                                         'C40 30 45 24 43 17 C41 10 34 5 24 5 z', c['skin'], 2.5) + \
        circle(c, 15, 16, 3.5, c['red'], 1.5) + circle(c, 25, 12, 3.5, c['yellow'], 1.5) + circle(c, 35, 17, 3.5, c['blue'], 1.5) + \
        circle(c, 13, 28, 3.5, c['green'], 1.5)
    I['drawingPalette/freeHand.png'] = lambda c: path(c, 'M6 34 C12 10, 20 42, 26 22 S38 14, 42 12', 'none', 4, c['blue'])
    I['drawingPalette/ellipse.png'] = lambda c: '<ellipse cx="24" cy="24" rx="19" ry="12" fill="%s" stroke="%s" stroke-width="2.5"/>' % (c['lightblue'], c['out'])
    I['drawingPalette/cercle.png'] = lambda c: circle(c, 24, 24, 17, c['lightblue'], 2.5)
    I['drawingPalette/rectangle.png'] = lambda c: rect(c, 4, 12, 40, 24, c['lightblue'], 0, 2.5)
    I['drawingPalette/square.png'] = lambda c: rect(c, 8, 8, 32, 32, c['lightblue'], 0, 2.5)
    I['drawingPalette/free-shape.png'] = lambda c: poly(c, [(6, 30), (14, 8), (30, 14), (42, 6), (38, 40), (18, 36)], c['lightblue'], 2.5)
    I['drawingPalette/triangle.png'] = lambda c: polygon_icon(c, 3)
    I['drawingPalette/Penta.png'] = lambda c: polygon_icon(c, 5)
    I['drawingPalette/hexa.png'] = lambda c: polygon_icon(c, 6)
    I['drawingPalette/hepta.png'] = lambda c: polygon_icon(c, 7)
    I['drawingPalette/octo.png'] = lambda c: polygon_icon(c, 8)
    I['drawingPalette/paint-bucket.png'] = lambda c: '<g transform="rotate(-30 22 26)">' + path(c, 'M8 16 h26 l-3 24 h-20 z', c['grey'], 2.5) + \
        path(c, 'M12 16 q9 -14 18 0', 'none', 2.5) + '</g>' + path(c, 'M38 22 q6 10 0 14 q-6 -4 0 -14 z', c['blue'], 2)
    # The buttons of the drawing palette and the presentation palette that
    # open a sub-palette show their choice with an arrow mark.
    for arrow_name, drawn in (('ellipseArrow', 'ellipse'), ('shapeArrow', 'cercle'), ('rectangleArrow', 'rectangle'),
                              ('squareArrow', 'square'), ('triangleArrow', 'triangle'), ('regShapeArrow', 'hexa'),
                              ('PentaArrow', 'Penta'), ('hexaArrow', 'hexa'), ('heptaArrow', 'hepta'),
                              ('octoArrow', 'octo'), ('polyArrow', 'free-shape'), ('freeHandArrow', 'freeHand'),
                              ('fillArrow', 'fill-modes'), ('alignArrow', 'align-left')):
        I['drawingPalette/%s.png' % arrow_name] = (lambda d: lambda c: with_arrow(c, I['drawingPalette/%s.png' % d](c)))(drawn)
    I['drawingPalette/lineArrow.png'] = lambda c: with_arrow(c, line(c, 8, 40, 40, 8, c['out'], 4))
    I['stylusPalette/markerArrow.png'] = lambda c: with_arrow(c, marker(c))
    I['stylusPalette/eraserArrow.png'] = lambda c: with_arrow(c, eraser(c))
    I['stylusPalette/pageNext.png'] = lambda c: I['toolbar/nextPageOn.png'](c)
    I['stylusPalette/pageBack.png'] = lambda c: I['toolbar/previousPageOn.png'](c)
    # Shape properties.
    I['drawingPalette/line-thickness.png'] = lambda c: line(c, 6, 12, 42, 12, c['out'], 2) + line(c, 6, 23, 42, 23, c['out'], 4.5) + \
        line(c, 6, 36, 42, 36, c['out'], 8)
    I['drawingPalette/strokeStyleSolidLine.png'] = lambda c: stroke_style(c, None)
    I['drawingPalette/strokeStyleDotLine .png'] = lambda c: stroke_style(c, '0.1 8')
    I['drawingPalette/strokeStyleCustomDash.png'] = lambda c: stroke_style(c, '10 6 0.1 6')
    I['drawingPalette/fill-modes.png'] = lambda c: rect(c, 5, 5, 24, 24, c['blue'], 2, 2.5) + rect(c, 19, 19, 24, 24, c['paper'], 2, 2.5) + \
        ''.join(line(c, x, 42, x + 10, 20, c['blue'], 1.5) for x in (21, 28, 35) if x + 10 <= 43)
    for kind in ('transparent', 'gradient', 'plain', 'dotted', 'stripes'):
        I['drawingPalette/fill-%s.png' % kind] = (lambda k: lambda c: fill_swatch(c, k))(kind)
    I['drawingPalette/arrowsProperties.png'] = lambda c: arrow(c, 6, 38, 40, 8, c['out'], 3.5, 11)
    for start in (True, False):
        for style in ('Arrow', 'Round', 'None'):
            I['drawingPalette/%sArrowStyle%s.png' % ('start' if start else 'end', style)] = \
                (lambda s, st: lambda c: arrow_end(c, s, st))(start, style.lower())
    for side in ('left', 'center', 'right', 'top', 'middle', 'bottom'):
        I['drawingPalette/align-%s.png' % side] = (lambda s: lambda c: align(c, s))(side)
    # Erase palette.
    small_eraser = lambda c: '<g transform="translate(16 14) scale(0.7)">' + eraser(c) + '</g>'
    I['erasePalette/eraseItem.svg'] = lambda c: rect(c, 4, 4, 26, 22, c['lightblue'], 2, 2) + \
        poly(c, [(5, 25), (13, 14), (19, 21), (23, 17), (29, 25)], c['green'], 1.5) + small_eraser(c)
    I['erasePalette/eraseAnnotation.svg'] = lambda c: path(c, 'M4 20 C10 4, 16 28, 22 12 S30 8, 34 6', 'none', 3.5, c['red']) + small_eraser(c)
    I['erasePalette/eraseAll.svg'] = lambda c: page(c, 4, 2, 24, 30) + small_eraser(c)
    I['erasePalette/eraseBackground.svg'] = lambda c: background_swatch(c, False, 'grid', False) + small_eraser(c)
    # Background palette.
    for number, dark, pattern in ((1, False, 'plain'), (2, False, 'grid'), (5, False, 'ruled'),
                                  (3, True, 'plain'), (4, True, 'grid'), (6, True, 'ruled')):
        I['backgroundPalette/background%d.svg' % number] = (lambda d, p: lambda c: background_swatch(c, d, p, False))(dark, pattern)
        I['backgroundPalette/background%dOn.svg' % number] = (lambda d, p: lambda c: background_swatch(c, d, p, True))(dark, pattern)
    I['backgroundPalette/resetDefaultGridSize.svg'] = lambda c: background_swatch(c, False, 'grid', False) + \
        circle(c, 34, 34, 11, c['paper'], 2) + path(c, 'M40 34 a6 6 0 1 1 -2 -4.5', 'none', 2.5, c['blue']) + \
        poly(c, [(39, 26), (40, 32), (34, 31)], c['blue'], 1, c['blue'])
    # Adding content.
    I['addItemToCurrentPage.svg'] = lambda c: page(c, 8, 4, 26, 34) + badge_plus(c, 34, 34, 9)
    I['addItemToNewPage.svg'] = lambda c: page(c, 4, 2, 22, 28, c['lightblue']) + page(c, 14, 10, 22, 28) + badge_plus(c, 37, 37, 9)
    I['addItemToLibrary.svg'] = lambda c: library(c) + badge_plus(c, 36, 12, 9)
    # Extra palette.
    I['extraPalette/blackout.png'] = lambda c: monitor(c, c['black'])
    I['extraPalette/keyboard.png'] = lambda c: keyboard(c)
    I['extraPalette/webTrap.png'] = lambda c: globe(c) + path(c, 'M4 44 L16 28 L32 28 L44 44', 'none', 2.5, c['orange'])
    I['extraPalette/webTrapEnabled.png'] = lambda c: circle(c, 24, 24, 23, c['yellow'], 0) + I['extraPalette/webTrap.png'](c)
    # Web capture palette.
    I['trapFlashPalette/downloadToBoard.svg'] = lambda c: trap(c, 'board', False)
    I['trapFlashPalette/downloadToLibrary.svg'] = lambda c: '<g transform="translate(8 6) scale(0.85)">' + library(c) + '</g>' + \
        arrow(c, 8, 4, 8, 26, c['green'], 4, 9)
    I['trapFlashPalette/linkToBoard.svg'] = lambda c: trap(c, 'board', True)
    I['trapFlashPalette/linkToLibrary.svg'] = lambda c: '<g transform="translate(8 6) scale(0.85)">' + library(c) + '</g>' + \
        '<g transform="translate(-4 -4)">' + rect(c, 5, 8, 16, 9, 'none', 4.5, 3, c['blue']) + \
        rect(c, 14, 8, 16, 9, 'none', 4.5, 3, c['orange']) + '</g>'
    # The item menu of board items.
    I['locked.svg'] = lambda c: padlock(c, True)
    I['unlocked.svg'] = lambda c: padlock(c, False)
    I['eyeOpened.svg'] = lambda c: eye(c, True)
    I['eyeClosed.svg'] = lambda c: eye(c, False)
    I['toolbar/internet.png'] = lambda c: globe(c)
    # The three kinds of item action in the create-link palette.
    I['createLinkPalette/PlayAudio.svg'] = lambda c: speaker(c)
    I['createLinkPalette/LinkPage.svg'] = lambda c: page(c, 6, 4, 24, 32) + arrow(c, 20, 30, 42, 30, c['green'], 4, 9)
    I['createLinkPalette/LinkWeb.svg'] = lambda c: '<g transform="translate(-2 -2) scale(0.85)">' + globe(c) + '</g>' + \
        arrow(c, 22, 38, 44, 38, c['green'], 4, 9)
    # The window icon.
    I['olvane.png'] = lambda c: logo(c)
    return I


def main():
    pictures = ((name, svg(draw(COLOURS))) for name, draw in images().items())
    iconkit.write_selected(pictures, set(sys.argv[1:]), SIZE)


if __name__ == '__main__':
    main()
