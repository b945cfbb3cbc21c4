#!/usr/bin/env python3
"""Where a picture shows, pixel for pixel, in a picture of the screen.

    find_picture.py SCREEN PICTURE [SCALE]

Prints "X Y", the top-left corner of the first place (row by row) where PICTURE, enlarged
SCALE times (each pixel a square), shows exactly in SCREEN, and exits 0; exits 1 when it
shows nowhere. The pictures are read with ImageMagick's convert (any format it reads,
xwd: included). For windows that a compositor places where it likes.
"""
import subprocess
import sys


def rgb(path, scale=1):
    """The picture's width, height and 8-bit RGB pixels, enlarged SCALE times."""
    args = ["convert", path]
    if scale != 1:
        args += ["-scale", f"{100 * scale}%"]
    size = subprocess.run(["identify", "-format", "%w %h\n", path], check=True,
                          capture_output=True, text=True, timeout=60).stdout.split("\n")[0].split()
    pixels = subprocess.run(args + ["-depth", "8", "rgb:-"], check=True,
                            capture_output=True, timeout=60).stdout
    return int(size[0]) * scale, int(size[1]) * scale, pixels


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().split("\n")[2].strip(), file=sys.stderr)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    sw, sh, screen = rgb(sys.argv[1])
    pw, ph, picture = rgb(sys.argv[2], scale)
    first = picture[: pw * 3]
    for y in range(sh - ph + 1):
        row = screen[y * sw * 3: (y + 1) * sw * 3]
        at = row.find(first)
        while at >= 0:
            x = at // 3
            if at % 3 == 0 and x + pw <= sw and all(
                    screen[((y + r) * sw + x) * 3: ((y + r) * sw + x + pw) * 3] ==
                    picture[r * pw * 3: (r + 1) * pw * 3] for r in range(1, ph)):
                print(x, y)
                return 0
            at = row.find(first, at + 1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
