#!/usr/bin/python3
"""What ezdxf reads in a DXF drawing, one fact a line, for tests to compare:
  layer <name> <colour> <r>,<g>,<b> <line type> on|off  (the colour number and its colour)
  entities <layer> <type> <count> <vertices>     (vertices of POLYLINEs, else 0)
  text <layer> <x> <y> <height> <angle> <text>   (every TEXT, millimetres and degrees)
Usage: dxf_summary.py <file.dxf>"""
import collections
import sys

import ezdxf
from ezdxf.colors import aci2rgb


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for layer in doc.layers:
        name = layer.dxf.name
        if name in ("0", "Defpoints"):
            continue
        colour = abs(layer.dxf.color)
        r, g, b = aci2rgb(colour)
        print(f"layer {name} {colour} {r},{g},{b} {layer.dxf.linetype.upper()} {'on' if layer.is_on() else 'off'}")
    counts = collections.Counter()
    vertices = collections.Counter()
    for e in doc.modelspace():
        key = (e.dxf.layer, e.dxftype())
        counts[key] += 1
        if e.dxftype() == "POLYLINE":
            vertices[key] += len(e.vertices)
        if e.dxftype() == "TEXT":
            x, y = e.dxf.insert[0], e.dxf.insert[1]
            print(f"text {e.dxf.layer} {x:.3f} {y:.3f} {e.dxf.height:.3f} {e.dxf.rotation:.1f} {e.dxf.text}")
    for (layer, kind), n in sorted(counts.items()):
        print(f"entities {layer} {kind} {n} {vertices[(layer, kind)]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
