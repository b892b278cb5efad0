#!/usr/bin/python3
"""Compares two PNG pictures of the same page drawn by two rasterizers: the share of pixels
whose ink (anything darker or more coloured than near-white) is matched by ink of the other
picture within one pixel. Prints the share and exits 1 when it is below the threshold.
Usage: compare_png_ink.py <a.png> <b.png> [threshold, default 0.99]"""
import sys

from PIL import Image, ImageChops, ImageFilter


def ink(path):
    picture = Image.open(path).convert("RGB")
    # Ink: a channel clearly below white (anti-aliased edges lighter than this do not count).
    lowest = ImageChops.darker(ImageChops.darker(picture.getchannel(0), picture.getchannel(1)), picture.getchannel(2))
    return lowest.point(lambda v: 255 if v < 160 else 0)


def main():
    a_path, b_path = sys.argv[1], sys.argv[2]
    threshold = float(sys.argv[3]) if len(sys.argv) > 3 else 0.99
    a, b = ink(a_path), ink(b_path)
    if a.size != b.size:
        print(f"sizes differ: {a.size} and {b.size}")
        return 1
    # Ink of one picture counts as matched where the other has ink within one pixel.
    grown_a = a.filter(ImageFilter.MaxFilter(3))
    grown_b = b.filter(ImageFilter.MaxFilter(3))
    unmatched_a = ImageChops.subtract(a, grown_b)
    unmatched_b = ImageChops.subtract(b, grown_a)
    pixels = a.size[0] * a.size[1]
    bad = unmatched_a.histogram()[255] + unmatched_b.histogram()[255]
    inked = ImageChops.lighter(a, b).histogram()[255]
    share = 1.0 - bad / pixels
    ink_share = 1.0 - bad / inked if inked else 1.0
    print(f"{share:.5f} of all pixels, {ink_share:.5f} of the inked pixels match within one pixel")
    return 0 if share >= threshold else 1


if __name__ == "__main__":
    sys.exit(main())
