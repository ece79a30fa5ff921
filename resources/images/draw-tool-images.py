#!/usr/bin/env python3
"""Draws the buttons of the measuring tools and the icons of the tools
catalogue (their resize cursor is the selection frame's).

Run from anywhere: writes the files next to this script (PNG through
rsvg-convert). Name files to draw only those.
"""
import sys

import iconkit

OUT = '#263238'
BUTTON = ('<rect x="0.75" y="0.75" width="25.5" height="20.5" rx="4" fill="#ffffff" fill-opacity="0.85" '
          'stroke="%s" stroke-width="1.5"/>' % OUT)


def framed(body, width, height):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (width, height, width, height, body))


def button(body):
    return framed(BUTTON + body, 27, 22)


CLOSE = button('<path d="M9 6 L18 16 M18 6 L9 16" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % OUT)

ROTATE = button('<path d="M18.5 7.5 A6 6 0 1 0 19.5 13" fill="none" stroke="%s" stroke-width="2"/>'
                '<polygon points="15,4 21,4.5 19,10" fill="%s"/>' % (OUT, OUT))

HFLIP = button('<line x1="13.5" y1="3" x2="13.5" y2="19" stroke="%s" stroke-width="1" stroke-dasharray="2,2"/>'
               '<polygon points="11,6 11,16 4,16" fill="%s"/><polygon points="16,6 16,16 23,16" fill="none" '
               'stroke="%s" stroke-width="1.2"/>' % (OUT, OUT, OUT))

VFLIP = button('<line x1="4" y1="11" x2="23" y2="11" stroke="%s" stroke-width="1" stroke-dasharray="2,2"/>'
               '<polygon points="8,9 19,9 8,3" fill="%s"/><polygon points="8,13 19,13 8,19" fill="none" '
               'stroke="%s" stroke-width="1.2"/>' % (OUT, OUT, OUT))

# The ruler's resize zone: a grip as tall as the default ruler, with an arrow each way.
RESIZE_RULER = framed('<rect x="0.75" y="0.75" width="15.5" height="94.5" rx="4" fill="#ffffff" fill-opacity="0.7" '
                      'stroke="%s" stroke-width="1.5"/>'
                      '<line x1="6" y1="30" x2="6" y2="66" stroke="%s" stroke-width="1.5"/>'
                      '<line x1="11" y1="30" x2="11" y2="66" stroke="%s" stroke-width="1.5"/>'
                      '<polygon points="8.5,12 14,22 3,22" fill="%s"/><polygon points="8.5,84 14,74 3,74" fill="%s"/>'
                      % (OUT, OUT, OUT, OUT, OUT), 17, 96)


# The protractor's reset: an arrow turning back to a zero mark.
RESET = button('<line x1="7" y1="16" x2="20" y2="16" stroke="%s" stroke-width="1.5"/>'
               '<path d="M9 12 A5 5 0 1 1 18 12" fill="none" stroke="%s" stroke-width="2"/>'
               '<polygon points="6,9 12,10 8,15" fill="%s"/>' % (OUT, OUT, OUT))

# Resizing the protractor and the aristo: a diagonal double arrow.
RESIZE_TOOL = button('<line x1="9" y1="15" x2="18" y2="7" stroke="%s" stroke-width="2"/>'
                     '<polygon points="6,18 7,12 12,17" fill="%s"/><polygon points="21,4 20,10 15,5" fill="%s"/>'
                     % (OUT, OUT, OUT))

# The angle marker's grip: an arrow head pointing outwards along the marker.
ANGLE_MARKER = framed('<polygon points="0.75,0.75 24,7 0.75,13.25 5,7" fill="#1e88e5" fill-opacity="0.9" '
                      'stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % OUT, 25, 14)

# Opening and closing the compass: a button with arrows along the legs.
RESIZE_COMPASS = framed('<rect x="0.75" y="0.75" width="20.5" height="20.5" rx="4" fill="#ffffff" '
                        'fill-opacity="0.85" stroke="%s" stroke-width="1.5"/>'
                        '<line x1="6" y1="11" x2="16" y2="11" stroke="%s" stroke-width="2"/>'
                        '<polygon points="3,11 8,7 8,15" fill="%s"/><polygon points="19,11 14,7 14,15" fill="%s"/>'
                        % (OUT, OUT, OUT, OUT), 22, 22)


def icon(body):
    return iconkit.svg(body)


TICKS = ''.join('<line x1="%d" y1="18" x2="%d" y2="%d" stroke="%s" stroke-width="1.5"/>'
                % (x, x, 24 if (x - 8) % 8 else 27, OUT) for x in range(8, 42, 4))
ICONS = {
    'toolPalette/maskTool.png': icon('<rect x="4" y="8" width="40" height="32" fill="%s"/>'
                                     '<rect x="14" y="16" width="20" height="16" fill="#fff59d"/>' % OUT),
    'toolPalette/rulerTool.png': icon('<rect x="3" y="16" width="42" height="16" rx="2" fill="#cfd8dc" '
                                      'stroke="%s" stroke-width="1.5"/>%s' % (OUT, TICKS)),
    'toolPalette/compassTool.png': icon('<circle cx="24" cy="7" r="3" fill="%s"/>'
                                        '<line x1="24" y1="8" x2="10" y2="42" stroke="%s" stroke-width="3"/>'
                                        '<line x1="24" y1="8" x2="38" y2="42" stroke="%s" stroke-width="3"/>'
                                        % (OUT, OUT, '#1e88e5')),
    'toolPalette/protractorTool.png': icon('<path d="M4 36 A20 20 0 0 1 44 36 Z" fill="#cfd8dc" stroke="%s" '
                                           'stroke-width="1.5"/><path d="M14 36 A10 10 0 0 1 34 36" fill="none" '
                                           'stroke="%s" stroke-width="1.5"/>' % (OUT, OUT)),
    'toolPalette/triangleTool.png': icon('<path d="M6 4 L6 42 L44 42 Z M12 18 L12 36 L30 36 Z" fill="#cfd8dc" '
                                         'fill-rule="evenodd" stroke="%s" stroke-width="1.5"/>' % OUT),
    'toolPalette/magnifierTool.png': icon('<circle cx="20" cy="20" r="13" fill="#e3f2fd" stroke="%s" '
                                          'stroke-width="3"/><line x1="30" y1="30" x2="43" y2="43" stroke="%s" '
                                          'stroke-width="5" stroke-linecap="round"/>' % (OUT, OUT)),
    'toolPalette/cacheTool.png': icon('<rect x="4" y="6" width="40" height="36" fill="%s"/>'
                                      '<circle cx="24" cy="24" r="10" fill="#fff59d"/>' % OUT),
}

PICTURES = {
    'closeTool.svg': CLOSE,
    'rotateTool.svg': ROTATE,
    'hflipTool.svg': HFLIP,
    'vflipTool.svg': VFLIP,
    'resizeRuler.svg': RESIZE_RULER,
    'resetTool.svg': RESET,
    'resizeTool.svg': RESIZE_TOOL,
    'angleMarker.svg': ANGLE_MARKER,
    'resizeCompass.svg': RESIZE_COMPASS,
}

if __name__ == '__main__':
    only = sys.argv[1:]
    for name, body in PICTURES.items():
        if not only or name in only:
            iconkit.write_image(name, body, None)
    for name, body in ICONS.items():
        if not only or name in only:
            iconkit.write_image(name, body, 48)
