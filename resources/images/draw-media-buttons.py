#!/usr/bin/env python3
"""Draws the pictures of the media controls: the play, pause, stop and sound
buttons of a media item's tool bar (26 pixels square, the tool bar's height)
and the sound icon a player of audio files shows in place of a picture.

Run from anywhere: writes the SVG images next to this script.
"""
import sys

from iconkit import svg, write_selected

SIZE = 26
INK = '#263238'


def button(body):
    return svg('<g>%s</g>' % body, SIZE, 48)


def speaker():
    return '<polygon points="8,19 16,19 26,10 26,38 16,29 8,29" fill="%s"/>' % INK


def waves():
    return ('<path d="M31,17 Q36,24 31,31" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
            '<path d="M36,12 Q44,24 36,36" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
            % (INK, INK))


def cross():
    return ('<line x1="31" y1="18" x2="42" y2="30" stroke="#e53935" stroke-width="4" stroke-linecap="round"/>'
            '<line x1="42" y1="18" x2="31" y2="30" stroke="#e53935" stroke-width="4" stroke-linecap="round"/>')


def images():
    return {
        'play.svg': button('<polygon points="15,9 39,24 15,39" fill="%s"/>' % INK),
        'pause.svg': button('<rect x="12" y="10" width="8" height="28" fill="%s"/>'
                            '<rect x="28" y="10" width="8" height="28" fill="%s"/>' % (INK, INK)),
        'stop.svg': button('<rect x="12" y="12" width="24" height="24" fill="%s"/>' % INK),
        'soundOn.svg': button(speaker() + waves()),
        'soundOff.svg': button(speaker() + cross()),
        'libpalette/soundIcon.svg': svg('<circle cx="24" cy="24" r="22" fill="#eceff1"/>'
                                        '<g transform="translate(3,0)">%s%s</g>' % (speaker(), waves()), 96, 48),
    }


def main():
    write_selected(images().items(), set(sys.argv[1:]))


if __name__ == '__main__':
    main()
