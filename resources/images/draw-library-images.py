#!/usr/bin/env python3
"""Draws the library's pictures: the category icons, the icons of its kinds
of element, the path bar's arrow, the stand-ins for pictures that cannot be
read or are being read, and the buttons of its action bar.

Run from anywhere: writes the SVG images and, through rsvg-convert, the PNG
images next to this script. Every picture is made of a few plain shapes.
"""
import sys

import iconkit

INK = '#263238'
DISC = '#eceff1'


def icon(body, size=96):
    """A category or element icon: the drawing on a light disc, 48 units
    drawn at size pixels."""
    return iconkit.svg('<circle cx="24" cy="24" r="22" fill="%s"/>%s' % (DISC, body), size, 48)


def button(body):
    """An action bar button: white shapes on the bar's grey, 48 units."""
    return iconkit.svg(body, 48, 48)


NOTE = ('<path d="M19,33 V13 L34,10 V29" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
        '<ellipse cx="16" cy="33" rx="4.5" ry="3.5" fill="%s"/><ellipse cx="31" cy="29" rx="4.5" ry="3.5" '
        'fill="%s"/>' % (INK, INK, INK))
FILM = ('<rect x="10" y="14" width="28" height="20" rx="2" fill="%s"/>' % INK
        + ''.join('<rect x="%d" y="16" width="3" height="3" fill="%s"/><rect x="%d" y="29" width="3" height="3" '
                  'fill="%s"/>' % (x, DISC, x, DISC) for x in (12, 18, 24, 30))
        + '<polygon points="21,21 21,27 27,24" fill="%s"/>' % DISC)
PICTURE = ('<rect x="10" y="13" width="28" height="22" rx="2" fill="#ffffff" stroke="%s" stroke-width="2.5"/>'
           '<circle cx="18" cy="20" r="3" fill="#fdd835"/>'
           '<polygon points="12,33 20,24 25,29 29,25 36,33" fill="#43a047"/>' % INK)
FLASH = '<polygon points="27,8 14,27 22,27 19,40 34,20 26,20" fill="#e53935" stroke="%s" stroke-width="1.5" ' \
        'stroke-linejoin="round"/>' % INK
PUZZLE = ('<path d="M13,15 h7 a4,4 0 1 1 8,0 h7 v7 a4,4 0 1 1 0,8 v7 h-22 z" fill="#8e5bd6" stroke="%s" '
          'stroke-width="2" stroke-linejoin="round"/>' % INK)
SHAPES = ('<rect x="11" y="22" width="14" height="14" fill="#2f7fd8" stroke="%s" stroke-width="2"/>'
          '<circle cx="30" cy="19" r="8" fill="#f29d38" stroke="%s" stroke-width="2"/>' % (INK, INK))
STAR = ('<polygon points="24,9 28.5,19 39,19.5 31,26.5 33.5,37 24,31.5 14.5,37 17,26.5 9,19.5 19.5,19" '
        'fill="#fdd835" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % INK)
GLOBE = ('<circle cx="22" cy="22" r="10" fill="#90caf9" stroke="%s" stroke-width="2"/>'
         '<path d="M12,22 h20 M22,12 q-6,10 0,20 q6,-10 0,-20" fill="none" stroke="%s" stroke-width="1.5"/>'
         '<line x1="29" y1="29" x2="37" y2="37" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
         % (INK, INK, INK))
RIBBON = ('<path d="M16,10 h16 v28 l-8,-7 l-8,7 z" fill="#2f7fd8" stroke="%s" stroke-width="2" '
          'stroke-linejoin="round"/>' % INK)
BIN = ('<rect x="15" y="17" width="18" height="20" rx="2" fill="#b0bec5" stroke="%s" stroke-width="2"/>'
       '<rect x="12" y="13" width="24" height="4" rx="1" fill="#78909c" stroke="%s" stroke-width="1.5"/>'
       '<path d="M20,21 v12 M24,21 v12 M28,21 v12" stroke="%s" stroke-width="1.5"/>' % (INK, INK, INK))
HOUSE = ('<polygon points="24,10 10,23 14,23 14,36 34,36 34,23 38,23" fill="#f29d38" stroke="%s" '
         'stroke-width="2" stroke-linejoin="round"/><rect x="21" y="27" width="6" height="9" fill="%s"/>'
         % (INK, INK))
FOLDER = ('<path d="M8,15 h11 l3,3 h18 v18 h-32 z" fill="#f2b134" stroke="#8a5a00" stroke-width="2" '
          'stroke-linejoin="round"/><path d="M8,21 h32" stroke="#8a5a00" stroke-width="1.5"/>')
# A captured piece of a web page: a page with an embedded frame.
CAPTURED = ('<rect x="11" y="10" width="26" height="28" rx="2" fill="#ffffff" stroke="%s" stroke-width="2"/>'
            '<rect x="15" y="16" width="18" height="12" fill="#2f7fd8"/>'
            '<polygon points="22,19 22,25 27,22" fill="#ffffff"/>'
            '<path d="M15,32 h18" stroke="%s" stroke-width="2"/>' % (INK, INK))
QUESTION = ('<path d="M18,18 q0,-7 6,-7 q6,0 6,6 q0,4 -6,7 v4" fill="none" stroke="#90a4ae" stroke-width="3.5" '
            'stroke-linecap="round"/><circle cx="24" cy="35" r="2.3" fill="#90a4ae"/>')
HOURGLASS = ('<path d="M15,10 h18 M15,38 h18 M17,10 q0,10 7,14 q-7,4 -7,14 M31,10 q0,10 -7,14 q7,4 7,14" '
             'fill="none" stroke="#90a4ae" stroke-width="2.5" stroke-linecap="round"/>'
             '<polygon points="19,36 29,36 24,30" fill="#90a4ae"/>')

WHITE = '#ffffff'
MINI_STAR = ('<polygon points="24,7 29,18 41,19 32,27 35,39 24,33 13,39 16,27 7,19 19,18" fill="none" '
             'stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % WHITE)
MINI_FOLDER = ('<path d="M6,13 h12 l3,3 h21 v22 h-36 z" fill="none" stroke="%s" stroke-width="3" '
               'stroke-linejoin="round"/><path d="M24,21 v12 M18,27 h12" stroke="%s" stroke-width="3" '
               'stroke-linecap="round"/>' % (WHITE, WHITE))
MINI_BIN = ('<path d="M14,16 h20 l-2,24 h-16 z M10,12 h28 M20,12 v-4 h8 v4 M21,20 v15 M27,20 v15" fill="none" '
            'stroke="%s" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"/>' % WHITE)
MINI_SEARCH = ('<circle cx="20" cy="20" r="11" fill="none" stroke="%s" stroke-width="3"/>'
               '<line x1="28" y1="28" x2="40" y2="40" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
               % (WHITE, WHITE))
SOCIAL = ('<circle cx="13" cy="24" r="5" fill="%s"/><circle cx="35" cy="13" r="5" fill="%s"/>'
          '<circle cx="35" cy="35" r="5" fill="%s"/><path d="M13,24 L35,13 M13,24 L35,35" stroke="%s" '
          'stroke-width="3"/>' % (WHITE, WHITE, WHITE, WHITE))
UNFAVOURITE = (MINI_STAR + '<line x1="9" y1="39" x2="39" y2="9" stroke="#e53935" stroke-width="4" '
               'stroke-linecap="round"/>')


def images():
    return {
        'libpalette/home.png': icon(HOUSE, 48),
        'libpalette/AudiosCategory.svg': icon(NOTE),
        'libpalette/MoviesCategory.svg': icon(FILM),
        'libpalette/PicturesCategory.svg': icon(PICTURE),
        'libpalette/FlashCategory.svg': icon(FLASH),
        'libpalette/InteractivesCategory.svg': icon(PUZZLE),
        'libpalette/ShapesCategory.svg': icon(SHAPES),
        'libpalette/FavoritesCategory.svg': icon(STAR),
        'libpalette/WebSearchCategory.svg': icon(GLOBE),
        'libpalette/BookmarkCategory.svg': icon(RIBBON),
        'libpalette/TrashCategory.svg': icon(BIN),
        'libpalette/folder.svg': icon(FOLDER),
        'libpalette/movieIcon.svg': icon(FILM),
        'libpalette/FlashIcon.svg': icon(FLASH),
        'libpalette/bookmarkIcon.svg': icon(RIBBON),
        'libpalette/notFound.png': icon(QUESTION, 96),
        'libpalette/loading.png': icon(HOURGLASS, 96),
        'trapFlashPalette/trappedIcon.svg': icon(CAPTURED),
        'libpalette/miniFavorite.png': button(MINI_STAR),
        'libpalette/social.png': button(SOCIAL),
        'libpalette/miniNewFolder.png': button(MINI_FOLDER),
        'libpalette/miniTrash.png': button(MINI_BIN),
        'libpalette/miniSearch.png': button(MINI_SEARCH),
        'libpalette/trash_favorite.svg': button(UNFAVOURITE),
        # The path bar's arrow between two folders: 10 by 10 pixels.
        'navig_arrow.png': iconkit.svg('<polygon points="1,1 9,5 1,9" fill="#90a4ae"/>', 10, 10),
    }


def main():
    only = set(sys.argv[1:])
    for name, picture in sorted(images().items()):
        if not only or name in only:
            # PNG pictures are drawn at the size their frame gives them.
            iconkit.write_image(name, picture, None)


if __name__ == '__main__':
    main()
