#!/usr/bin/python3
"""Checks a PDF against the clauses of ISO 19005-2 (PDF/A-2, level B) that can be checked
without a full validator, with pikepdf (on qpdf) and by reading the file's bytes. Prints one
line per clause, "ok" or "FAIL: why", and exits with 1 when any clause fails.

Usage: pdfa_clauses.py <file.pdf>
"""
import re
import sys
import zlib
from datetime import datetime, timedelta, timezone

import pikepdf

failures = []


def clause(number, what, problems):
    problems = [p for p in problems if p]
    print(f"{number:10} {what}: " + ("ok" if not problems else "FAIL: " + "; ".join(problems)))
    if problems:
        failures.append(number)


def check_header(data):
    # 6.1.2: %PDF-1.n, then a comment of at least four bytes above 127.
    m = re.match(rb"%PDF-1\.[0-7](\r\n|\r|\n)%([^\r\n]*)(\r\n|\r|\n)", data)
    problems = []
    if not m:
        problems.append("no header line and comment line")
    elif len([b for b in m.group(2)[:4] if b > 127]) < 4:
        problems.append("the comment has fewer than four bytes above 127")
    return problems


def check_trailer(pdf, data):
    # 6.1.3: the trailer has /ID, no /Encrypt; nothing after the last %%EOF but an end of line.
    problems = []
    ids = pdf.trailer.get("/ID")
    if ids is None or len(ids) != 2:
        problems.append("no /ID of two strings")
    elif any(len(bytes(i)) < 16 for i in ids):
        problems.append("an /ID string is shorter than 16 bytes")
    if "/Encrypt" in pdf.trailer:
        problems.append("/Encrypt in the trailer")
    end = data.rfind(b"%%EOF")
    if end < 0 or data[end + 5:] not in (b"", b"\n", b"\r\n", b"\r"):
        problems.append("bytes after %%EOF")
    return problems


def xref_offsets(data):
    """The object offsets of the classic cross-reference table at startxref."""
    start = int(re.search(rb"startxref\s+(\d+)\s+%%EOF\s*$", data).group(1))
    m = re.match(rb"xref\r?\n(\d+) (\d+)\r?\n", data[start:])
    first, count = int(m.group(1)), int(m.group(2))
    at = start + m.end()
    offsets = {}
    for k in range(count):
        entry = data[at + 20 * k:at + 20 * k + 20]
        if entry[17:18] == b"n":
            offsets[first + k] = int(entry[:10])
    return offsets


def check_xref(data):
    # 6.1.4: the xref keyword, the subsection line separated by a single space, and every
    # in-use entry's offset pointing at "n 0 obj".
    problems = []
    offsets = xref_offsets(data)
    for number, offset in offsets.items():
        if not data[offset:].startswith(b"%d 0 obj" % number):
            problems.append(f"object {number} is not at its offset {offset}")
    return problems, offsets


def check_indirect_objects(data, offsets):
    # 6.1.9: "n 0 obj" with single spaces and an end of line after it; "endobj" after an end of
    # line and followed by one.
    problems = []
    for number, offset in offsets.items():
        if not re.match(rb"%d 0 obj(\r\n|\r|\n)" % number, data[offset:offset + 24]):
            problems.append(f"object {number}: 'obj' not followed by an end of line")
        end = data.find(b"endobj", offset)
        if end < 1 or data[end - 1:end] not in (b"\n", b"\r") or data[end + 6:end + 7] not in (b"\n", b"\r"):
            problems.append(f"object {number}: 'endobj' without its ends of line")
    return problems


def check_streams(pdf, data, offsets):
    # 6.1.7.1: "stream" followed by CR LF or LF, "endstream" preceded by an end of line, the
    # /Length the number of bytes between; no /F, /FFilter, /FDecodeParms. 6.1.7.2: no LZW.
    problems = []
    checked = 0
    for number, offset in offsets.items():
        obj = pdf.get_object(number, 0)
        if not isinstance(obj, pikepdf.Stream):
            continue
        checked += 1
        end = data.find(b"endobj", offset)
        keyword = data.find(b"stream", offset, end)
        m = re.match(rb"stream(\r\n|\n)", data[keyword:])
        if not m:
            problems.append(f"object {number}: 'stream' not followed by CR LF or LF")
            continue
        begin = keyword + m.end()
        length = int(obj.Length)
        tail = data[begin + length:begin + length + 12]
        if not re.match(rb"(\r\n|\r|\n)endstream", tail):
            problems.append(f"object {number}: /Length {length} does not end at an end of line before endstream")
        for key in ("/F", "/FFilter", "/FDecodeParms"):
            if key in obj:
                problems.append(f"object {number}: {key}")
        filters = obj.get("/Filter")
        names = [] if filters is None else ([filters] if isinstance(filters, pikepdf.Name) else list(filters))
        if any(str(f) in ("/LZWDecode", "/Crypt") for f in names):
            problems.append(f"object {number}: filter {names}")
    if checked == 0:
        problems.append("no streams found")
    return problems


def object_texts(data, offsets):
    """Each object's bytes without its stream data, and the trailer."""
    for offset in offsets.values():
        end = data.find(b"endobj", offset)
        keyword = data.find(b"stream", offset, end)
        yield data[offset:keyword if keyword >= 0 else end]
    yield data[data.rfind(b"trailer"):]


def check_strings(data, offsets):
    # 6.1.6: hexadecimal strings, outside stream data, have an even number of digits.
    problems = []
    for text in object_texts(data, offsets):
        for m in re.finditer(rb"(?<!<)<([0-9A-Fa-f\s]*)>(?!>)", text):
            if len(re.sub(rb"\s", b"", m.group(1))) % 2:
                problems.append(f"odd hexadecimal string {m.group(0)[:20]}")
    return problems


def check_limits(pdf):
    # 6.1.13: page sides 3 to 14400 units, integers within 32 bits, reals within 3.403e38, q
    # nesting at most 28 deep.
    problems = []
    for n, page in enumerate(pdf.pages, 1):
        box = [float(v) for v in page.MediaBox]
        for side in (box[2] - box[0], box[3] - box[1]):
            if not 3 <= side <= 14400:
                problems.append(f"page {n}: a side of {side} units")
        depth = 0
        for operands, operator in pikepdf.parse_content_stream(page):
            op = str(operator)
            if op == "q":
                depth += 1
                if depth > 28:
                    problems.append(f"page {n}: q nested deeper than 28")
            elif op == "Q":
                depth -= 1
            for v in operands:
                if isinstance(v, int) and not -2**31 <= v <= 2**31 - 1:
                    problems.append(f"page {n}: integer {v}")
                if isinstance(v, float) and abs(v) > 3.403e38:
                    problems.append(f"page {n}: real {v}")
    return problems


def check_output_intent(pdf):
    # 6.2.3: an output intent of /GTS_PDFA1 with an ICC profile of a valid header; all
    # intents share one profile. 6.2.4.3: DeviceRGB needs an RGB intent.
    problems = []
    intents = pdf.Root.get("/OutputIntents")
    if not intents:
        return ["no /OutputIntents"]
    profiles = set()
    for intent in intents:
        if intent.get("/S") != "/GTS_PDFA1":
            continue
        profile = intent.get("/DestOutputProfile")
        if profile is None:
            problems.append("no /DestOutputProfile")
            continue
        profiles.add(profile.objgen)
        icc = profile.read_bytes()
        if icc[36:40] != b"acsp":
            problems.append("the profile has no 'acsp' signature")
        if int.from_bytes(icc[0:4], "big") != len(icc):
            problems.append("the profile's size field is not its size")
        if icc[16:20] != b"RGB " or int(profile.get("/N", 0)) != 3:
            problems.append("the profile is not an RGB profile of /N 3")
        if icc[8] > 4:
            problems.append(f"ICC version {icc[8]}")
        if icc[12:16] not in (b"mntr", b"prtr"):
            problems.append(f"profile class {icc[12:16]}")
    if not profiles:
        problems.append("no /GTS_PDFA1 intent")
    if len(profiles) > 1:
        problems.append("more than one profile")
    return problems


def content_operators(pdf):
    for page in pdf.pages:
        yield from pikepdf.parse_content_stream(page)


def check_colour(pdf):
    # 6.2.4: only DeviceRGB and DeviceGray are painted (the intent is RGB), no CMYK operators.
    problems = set()
    for operands, operator in content_operators(pdf):
        if str(operator) in ("k", "K"):
            problems.add("DeviceCMYK used")
        if str(operator) in ("cs", "CS", "scn", "SCN", "sc", "SC"):
            problems.add(f"colour space operator {operator} (not checked)")
    return sorted(problems)


def check_transparency(pdf):
    # 6.2.10: no soft masks, no transparency groups, constant alpha 1, blend mode Normal.
    problems = []
    for n, page in enumerate(pdf.pages, 1):
        if "/Group" in page:
            problems.append(f"page {n}: a /Group")
        resources = page.get("/Resources", {})
        for name, gs in resources.get("/ExtGState", {}).items():
            if gs.get("/SMask", pikepdf.Name.None_) != pikepdf.Name.None_:
                problems.append(f"page {n}: soft mask in {name}")
            for key in ("/CA", "/ca"):
                if float(gs.get(key, 1.0)) != 1.0:
                    problems.append(f"page {n}: {key} in {name}")
            if str(gs.get("/BM", "/Normal")) not in ("/Normal", "/Compatible"):
                problems.append(f"page {n}: blend mode in {name}")
        if "/XObject" in resources:
            problems.append(f"page {n}: XObjects (not checked)")
    return problems


def fonts(pdf):
    seen = {}
    for page in pdf.pages:
        for name, font in page.get("/Resources", {}).get("/Font", {}).items():
            seen[font.objgen] = font
    return list(seen.values())


def check_fonts(pdf):
    # 6.2.11.4.1: every font embedded (a Type 3 font is its glyph procedures), every glyph
    # used defined; 6.2.11.5: widths of the dictionary and of the glyphs agree; 6.2.11.2: the
    # font dictionary's required entries.
    problems = []
    for font in fonts(pdf):
        subtype = str(font.get("/Subtype"))
        if subtype != "/Type3":
            descriptor = font.get("/FontDescriptor", {})
            if not any(k in descriptor for k in ("/FontFile", "/FontFile2", "/FontFile3")):
                problems.append(f"font {font.get('/BaseFont')} not embedded")
            continue
        for key in ("/FontBBox", "/FontMatrix", "/CharProcs", "/Encoding", "/FirstChar", "/LastChar", "/Widths"):
            if key not in font:
                problems.append(f"Type 3 font without {key}")
        first, last = int(font.FirstChar), int(font.LastChar)
        widths = [float(w) for w in font.Widths]
        if len(widths) != last - first + 1:
            problems.append("/Widths does not cover FirstChar to LastChar")
        names = {}
        code = None
        for item in font.Encoding.get("/Differences", []):
            if isinstance(item, int):
                code = item
            else:
                names[code] = str(item)
                code += 1
        for c in range(first, last + 1):
            name = names.get(c)
            if name is None or name not in font.CharProcs:
                problems.append(f"code {c} has no glyph procedure")
                continue
            procedure = font.CharProcs[name].read_bytes().decode("latin-1")
            m = re.match(r"\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.\s]+)?d[01]", procedure)
            if not m or float(m.group(1)) != widths[c - first]:
                problems.append(f"code {c}: the glyph's advance is not its /Widths entry")
    # Every code shown lies within FirstChar..LastChar of its font (checked for the one font).
    for operands, operator in content_operators(pdf):
        if str(operator) == "Tj":
            for byte in bytes(operands[0]):
                if not 32 <= byte <= 126:
                    problems.append(f"code {byte} shown")
    return problems


def check_invisible_text(pdf):
    # Not a clause of its own: the text of symbol strings is shown in rendering mode 3 (its
    # font is embedded all the same, 6.2.11.4.1), within text objects.
    problems = []
    mode = 0
    inside = False
    for operands, operator in content_operators(pdf):
        op = str(operator)
        if op == "BT":
            inside = True
        elif op == "ET":
            inside = False
        elif op == "Tr":
            mode = int(operands[0])
        elif op in ("Tj", "TJ", "'", '"'):
            if not inside:
                problems.append("text shown outside a text object")
            if mode != 3:
                problems.append(f"text shown in rendering mode {mode}")
    return sorted(set(problems))


def pdf_date(text):
    m = re.match(r"D:(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(Z|([+-])(\d{2})'(\d{2})'?)?$", text)
    if not m:
        return None
    zone = timezone.utc
    if m.group(8):
        sign = 1 if m.group(8) == "+" else -1
        zone = timezone(sign * timedelta(hours=int(m.group(9)), minutes=int(m.group(10))))
    return datetime(*[int(m.group(i)) for i in range(1, 7)], tzinfo=zone)


def xmp_date(text):
    return datetime.fromisoformat(text.replace("Z", "+00:00"))


def check_metadata(pdf):
    # 6.6.2: the catalogue's /Metadata is an XMP stream of /Type /Metadata /Subtype /XML, its
    # packet header without bytes or encoding attributes, and the document information
    # agrees with the XMP; 6.6.4: pdfaid:part 2 and conformance B.
    problems = []
    stream = pdf.Root.get("/Metadata")
    if stream is None:
        return ["no /Metadata in the catalogue"]
    if stream.get("/Type") != "/Metadata" or stream.get("/Subtype") != "/XML":
        problems.append("the metadata stream is not /Type /Metadata /Subtype /XML")
    if "/Filter" in stream:
        problems.append("the metadata stream is filtered")
    packet = stream.read_bytes()
    header = re.match(rb"<\?xpacket ([^?]*)\?>", packet)
    if not header:
        problems.append("no xpacket header")
    elif b"bytes=" in header.group(1) or b"encoding=" in header.group(1):
        problems.append("bytes or encoding attribute in the xpacket header")
    meta = pdf.open_metadata()
    if meta.get("pdfaid:part") != "2":
        problems.append(f"pdfaid:part {meta.get('pdfaid:part')}")
    if meta.get("pdfaid:conformance") != "B":
        problems.append(f"pdfaid:conformance {meta.get('pdfaid:conformance')}")
    info = pdf.docinfo
    pairs = [("/Title", "dc:title"), ("/Creator", "xmp:CreatorTool"), ("/Producer", "pdf:Producer")]
    for key, prop in pairs:
        if key in info and str(info[key]) != str(meta.get(prop)):
            problems.append(f"{key} {str(info[key])!r} but {prop} {meta.get(prop)!r}")
        if key not in info and prop in meta:
            problems.append(f"{prop} without {key}")
    for key, prop in [("/CreationDate", "xmp:CreateDate"), ("/ModDate", "xmp:ModifyDate")]:
        if key not in info:
            continue
        a, b = pdf_date(str(info[key])), meta.get(prop)
        if a is None or b is None or a != xmp_date(b):
            problems.append(f"{key} {str(info[key])} but {prop} {b}")
    for key in ("/Author", "/Subject", "/Keywords"):
        if key in info:
            problems.append(f"{key} (its XMP property is not checked)")
    return problems


def check_forbidden(pdf):
    # 6.3: no annotations here, 6.4: no forms, 6.5: no actions (/AA, /OpenAction), 6.8: no
    # embedded files (/Names), 6.1.12: no permissions.
    problems = []
    root = pdf.Root
    for key in ("/AA", "/OpenAction", "/Names", "/AcroForm", "/Threads", "/Perms", "/Requirements"):
        if key in root:
            problems.append(f"catalogue {key} (not checked further)")
    for n, page in enumerate(pdf.pages, 1):
        for key in ("/AA", "/Annots", "/PresSteps", "/Trans"):
            if key in page:
                problems.append(f"page {n}: {key}")
    return problems


def check_optional_content(pdf):
    # 6.9: every configuration has a /Name, none has /AS; the /Order lists every group; every
    # group has a /Name. Beyond PDF/A: one group a pen, all on, and each page's marked content
    # names a group of its resources.
    props = pdf.Root.get("/OCProperties")
    if props is None:
        return ["no /OCProperties"]
    problems = []
    groups = {g.objgen for g in props.OCGs}
    for g in props.OCGs:
        if not re.fullmatch(r"Pen \d", str(g.get("/Name", ""))):
            problems.append(f"group named {g.get('/Name')}")
    configs = [props.D] + list(props.get("/Configs", []))
    for c in configs:
        if "/Name" not in c:
            problems.append("a configuration without /Name")
        if "/AS" in c:
            problems.append("a configuration with /AS")
    order = {g.objgen for g in props.D.get("/Order", [])}
    if order != groups:
        problems.append("/Order does not list every group")
    if {g.objgen for g in props.D.get("/OFF", [])}:
        problems.append("a group is off")
    for n, page in enumerate(pdf.pages, 1):
        properties = page.get("/Resources", {}).get("/Properties", {})
        depth = 0
        for operands, operator in pikepdf.parse_content_stream(page):
            op = str(operator)
            if op == "BDC":
                depth += 1
                if str(operands[0]) != "/OC" or str(operands[1]) not in properties:
                    problems.append(f"page {n}: marked content {operands}")
                elif properties[str(operands[1])].objgen not in groups:
                    problems.append(f"page {n}: a group not in /OCGs")
            elif op == "EMC":
                depth -= 1
            elif op in ("m", "l", "S", "Tj") and depth != 1:
                problems.append(f"page {n}: drawing outside a pen's group")
                break
        if depth != 0:
            problems.append(f"page {n}: marked content not closed")
    return sorted(set(problems))


def main(path):
    data = open(path, "rb").read()
    pdf = pikepdf.open(path)
    clause("6.1.2", "file header", check_header(data))
    clause("6.1.3", "file trailer, /ID, no encryption", check_trailer(pdf, data))
    xref_problems, offsets = check_xref(data)
    clause("6.1.4", "cross-reference table", xref_problems)
    clause("6.1.6", "string objects", check_strings(data, offsets))
    clause("6.1.7", "stream objects and filters", check_streams(pdf, data, offsets))
    clause("6.1.9", "indirect objects", check_indirect_objects(data, offsets))
    clause("6.1.13", "implementation limits", check_limits(pdf))
    clause("6.2.3", "output intent", check_output_intent(pdf))
    clause("6.2.4", "colour spaces", check_colour(pdf))
    clause("6.2.11", "fonts", check_fonts(pdf))
    clause("(text)", "invisible text in rendering mode 3", check_invisible_text(pdf))
    clause("6.2.10", "transparency", check_transparency(pdf))
    clause("6.3-6.5/6.8", "annotations, forms, actions, embedded files", check_forbidden(pdf))
    clause("6.6.2/6.6.4", "metadata", check_metadata(pdf))
    clause("6.9", "optional content", check_optional_content(pdf))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
