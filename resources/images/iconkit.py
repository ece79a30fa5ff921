"""Helpers shared by the image-drawing scripts: the SVG frame of a picture
and writing it next to the scripts, as SVG text or as PNG through rsvg-convert.
"""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(body, size=48, view=48):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (size, size, view, view, body))


def write_png(target, picture, size=None):
    """Renders the SVG text picture to the PNG file target, size pixels square
    (or the picture's own size when None)."""
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False) as f:
        f.write(picture)
    try:
        scale = ['-w', str(size), '-h', str(size)] if size else []
        subprocess.run(['rsvg-convert'] + scale + ['-o', target, f.name], check=True)
    finally:
        os.unlink(f.name)


def write_image(name, picture, size=48):
    """Writes picture to name (relative to this folder): as it is for .svg,
    else rendered to PNG."""
    target = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if name.endswith('.svg'):
        with open(target, 'w') as f:
            f.write(picture)
    else:
        write_png(target, picture, size)


def write_selected(pictures, only, size=48):
    """Writes every (name, picture) of pictures, or only those named in only
    when it is not empty."""
    for name, picture in sorted(pictures):
        if not only or name in only:
            write_image(name, picture, size)
