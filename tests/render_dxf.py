#!/usr/bin/python3
"""Draws a DXF drawing in millimetres with ezdxf's drawing add-on and matplotlib into a PNG of
the pixel size of another picture, at a resolution, with the drawing's extents (from the
header) and a margin around them, black on white: the page a true-size picture of the same
drawing has. Layers that are off stay undrawn.
Usage: render_dxf.py <in.dxf> <out.png> <like.png> <dpi> [margin mm, default 5]
With --centred=<page.png>, nothing is drawn: the picture of another program that centred the
drawing's entities on a page (LibreCAD's dxf2pdf) is cut to the size of like.png so that the
entities lie where the header's extents and the margin put them."""
import sys

import ezdxf
import matplotlib
from ezdxf import bbox

matplotlib.use("Agg")
import matplotlib.pyplot as plt
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.properties import LayoutProperties
from PIL import Image


def cut_centred(page_path, dxf_path, out_path, like_path, dpi, margin):
    doc = ezdxf.readfile(dxf_path)
    page = Image.open(page_path)
    width_px, height_px = Image.open(like_path).size
    low, high = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    box = bbox.extents(doc.modelspace())
    pixels_per_mm = dpi / 25.4
    # The entities' centre: on the page's centre, and on the true-size page at its place.
    cx = (box.extmin[0] + box.extmax[0]) / 2
    cy = (box.extmin[1] + box.extmax[1]) / 2
    like_x = (cx - (low[0] - margin)) * pixels_per_mm
    like_y = ((high[1] + margin) - cy) * pixels_per_mm
    left = round(page.size[0] / 2 - like_x)
    top = round(page.size[1] / 2 - like_y)
    page.crop((left, top, left + width_px, top + height_px)).save(out_path)
    return 0


def main():
    centred = [a[len("--centred="):] for a in sys.argv[1:] if a.startswith("--centred=")]
    sys.argv = [a for a in sys.argv if not a.startswith("--centred=")]
    if centred:
        margin = float(sys.argv[5]) if len(sys.argv) > 5 else 5.0
        return cut_centred(centred[0], sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), margin)
    dxf_path, out_path, like_path, dpi = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    margin = float(sys.argv[5]) if len(sys.argv) > 5 else 5.0
    doc = ezdxf.readfile(dxf_path)
    width_px, height_px = Image.open(like_path).size
    low, high = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    mm_per_pixel = 25.4 / dpi
    left = low[0] - margin
    top = high[1] + margin
    figure = plt.figure(figsize=(width_px / dpi, height_px / dpi), dpi=dpi)
    axes = figure.add_axes([0, 0, 1, 1])
    axes.set_axis_off()
    context = RenderContext(doc)
    # Colour 7 is black on a white page.
    page = LayoutProperties.from_layout(doc.modelspace())
    page.set_colors("#ffffff")
    Frontend(context, MatplotlibBackend(axes, adjust_figure=False)).draw_layout(
        doc.modelspace(), finalize=False, layout_properties=page)
    axes.set_xlim(left, left + width_px * mm_per_pixel)
    axes.set_ylim(top - height_px * mm_per_pixel, top)
    axes.set_aspect("auto")
    figure.savefig(out_path, dpi=dpi, facecolor="white")
    return 0


if __name__ == "__main__":
    sys.exit(main())
