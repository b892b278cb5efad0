#!/usr/bin/env python3
"""A random validation sweep: plots from the fuzz corpus of the input pass and the test fixtures,
random switches, every file format but DXF. Each output that a run reports is checked by its
reader (qpdf, xmllint, pngcheck, tiffinfo, ImageMagick, ghostscript, the PCI read-back); each run
that fails must leave nothing but its inputs. Prints the counts and every finding.

Usage: tests/validation_sweep.py <tavo> [runs] [seed]   (SWEEP_JOBS=<n> runs at once, default 6)"""
import os, random, resource, shutil, signal, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
tavo = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)

corpus = os.path.join(root, "fuzz/corpus/input_pass")
plots = [("corpus", os.path.join(corpus, f)) for f in sorted(os.listdir(corpus))]
fixtures = os.path.join(root, "tests/fixtures/batch_and_pages")
plots += [("fixture", os.path.join(fixtures, f)) for f in sorted(os.listdir(fixtures)) if f.endswith(".pci")]
plots += [("sample", os.path.join(root, "samples", f)) for f in ("house.pci", "font_sheet.pci")]

formats = ["PCI", "960", "MAP", "HPGL", "HPGL2", "PS", "EPS", "CCRF", "PCL5", "PCL5+", "BJ300", "ESCP24",
           "PDF", "SVG", "PNG", "TIFF", "CALS"]
endings = {"PDF": "pdf", "SVG": "svg", "PNG": "png", "PS": "ps", "EPS": "eps", "TIFF": "tif", "CALS": "cal"}

def limits():
    # A run may write 64 MiB a file: a bigger output fails with a write error, not a full disk.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (64 << 20, 64 << 20))

def switches():
    s = []
    if rng.random() < 0.3: s.append("/SCALE=" + rng.choice(["0.001", "0.5", "2", "37", "1e3", "1e6", "1e9", "1e30", "3;0.2"]))
    if rng.random() < 0.3: s.append("/ROT=" + str(rng.choice([0, 33, 90, 180, 271, -45])))
    if rng.random() < 0.2: s.append("/MIRROR=" + rng.choice(["X", "Y", "XY"]))
    if rng.random() < 0.3: s.append("/PAPER=" + rng.choice(["A4", "A3", "A2", "FIT"]))
    if rng.random() < 0.2: s.append("/MERGE")
    return s

def reader(fmt, path, work, link):
    def ok(cmd):
        return subprocess.run(cmd, cwd=work, capture_output=True, timeout=60).returncode == 0
    if os.path.getsize(path) == 0: return "empty file"
    if fmt == "PDF" and not ok(["qpdf", "--check", path]): return "qpdf"
    if fmt == "SVG" and not ok(["xmllint", "--noout", path]): return "xmllint"
    if fmt == "PNG" and not ok(["pngcheck", "-q", path]): return "pngcheck"
    if fmt == "TIFF" and not ok(["tiffinfo", "-D", path]): return "tiffinfo"
    if fmt == "CALS" and not ok(["identify", path]): return "identify"
    if fmt in ("PS", "EPS") and not ok(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox"] +
                                      (["-dEPSCrop"] if fmt == "EPS" else []) + [path]): return "gs"
    if fmt == "PCI" and not ok([tavo, path, "/FMT=PS", link, "/FILE=readback.ps", "/OPEN"]): return "PCI read-back"
    return None

def one(i):
    kind, plot = rng.choice(plots)
    fmt = rng.choice(formats)
    extra = switches()
    if fmt in ("PNG", "TIFF", "CALS"): extra.append("/DPI=" + rng.choice(["10", "30", "72"]))
    work = tempfile.mkdtemp(prefix="sweep.", dir=os.environ.get("TMPDIR", "/tmp"))
    try:
        data = open(plot, "rb").read()
        shutil.copy(os.path.join(fixtures, "TAVO.CFG"), os.path.join(work, "TAVO.CFG"))
        open(os.path.join(work, "p.pci"), "wb").write(data[3:] if kind == "corpus" else data)
        link = "/AUTO" if kind != "fixture" else "/CFG=1;2;3;F;T"
        if kind == "sample": link = "/CFG=1;2;3;T;T"
        out = "o." + endings.get(fmt, "out")
        args = [tavo, "p.pci", "/FMT=" + fmt, link, "/FILE=" + out] + extra
        try:
            r = subprocess.run(args, cwd=work, capture_output=True, timeout=60, preexec_fn=limits)
        except subprocess.TimeoutExpired:
            return ("timeout", " ".join(args[1:]))
        left = sorted(set(os.listdir(work)) - {"TAVO.CFG", "p.pci"})
        if r.returncode != 0:
            return ("failed", None) if not left else ("left behind", " ".join(args[1:]) + " -> " + " ".join(left))
        outs = [f for f in left if f.startswith("o.")]
        if not outs or any(f.startswith(".tavo-") for f in left): return ("no output", " ".join(args[1:]) + " -> " + " ".join(left))
        for f in outs:
            bad = reader(fmt, os.path.join(work, f), work, link)
            if bad: return ("reader", bad + ": " + os.path.basename(plot) + " " + " ".join(args[2:]) + " (" + f + ")")
        return ("converted", None)
    finally:
        shutil.rmtree(work, ignore_errors=True)

with ThreadPoolExecutor(max_workers=int(os.environ.get("SWEEP_JOBS", "6"))) as pool:
    results = list(pool.map(one, range(runs)))
counts = {}
for k, detail in results:
    counts[k] = counts.get(k, 0) + 1
    if detail: print(k + ": " + detail)
print(runs, "runs:", ", ".join(f"{v} {k}" for k, v in sorted(counts.items())))
sys.exit(0 if set(counts) <= {"converted", "failed"} else 1)
