"""The Python module converts as the program does: the same bytes, the vectors of the HP-GL/2
output, tavo.Error with the program's message and stop line, and the same bytes from a pool of
threads."""
import concurrent.futures
import math
import os
import pathlib
import re
import subprocess

import numpy
import pytest

import tavo

SOURCE = pathlib.Path(os.environ.get("TAVO_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
PROGRAM = os.environ.get("TAVO_BINARY", str(SOURCE / "build" / "tavo"))
SAMPLES = SOURCE / "samples"
HOSTILE = SOURCE / "tests" / "fixtures" / "hostile"
LINK = "1;2;3;T;T"

os.environ["SOURCE_DATE_EPOCH"] = "1700000000"


def program(tmp_path, plot, fmt, *switches, stdin=None):
    """The program's outputs (page files after the first) and its console text."""
    run = subprocess.run([PROGRAM, str(plot), "/FMT=" + fmt, "/FILE=out.x", *switches], cwd=tmp_path,
                         input=stdin, capture_output=True, env={**os.environ, "TAVOCL": ""})
    outputs = [tmp_path / "out.x"]
    page = 2
    while (tmp_path / f"out-{page}.x").exists():
        outputs.append(tmp_path / f"out-{page}.x")
        page += 1
    return run, [p.read_bytes() for p in outputs if p.exists()]


FORMATS = ["HPGL", "HPGL2", "960", "MAP", "PCI", "PS", "EPS", "PCL5", "ESCP24", "BJ300", "CCRF", "PDF", "SVG", "PNG"]


@pytest.mark.parametrize("sample", ["house.pci", "font_sheet.pci"])
@pytest.mark.parametrize("fmt", FORMATS)
def test_convert_gives_the_programs_bytes(tmp_path, sample, fmt):
    run, want = program(tmp_path, SAMPLES / sample, fmt, "/CFG=" + LINK)
    assert run.returncode == 0, run.stdout
    result = tavo.convert(SAMPLES / sample, fmt, cfg=LINK)
    assert result.outputs == want
    # Into a file of our own; from bytes as the program reads standard input ("-").
    written = tavo.convert(str(SAMPLES / sample), fmt, out=tmp_path / ("lib" + fmt), cfg=LINK)
    assert [pathlib.Path(p).read_bytes() for p in written.outputs] == want
    bytes_in = (SAMPLES / sample).read_bytes()
    run, want = program(tmp_path, "-", fmt, "/CFG=" + LINK, "/OPEN", stdin=bytes_in)
    assert run.returncode == 0, run.stdout
    assert tavo.convert(bytes_in, fmt, cfg=LINK).outputs == want


@pytest.mark.parametrize("keywords, switches", [
    ({"auto": True}, ["/AUTO"]),
    ({"cfg": LINK, "rot": 90, "mirror": "X"}, ["/CFG=" + LINK, "/ROT=90", "/MIRROR=X"]),
    ({"cfg": LINK, "pens": "187654321", "paper": "A3"}, ["/CFG=" + LINK, "/PENS=187654321", "/PAPER=A3"]),
    ({"cfg": LINK, "dpi": 300, "merge": True, "dots": False}, ["/CFG=" + LINK, "/DPI=300", "/MERGE"]),
    ({"cfg": LINK, "special": ["solidlines", "penups"]}, ["/CFG=" + LINK, "/SPECIAL=SOLIDLINES", "/SPECIAL=PENUPS"]),
])
def test_keywords_are_the_switches(tmp_path, keywords, switches):
    fmt = "PNG" if "dpi" in keywords else "PS"
    run, want = program(tmp_path, SAMPLES / "font_sheet.pci", fmt, *switches)
    assert run.returncode == 0, run.stdout
    result = tavo.convert(SAMPLES / "font_sheet.pci", fmt, **keywords)
    assert result.outputs == want
    # The console lines up to the one that names the output, which is another file here.
    lines = run.stdout.decode().splitlines()
    named = next(i for i, line in enumerate(lines) if "output file" in line)
    assert result.report[:named] == lines[:named]


def test_result_holds_the_report(tmp_path):
    result = tavo.convert(SAMPLES / "house.pci", "hpgl2", auto=True)
    report = "\n".join(result.report)
    assert f"{result.vectors:11d} resulting vectors" in report
    assert result.plots == 1
    assert "Pens used: " + "".join(f"{p:3d}" for p in result.pens_used) in report
    e = result.extents
    assert f"Max. X {e['xmax']:9.2f} mm  Y {e['ymax']:9.2f} mm" in report
    assert result.link["source"] == "auto" and result.link["cfg"] == LINK


def nearest(v):
    return int(math.floor(v + 0.5)) if v >= 0 else int(math.ceil(v - 0.5))


@pytest.mark.parametrize("sample", ["house.pci", "font_sheet.pci"])
@pytest.mark.parametrize("switches", [{}, {"rot": 90, "scale": "2;0.5"}, {"mirror": "Y", "pens": "187654321"}])
def test_vectors_are_the_hpgl2_coordinates(sample, switches):
    hpgl2 = tavo.convert(SAMPLES / sample, "hpgl2", cfg=LINK, **switches).outputs[0].decode()
    want = []
    pen, plot, skip = 0, 1, True  # the PU to the origin after PS and after every PG is no vector
    for command, args in re.findall(r"(SP|PG|PU|PD|PS)([-0-9,]*)", hpgl2):
        if command == "SP":
            pen = int(args)
        elif command == "PG":
            plot, skip = plot + 1, True
        elif command in ("PU", "PD"):
            if skip and command == "PU":
                skip = False
                continue
            x, y = (int(n) for n in args.split(","))
            want.append((plot, pen, int(command == "PD"), x, y))
    v = tavo.vectors(SAMPLES / sample, cfg=LINK, **switches)
    assert isinstance(v, numpy.ndarray)
    assert set(v.dtype.names) == {"page", "plot", "pen", "pen_down", "x", "y"}
    got = [(int(r["plot"]), int(r["pen"]), int(r["pen_down"]), nearest(r["x"] * 40), nearest(r["y"] * 40)) for r in v]
    assert len(want) > 10
    assert got == want


def test_guess_link_settings():
    for src in (SAMPLES / "house.pci", (SAMPLES / "house.pci").read_bytes()):
        guess = tavo.guess_link_settings(src)
        assert guess["cfg"] == LINK
        assert (guess["sync_count"], guess["sync"], guess["eom"], guess["checksum"], guess["xon_xoff"]) == (1, 2, 3, True, True)


@pytest.mark.parametrize("name, plot, keywords, fmt", [
    ("missing plot", "no-such.pci", {"cfg": LINK}, "PS"),
    ("wrong format", str(SAMPLES / "house.pci"), {"cfg": LINK}, "XYZ"),
    ("wrong link value", str(SAMPLES / "house.pci"), {"cfg": "1;2;3;T"}, "PS"),
    ("decoder stop", str(HOSTILE / "pci_readback_15B.pci"), {"cfg": LINK}, "PS"),
])
def test_stops_raise_tavo_error(tmp_path, name, plot, keywords, fmt):
    switches = [f"/{k.upper()}={v}" for k, v in keywords.items()]
    run, _ = program(tmp_path, plot, fmt, *switches, "/QUIET")
    assert run.returncode == 1
    with pytest.raises(tavo.Error) as caught:
        tavo.convert(plot, fmt, **keywords)
    e = caught.value
    assert (e.message + "\n" + e.stop_line + "\n").encode() == run.stderr
    assert e.stop_line.startswith("STOP [")
    assert e.report[-1] == e.stop_line


def test_screen_formats_are_refused():
    with pytest.raises(tavo.Error):
        tavo.convert(SAMPLES / "house.pci", "scrn", cfg=LINK)


def test_four_threads_give_the_bytes_of_one():
    jobs = [(sample, fmt) for sample in ("house.pci", "font_sheet.pci") for fmt in ("PDF", "PCL5", "PNG", "HPGL2")]
    single = {job: tavo.convert(SAMPLES / job[0], job[1], cfg=LINK).outputs for job in jobs}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = {pool.submit(tavo.convert, SAMPLES / s, f, cfg=LINK): (s, f) for s, f in jobs * 3}
        for future, job in futures.items():
            assert future.result().outputs == single[job], job
