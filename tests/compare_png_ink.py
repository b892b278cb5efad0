#!/usr/bin/python3
"""Compares two PNG pictures of the same page drawn by two rasterizers: the share of pixels
whose ink (anything darker or more coloured than near-white) is matched by ink of the other
picture within a reach of pixels (one unless told). Prints the shares and exits 1 when the
judged share is below the threshold: the share of all pixels, or with --of-ink the share of
the inked pixels.
Usage: compare_png_ink.py <a.png> <b.png> [threshold, default 0.99] [--reach=N] [--of-ink]"""
import sys

from PIL import Image, ImageChops, ImageFilter


def ink(path):
    picture = Image.open(path).convert("RGB")
    # Ink: a channel clearly below white (anti-aliased edges lighter than this do not count).
    lowest = ImageChops.darker(ImageChops.darker(picture.getchannel(0), picture.getchannel(1)), picture.getchannel(2))
    return lowest.point(lambda v: 255 if v < 160 else 0)


def main():
    flags = [a for a in sys.argv[1:] if a.startswith("--")]
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    reach = 1
    of_ink = False
    for f in flags:
        if f.startswith("--reach="):
            reach = int(f[len("--reach="):])
        elif f == "--of-ink":
            of_ink = True
        else:
            print(f"unknown option {f}")
            return 2
    a_path, b_path = args[0], args[1]
    threshold = float(args[2]) if len(args) > 2 else 0.99
    a, b = ink(a_path), ink(b_path)
    if a.size != b.size:
        print(f"sizes differ: {a.size} and {b.size}")
        return 1
    # Ink of one picture counts as matched where the other has ink within the reach.
    grown_a = a.filter(ImageFilter.MaxFilter(2 * reach + 1))
    grown_b = b.filter(ImageFilter.MaxFilter(2 * reach + 1))
    unmatched_a = ImageChops.subtract(a, grown_b)
    unmatched_b = ImageChops.subtract(b, grown_a)
    pixels = a.size[0] * a.size[1]
    bad = unmatched_a.histogram()[255] + unmatched_b.histogram()[255]
    inked = ImageChops.lighter(a, b).histogram()[255]
    share = 1.0 - bad / pixels
    ink_share = 1.0 - bad / inked if inked else 1.0
    within = "one pixel" if reach == 1 else f"{reach} pixels"
    print(f"{share:.5f} of all pixels, {ink_share:.5f} of the inked pixels ({inked}) match within {within}")
    if of_ink and not inked:
        print("neither picture has ink")
        return 1
    return 0 if (ink_share if of_ink else share) >= threshold else 1


if __name__ == "__main__":
    sys.exit(main())
