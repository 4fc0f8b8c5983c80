#!/usr/bin/python3
"""Makes app/Blobmere.ico from the scene itself.

Renders moments of the scene with the frame renderer, keeps the one that
reads best at 16 pixels (the size Explorer's lists show: most contrast, least
cut off at the edges), crops it square and writes the icon: 256x256 as PNG, then 128, 64,
48, 32 and 16 as uncompressed 32-bit bitmaps, in that order.

    tools/make-icon.py                 render, pick and write app/Blobmere.ico
    tools/make-icon.py --from pic.png  write the icon from a given picture

Needs the built frame renderer (tools/build.sh) and ImageMagick's convert;
the build itself only uses the committed icon.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = (256, 128, 64, 48, 32, 16)
PNG_SIZES = (256,)  # Vista and later read large images as PNG


def convert(*args):
    return subprocess.run(("convert",) + args, check=True,
                          stdout=subprocess.PIPE).stdout


def png_image(square, size):
    return convert(square, "-resize", f"{size}x{size}!", "-strip", "PNG32:-")


def bmp_image(square, size):
    """A DIB as icons hold it: the header says twice the height (the colour
    rows and then the AND mask), rows bottom-up, BGRA, then a 1-bit mask with
    rows padded to 32 bits, set where the picture is transparent."""
    rgba = convert(square, "-resize", f"{size}x{size}!", "-depth", "8", "rgba:-")
    assert len(rgba) == size * size * 4
    rows = [rgba[y * size * 4:(y + 1) * size * 4] for y in range(size)]

    colour = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits

    header = struct.pack("<IiiHHIIiiII",
                         40,            # biSize
                         size,          # biWidth
                         size * 2,      # biHeight: colour rows and mask
                         1,             # biPlanes
                         32,            # biBitCount
                         0,             # biCompression: BI_RGB
                         len(colour) + len(mask),
                         0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def write_ico(square, path):
    images = [(size, png_image(square, size) if size in PNG_SIZES
               else bmp_image(square, size)) for size in SIZES]

    directory = struct.pack("<HHH", 0, 1, len(images))  # reserved, icon, count
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in images:
        entries += struct.pack("<BBBBHHII",
                               size % 256, size % 256,  # 256 is written as 0
                               0, 0,                    # no palette, reserved
                               1, 32,                   # planes, bits per pixel
                               len(data), offset)
        offset += len(data)

    with open(path, "wb") as ico:
        ico.write(directory + entries + b"".join(data for _, data in images))


def render(renderer, first, step, count, out):
    """Renders count frames of the scene into out-0000.png, ... on the
    current display, or on a virtual one when there is none."""
    command = [renderer, "--size", "512x512", "--time", str(first),
               "--step", str(step), "--frames", str(count), "--out", out]
    if not os.environ.get("DISPLAY"):
        command = [os.path.join(TOP, "tools/with-xvfb.sh")] + command
    subprocess.run(command, check=True)
    base = out[:-len(".png")]
    return [(first + i * step, f"{base}-{i:04d}.png") for i in range(count)]


def grey(picture, size):
    data = convert(picture, "-resize", f"{size}x{size}!", "-colorspace", "Gray",
                   "-depth", "8", "gray:-")
    return [data[y * size:(y + 1) * size] for y in range(size)]


def legibility(picture):
    """Contrast at 16 px, less the light on the picture's edges: shapes that
    the square cuts off read as clutter at small sizes."""
    small = [v / 255 for row in grey(picture, 16) for v in row]
    mean = sum(small) / len(small)
    contrast = (sum((v - mean) ** 2 for v in small) / len(small)) ** 0.5
    rows = grey(picture, 64)
    border = list(rows[0]) + list(rows[-1]) + [row[0] for row in rows[1:-1]] \
        + [row[-1] for row in rows[1:-1]]
    edge = sum(border) / (255 * len(border))
    return contrast * (1 - 2 * edge)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source",
                        help="picture to use instead of rendering the scene")
    parser.add_argument("--renderer", default=os.path.join(TOP, "build/blobmere-frame"))
    parser.add_argument("--first", type=float, default=0.5,
                        help="scene time (iTime) of the first moment tried")
    parser.add_argument("--step", type=float, default=0.5,
                        help="scene time between two moments tried")
    parser.add_argument("--count", type=int, default=48, help="moments tried")
    parser.add_argument("--output", default=os.path.join(TOP, "app/Blobmere.ico"))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        if args.source:
            picture = args.source
        else:
            best = None
            frames = render(args.renderer, args.first, args.step, args.count,
                            os.path.join(work, "scene.png"))
            for time, candidate in frames:
                score = legibility(candidate)
                print(f"time {time:g}: legibility {score:.3f}")
                if best is None or score > best[0]:
                    best = (score, time, candidate)
            picture = best[2]
            print(f"picked time {best[1]}")

        square = os.path.join(work, "square.png")
        width, height = map(int, convert(picture, "-format", "%w %h", "info:").split())
        side = min(width, height)
        convert(picture, "-crop",
                f"{side}x{side}+{(width - side) // 2}+{(height - side) // 2}",
                "+repage", "PNG32:" + square)
        write_ico(square, args.output)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    sys.exit(main())
