#!/usr/bin/env python3
"""Draws the icons of the documents tree (folders, trash, current document,
the collapse-all and expand-all buttons above it).

Run from anywhere: writes the SVG images and, through rsvg-convert, the PNG
images next to this script.
"""
import iconkit


def svg(body):
    return iconkit.svg(body, 32, 32)


FOLDER = svg('<path d="M3 8 h9 l3 3 h14 v15 h-26 z" fill="#f2b134" stroke="#8a5a00" stroke-width="1.5" '
             'stroke-linejoin="round"/><path d="M3 13 h26" stroke="#8a5a00" stroke-width="1.2"/>')
TRASH = svg('<rect x="7" y="9" width="18" height="19" rx="2" fill="#b0bec5" stroke="#37474f" stroke-width="1.5"/>'
            '<rect x="5" y="6" width="22" height="3" rx="1" fill="#78909c" stroke="#37474f" stroke-width="1.2"/>'
            '<rect x="13" y="3" width="6" height="3" fill="none" stroke="#37474f" stroke-width="1.2"/>'
            '<path d="M12 13 v11 M16 13 v11 M20 13 v11" stroke="#37474f" stroke-width="1.4"/>')
CURRENT = svg('<path d="M7 3 h13 l6 6 v20 h-19 z" fill="#ffffff" stroke="#2f5f9e" stroke-width="1.5" '
              'stroke-linejoin="round"/><path d="M20 3 v6 h6" fill="none" stroke="#2f5f9e" stroke-width="1.2"/>'
              '<circle cx="16" cy="19" r="5" fill="#6682b5"/>')
CATALOG = svg('<rect x="4" y="6" width="24" height="21" rx="2" fill="#d9dfeb" stroke="#3f4f6b" stroke-width="1.5"/>'
              '<rect x="8" y="10" width="7" height="6" fill="#6682b5"/><rect x="17" y="10" width="7" height="6" '
              'fill="#6682b5"/><rect x="8" y="18" width="7" height="6" fill="#6682b5"/>'
              '<rect x="17" y="18" width="7" height="6" fill="#6682b5"/>')

# Two stacked rows with chevrons pointing together (collapse) or apart (expand).
ROWS = ('<rect x="4" y="13" width="24" height="2.5" rx="1" fill="#3f4f6b"/>'
        '<rect x="4" y="17" width="24" height="2.5" rx="1" fill="#3f4f6b"/>')
COLLAPSE = svg(ROWS + '<path d="M10 3 l6 6 l6 -6 M10 29 l6 -6 l6 6" fill="none" stroke="#2f5f9e" '
               'stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>')
EXPAND = svg(ROWS + '<path d="M10 9 l6 -6 l6 6 M10 23 l6 6 l6 -6" fill="none" stroke="#2f5f9e" '
             'stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>')


# The pictures are drawn at their own size, 32 pixels square.
iconkit.write_selected([('folder.png', FOLDER), ('trash.png', TRASH), ('currentDocument.png', CURRENT),
                        ('collapse-all.png', COLLAPSE), ('expand-all.png', EXPAND),
                        ('libpalette/ApplicationsCategory.svg', CATALOG)], (), None)
