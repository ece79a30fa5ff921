#!/usr/bin/env python3
"""Draws the teacher guide's pictures: the up and down arrows of the button
column beside every entry of its trees, the guide dock's tab pictures, the
pencil that goes back to the edition, and the icons of link and file rows
(the file icon also in a form with a warning sign, for a row without file),
the resources dock's tab pictures and the icons of its media rows.

Run from anywhere: writes the SVG images and, through rsvg-convert (and
ffmpeg for the GIF pictures), the other images next to this script.
"""
import os
import subprocess
import tempfile

import iconkit

INK = '#555555'
PAPER = '#ffffff'
WARN = '#f9a825'


def arrow(points):
    return iconkit.svg('<polygon points="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>'
                       % (points, INK, INK), 16, 16)


def document(warning):
    body = ('<path d="M10,5 H30 L38,13 V43 H10 Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
            '<path d="M30,5 V13 H38" fill="none" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
            % (PAPER, INK, INK)
            + ''.join('<line x1="15" y1="%d" x2="33" y2="%d" stroke="%s" stroke-width="2"/>' % (y, y, INK)
                      for y in (20, 26, 32)))
    if warning:
        body += ('<polygon points="34,24 46,45 22,45" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
                 '<line x1="34" y1="31" x2="34" y2="38" stroke="%s" stroke-width="2.5"/>'
                 '<circle cx="34" cy="41.5" r="1.5" fill="%s"/>' % (WARN, INK, INK, INK))
    return iconkit.svg(body, 48, 48)


def write_gif(name, picture):
    png = tempfile.NamedTemporaryFile(suffix='.png', delete=False).name
    try:
        iconkit.write_png(png, picture, 48)
        subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-i', png, os.path.join(iconkit.HERE, name)],
                       check=True)
    finally:
        os.unlink(png)


# The guide's tab: an open book, with the pages turned towards the board
# (open) or closed over them (close).
BOOK_OPEN = ('<path d="M6,12 Q16,8 24,13 Q32,8 42,12 V38 Q32,34 24,39 Q16,34 6,38 Z" fill="%s" stroke="%s" '
             'stroke-width="2.5" stroke-linejoin="round"/><line x1="24" y1="13" x2="24" y2="39" stroke="%s" '
             'stroke-width="2"/>' % (PAPER, INK, INK))
BOOK_CLOSED = ('<rect x="12" y="8" width="24" height="32" rx="2" fill="%s" stroke="%s" stroke-width="2.5"/>'
               '<line x1="17" y1="8" x2="17" y2="40" stroke="%s" stroke-width="2"/>' % (PAPER, INK, INK))
PENCIL = ('<polygon points="10,38 13,29 32,10 38,16 19,35" fill="#fdd835" stroke="%s" stroke-width="2" '
          'stroke-linejoin="round"/><polygon points="10,38 13,29 19,35" fill="%s"/>' % (INK, INK))
LINK = ('<g fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round">'
        '<path d="M21,27 L27,21"/><path d="M18,24 L13,29 A5,5 0 0 0 19,35 L24,30"/>'
        '<path d="M24,18 L29,13 A5,5 0 0 1 35,19 L30,24"/></g>' % INK)

iconkit.write_image('up_arrow.png', arrow('8,3 14,12 2,12'), 16)
iconkit.write_image('down_arrow.png', arrow('2,4 14,4 8,13'), 16)
iconkit.write_image('teacher_open.png', iconkit.svg(BOOK_OPEN), 48)
iconkit.write_image('teacher_close.png', iconkit.svg(BOOK_CLOSED), 48)
iconkit.write_image('teacherGuide/pencil.svg', iconkit.svg(PENCIL))
iconkit.write_image('teacherGuide/link_24x24.svg', iconkit.svg(LINK, 24, 48))
write_gif('teacherGuide/document_large.gif', document(False))
write_gif('teacherGuide/document_large_warning.gif', document(True))


# The resources' tab: a folder, open towards the board or closed.
FOLDER_OPEN = ('<path d="M6,14 H18 L22,18 H40 V38 H6 Z" fill="%s" stroke="%s" stroke-width="2.5" '
               'stroke-linejoin="round"/><path d="M6,38 L12,24 H46 L40,38 Z" fill="%s" stroke="%s" '
               'stroke-width="2.5" stroke-linejoin="round"/>' % (PAPER, INK, PAPER, INK))
FOLDER_CLOSED = ('<path d="M6,12 H18 L22,16 H42 V38 H6 Z" fill="%s" stroke="%s" stroke-width="2.5" '
                 'stroke-linejoin="round"/><line x1="6" y1="21" x2="42" y2="21" stroke="%s" stroke-width="2"/>'
                 % (PAPER, INK, INK))
MEDIA = {
    'audio': ('<g fill="%s"><ellipse cx="16" cy="36" rx="6" ry="4.5"/><ellipse cx="34" cy="32" rx="6" ry="4.5"/>'
              '</g><path d="M21,36 V12 L40,8 V32" fill="none" stroke="%s" stroke-width="3"/>' % (INK, INK)),
    'movie': ('<rect x="6" y="10" width="36" height="28" rx="2" fill="%s" stroke="%s" stroke-width="2.5"/>'
              % (PAPER, INK)
              + ''.join('<rect x="%d" y="12" width="4" height="4" fill="%s"/><rect x="%d" y="32" width="4" '
                        'height="4" fill="%s"/>' % (x, INK, x, INK) for x in (9, 17, 25, 33))
              + '<polygon points="20,19 30,24 20,29" fill="%s"/>' % INK),
    'image': ('<rect x="6" y="10" width="36" height="28" rx="2" fill="%s" stroke="%s" stroke-width="2.5"/>'
              '<polygon points="9,35 19,22 26,30 31,25 39,35" fill="%s"/><circle cx="33" cy="17" r="3" fill="%s"/>'
              % (PAPER, INK, INK, WARN)),
    'w3c': ('<circle cx="24" cy="24" r="16" fill="%s" stroke="%s" stroke-width="2.5"/>'
            '<ellipse cx="24" cy="24" rx="7" ry="16" fill="none" stroke="%s" stroke-width="2"/>'
            '<line x1="8" y1="24" x2="40" y2="24" stroke="%s" stroke-width="2"/>' % (PAPER, INK, INK, INK)),
    'flash': ('<polygon points="28,6 12,27 22,27 18,42 36,19 26,19" fill="%s" stroke="%s" stroke-width="2" '
              'stroke-linejoin="round"/>' % (WARN, INK)),
}

iconkit.write_image('teacherGuideResources_open.png', iconkit.svg(FOLDER_OPEN), 48)
iconkit.write_image('teacherGuideResources_close.png', iconkit.svg(FOLDER_CLOSED), 48)
for kind, body in MEDIA.items():
    iconkit.write_image('teacherGuide/%s_24x24.svg' % kind, iconkit.svg(body, 24, 48))
