#!/usr/bin/python3
"""Whether two pictures carry the same ink within one pixel.

A pixel is ink when some channel differs from the ground by at least the threshold. A pixel
of the first picture matches when the second has the same (ink or no ink) at that pixel or
one of its eight neighbours, and the other way round. Prints the fraction of all pixels that
match and the fraction of the pixels inked in either picture that match; with --at-least F,
exits 1 when the fraction of inked pixels is below F (and 2 when the sizes differ).

Usage: same_ink.py a.png b.png [--ground RRGGBB] [--threshold N] [--at-least F]
"""
import argparse
import sys

from PIL import Image, ImageChops, ImageFilter


def ink(picture, ground, threshold):
    """The picture's ink as a mask of mode '1'."""
    rgb = picture.convert("RGB")
    r, g, b = ImageChops.difference(rgb, Image.new("RGB", rgb.size, ground)).split()
    most = ImageChops.lighter(r, ImageChops.lighter(g, b))
    return most.point(lambda v: 255 if v >= threshold else 0).convert("1")


def count(mask):
    return mask.convert("L").histogram()[255]


def matches(a, b):
    """Pixels of `a` whose ink or its absence is in `b` within one pixel."""
    near_ink = b.convert("L").filter(ImageFilter.MaxFilter(3)).convert("1")
    near_ground = b.convert("L").filter(ImageFilter.MinFilter(3)).convert("1")
    inked = ImageChops.logical_and(a, near_ink)
    bare = ImageChops.logical_and(ImageChops.invert(a), ImageChops.invert(near_ground))
    return ImageChops.logical_or(inked, bare)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("a")
    p.add_argument("b")
    p.add_argument("--ground", default="FFFFFF")
    p.add_argument("--threshold", type=int, default=64)
    p.add_argument("--at-least", type=float, default=None)
    o = p.parse_args()
    ground = tuple(int(o.ground[i:i + 2], 16) for i in (0, 2, 4))
    pa, pb = Image.open(o.a), Image.open(o.b)
    if pa.size != pb.size:
        print(f"sizes differ: {pa.size} and {pb.size}")
        return 2
    a, b = ink(pa, ground, o.threshold), ink(pb, ground, o.threshold)
    same = ImageChops.logical_and(matches(a, b), matches(b, a))
    either = ImageChops.logical_or(a, b)
    total = pa.size[0] * pa.size[1]
    inked = count(either)
    same_inked = count(ImageChops.logical_and(same, either))
    all_fraction = count(same) / total if total else 1.0
    inked_fraction = same_inked / inked if inked else 1.0
    print(f"same ink within one pixel: {all_fraction:.5f} of all pixels, {inked_fraction:.5f} of {inked} inked")
    if o.at_least is not None and inked_fraction < o.at_least:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
