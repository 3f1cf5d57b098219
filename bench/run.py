#!/usr/bin/env python3
"""Builds the benchmarks in an optimised build, runs them, has Python's zipfile and json
read the very same packages, and prints one table.

    bench/run.py [--build-dir DIR] [--min-time SECONDS] [--repetitions N] [--jobs N] [--no-build]

What the columns mean is in bench/README.md.
"""
import argparse
import datetime
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import tracemalloc
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---- the reader a developer would otherwise write

PASS_TYPES = ("boardingPass", "coupon", "eventTicket", "generic", "storeCard")
SECTIONS = ("auxiliaryFields", "backFields", "headerFields", "primaryFields", "secondaryFields")
STRINGS_ENTRY = re.compile(r'"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;')
ESCAPE = re.compile(r"\\(.)")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}
UI_LANGUAGES = ("en",)  # the benchmarks run in English too
JSON_SIZES = (1000, 10000, 100000, 1000000)  # as in bench/fixtures.cpp
MEMBER_COUNTS = (10, 1000, 100000)
RUN_OPTIONS = re.compile(r"/(?:min_time|iterations|repeats):[^/]*")


def parse_strings(data):
    if data.startswith(b"\xfe\xff") or data[:1] == b"\0":
        text = data.decode("utf-16-be", "replace").lstrip("\ufeff")
    else:
        text = data.decode("utf-8-sig", "replace")
    def unescape(quoted):
        return ESCAPE.sub(lambda m: ESCAPES.get(m.group(1), m.group(0)), quoted)

    return {unescape(key): unescape(value) for key, value in STRINGS_ENTRY.findall(text)}


def choose_catalog(archive):
    names = set(archive.namelist())
    for language in UI_LANGUAGES + ("en",):
        name = language + ".lproj/pass.strings"
        if name in names:
            catalog = parse_strings(archive.read(name))
            if catalog:
                return catalog
    return {}


def load(source):
    """Open, parse pass.json, choose the catalog: what Pass::fromData does."""
    archive = zipfile.ZipFile(io.BytesIO(source) if isinstance(source, bytes) else source)
    pass_obj = json.loads(archive.read("pass.json"))
    pass_type = next(name for name in PASS_TYPES if name in pass_obj)
    return archive, pass_obj, pass_type, choose_catalog(archive)


def as_date_or_text(text):
    """A text value as the library gives it: a date and time when it reads as ISO 8601."""
    try:
        return datetime.datetime.fromisoformat(text)
    except ValueError:
        return text


def read(source):
    """load() and then every field with its translated label and value."""
    _, pass_obj, pass_type, catalog = load(source)
    type_obj = pass_obj.get(pass_type)
    type_obj = type_obj if isinstance(type_obj, dict) else {}
    fields = []
    for section in SECTIONS:
        for field in type_obj.get(section, ()):
            value = field.get("attributedValue", field.get("value"))
            if isinstance(value, str):
                value = as_date_or_text(catalog.get(value, value))
            label = field.get("label", "")
            fields.append({"key": field.get("key", ""), "label": catalog.get(label, label), "value": value})
    return fields


def bundle(data, each):
    archive = zipfile.ZipFile(io.BytesIO(data))
    return [each(archive.read(name)) for name in archive.namelist()]


def seconds_per_call(function, min_time, repetitions):
    """Mean time of one call over at least min_time, the best of `repetitions` such runs."""
    best = float("inf")
    for _ in range(repetitions):
        calls, started = 0, time.perf_counter()
        while True:
            function()
            calls += 1
            elapsed = time.perf_counter() - started
            if elapsed >= min_time:
                break
        best = min(best, elapsed / calls)
    return best


def python_heap_per_pass(data, count):
    tracemalloc.start()
    before = tracemalloc.get_traced_memory()[0]
    held = [load(data) for _ in range(count)]
    after = tracemalloc.get_traced_memory()[0]
    tracemalloc.stop()
    del held
    return (after - before) / count

# ---- running and reporting


def build(build_dir, jobs):
    # The project's normal optimised build; the sanitizers would measure themselves.
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DZENTRIN_SANITIZE=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "zentrin_bench", "zentrin-info",
                    "zentrin-viewer"], check=True, stdout=subprocess.DEVNULL)


def run_benchmarks(binary, min_time, repetitions, out):
    subprocess.run([binary, "--benchmark_format=json", "--benchmark_out=" + out, "--benchmark_out_format=json",
                    "--benchmark_min_time=%g" % min_time, "--benchmark_repetitions=%d" % repetitions,
                    # Without a warm-up the first benchmarks pay for cold caches and a slow clock.
                    "--benchmark_min_warmup_time=%g" % (min_time / 2)],
                   check=True, stdout=subprocess.DEVNULL)
    with open(out) as results:
        report = json.load(results)
    # The fastest repetition of each, keyed by its name without the options that some
    # benchmarks fix for themselves: other work on the machine only ever adds time.
    best = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        name = RUN_OPTIONS.sub("", entry["run_name"])
        if name not in best or seconds(entry) < seconds(best[name]):
            best[name] = entry
    return best


def seconds(entry):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
    return entry["real_time"] * scale


def show_time(value):
    if value is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if value >= scale:
            return "%.3g %s" % (value / scale, unit)
    return "%.3g ns" % (value / 1e-9)


def show_ratio(numerator, denominator):
    if numerator is None or denominator is None or denominator == 0:
        return "-"
    return "%.3g" % (numerator / denominator)


def show_bytes(value):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if value >= scale:
            return "%.3g %s" % (value / scale, unit)
    return "%d B" % value


def table(header, rows):
    widths = [max(len(str(cell)) for cell in column) for column in zip(header, *rows)]
    lines = ["  ".join(str(cell).ljust(width) if i == 0 else str(cell).rjust(width)
                       for i, (cell, width) in enumerate(zip(row, widths))) for row in [header] + rows]
    lines.insert(1, "  ".join("-" * width for width in widths))
    return "\n".join(lines)


def best_wall_time(command, repetitions, env=None):
    best = None
    for _ in range(repetitions):
        started = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        elapsed = time.perf_counter() - started
        best = elapsed if best is None else min(best, elapsed)
    return best


def peak_bytes(command, env):
    # GNU time's maximum resident set size, in KiB, of the program alone.
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, env=env)
    return int(result.stderr.strip().splitlines()[-1]) * 1024


def folder_rows(build_dir, folder, work, repetitions):
    """The inspector and the viewer over a folder of passes with photos, beside Python
    opening each package and parsing its pass.json."""
    files = sorted(os.path.join(folder, name) for name in os.listdir(folder))

    def python_reads_every_pass_json():
        for name in files:
            with zipfile.ZipFile(name) as archive:
                json.loads(archive.read("pass.json"))

    python = None
    for _ in range(repetitions):
        started = time.perf_counter()
        python_reads_every_pass_json()
        elapsed = time.perf_counter() - started
        python = elapsed if python is None else min(python, elapsed)
    info = os.path.join(build_dir, "tools", "info", "zentrin-info")
    viewer = os.path.join(build_dir, "tools", "viewer", "zentrin-viewer")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="en_US.UTF-8", LANGUAGE="en_US")
    headers = best_wall_time([info, "--json", folder], repetitions, env)
    decoded = best_wall_time([info, "--json", "--decode-images", folder], 1, env)
    info_peak = peak_bytes([info, "--json", folder], env)
    viewer_peak = peak_bytes([viewer, "--screenshot", os.path.join(work, "wallet.png"), "--ratio", "1", folder], env)
    size = sum(os.path.getsize(name) for name in files)
    return [
        ("folder of %d passes with a 300 KB photo each (%s)" % (len(files), show_bytes(size)),) + ("",) * 6,
        # Python reads only pass.json; the target is at most 4 times its time.
        ("  zentrin-info --json FOLDER (vs Python reading each pass.json)", show_time(headers), show_time(python),
         show_ratio(headers, python), show_time(python), show_ratio(python, headers), ""),
        ("  zentrin-info --json --decode-images FOLDER", show_time(decoded), show_time(python),
         show_ratio(decoded, python), show_time(python), show_ratio(python, decoded), ""),
        ("  zentrin-info --json FOLDER, peak memory", show_bytes(info_peak), "-", "-", "-", "-", ""),
        # The target: under 200 MiB.
        ("  zentrin-viewer FOLDER, peak memory", show_bytes(viewer_peak), "-", "-", "-", "-", ""),
    ]


def collection_rows(results, timed):
    # The floor of a folder is the library loading its files one by one, bytes kept.
    listed = results["BM_FolderHeapCollection/0"]["heap_bytes"]
    one_by_one = results["BM_FolderHeapOneByOne/0"]["heap_bytes"]
    listed_photos = results["BM_FolderHeapCollection/1"]["heap_bytes"]
    one_by_one_photos = results["BM_FolderHeapOneByOne/1"]["heap_bytes"]
    return [
        ("folder of 1000 typical passes",) + ("",) * 6,
        timed("  PassCollection lists them", "BM_FolderCollectionList/0/manual_time",
              "BM_FolderLoadOneByOne/0/manual_time"),
        timed("  PassCollection, first 20 rows", "BM_FolderCollectionFirst20/0/manual_time",
              "BM_FolderLoadOneByOne/0/manual_time"),
        ("  heap of the listed collection", show_bytes(listed), show_bytes(one_by_one),
         show_ratio(listed, one_by_one), "-", "-", ""),
        ("folder of 1000 typical passes with a 300 KB photo each",) + ("",) * 6,
        timed("  PassCollection lists them", "BM_FolderCollectionList/1/manual_time",
              "BM_FolderLoadOneByOne/1/manual_time"),
        ("  heap of the listed collection", show_bytes(listed_photos), show_bytes(one_by_one_photos),
         show_ratio(listed_photos, one_by_one_photos), "-", "-", ""),
        # The target: photos cost a listed collection at most 1.25 times its heap without them.
        ("  heap with photos / heap without", show_bytes(listed_photos), show_bytes(listed),
         show_ratio(listed_photos, listed), "-", "-", ""),
    ] + bundle_rows(results, timed)


def bundle_rows(results, timed):
    # Folders 2 to 4 of bench/collection_bench.cpp: the same passes in bundles of 100.
    heap = {arg: results["BM_FolderHeapCollection/%d" % arg]["heap_bytes"] for arg in (2, 3, 4)}
    floor = {arg: results["BM_FolderHeapOneByOne/%d" % arg]["heap_bytes"] for arg in (2, 3, 4)}
    def heap_row(label, arg):
        return (label, show_bytes(heap[arg]), show_bytes(floor[arg]), show_ratio(heap[arg], floor[arg]), "-", "-", "")
    return [
        ("the 1000 typical passes in 10 bundles of 100, entries stored",) + ("",) * 6,
        timed("  PassCollection lists them", "BM_FolderCollectionList/2/manual_time",
              "BM_FolderLoadOneByOne/2/manual_time"),
        heap_row("  heap of the listed collection", 2),
        ("the 1000 passes with a photo in 10 bundles of 100, entries stored",) + ("",) * 6,
        timed("  PassCollection lists them", "BM_FolderCollectionList/3/manual_time",
              "BM_FolderLoadOneByOne/3/manual_time"),
        heap_row("  heap of the listed collection", 3),
        ("  heap with photos / heap without", show_bytes(heap[3]), show_bytes(heap[2]),
         show_ratio(heap[3], heap[2]), "-", "-", ""),
        # Deflated entries are inflated from the file again for each picture, not kept.
        ("the same bundles with entries deflated",) + ("",) * 6,
        timed("  PassCollection lists them", "BM_FolderCollectionList/4/manual_time",
              "BM_FolderLoadOneByOne/4/manual_time"),
        heap_row("  heap of the listed collection", 4),
        ("  heap with photos / heap without", show_bytes(heap[4]), show_bytes(heap[2]),
         show_ratio(heap[4], heap[2]), "-", "-", ""),
    ]


SHAPES = ("\"&\" without \";\" (attributedValue)", "one run of digits", "\"Nr. 1234, \" groups",
          "web address and \")\"s", "\"www.a.de \" addresses", "\"a@b.de \" addresses",
          "prose with numbers and addresses")
TEXT_LENGTHS = (1000, 10000, 100000)  # as in bench/format_bench.cpp
DIGIT_FIELDS = (2, 20, 200)


def growth_table(results):
    """Back texts by length, and passes by back fields of digits: time per call side by side."""
    def cells(names):
        times = [seconds(results[name]) if name in results else None for name in names]
        per_char = [t / results[n]["characters"] if t is not None else None for t, n in zip(times, names)]
        return [show_time(t) for t in times] + [show_time(per_char[-1]), show_ratio(times[-1], times[0])]

    rows = [("back text by length, every detector",) + ("",) * 5]
    for index, shape in enumerate(SHAPES):
        rows.append(("  " + shape,) + tuple(cells(["BM_HostileBackText/%d/%d" % (index, n) for n in TEXT_LENGTHS])))
    rows.append(("pass by back fields of 9990 digits",) + ("",) * 5)
    rows.append(("  every back field",) + tuple(cells(["BM_DigitFields/%d" % n for n in DIGIT_FIELDS])))
    header = ("formatting (a new formatter each time)", "1 k chars / 2 fields", "10 k / 20", "100 k / 200",
              "per char, largest", "largest/smallest")
    return table(header, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds per measurement")
    parser.add_argument("--repetitions", type=int, default=3, help="runs of each measurement; the fastest counts")
    parser.add_argument("--jobs", type=int, default=4, help="parallel compile jobs")
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()

    if not args.no_build:
        build(args.build_dir, args.jobs)
    binary = os.path.join(args.build_dir, "bench", "zentrin_bench")

    with tempfile.TemporaryDirectory() as work:
        subprocess.run([binary, "--write-packages", work], check=True)
        results = run_benchmarks(binary, args.min_time, args.repetitions, os.path.join(work, "results.json"))

        def package(name):
            with open(os.path.join(work, name), "rb") as file:
                return file.read()

        wallet = folder_rows(args.build_dir, os.path.join(work, "photos2000"), work, args.repetitions)
        typical_file = os.path.join(work, "typical.pkpass")
        typical, bundle500 = package("typical.pkpass"), package("bundle500.pkpasses")

        def python_time(function):
            return seconds_per_call(function, args.min_time, args.repetitions)

        python = {
            "BM_FromData": python_time(lambda: load(typical)),
            "BM_FromFile": python_time(lambda: load(typical_file)),
            "BM_ReadFromData": python_time(lambda: read(typical)),
            "BM_ReadFromFile": python_time(lambda: read(typical_file)),
            "BM_LoadAll500/passes": python_time(lambda: bundle(bundle500, load)),
            "BM_LoadAll500/fields": python_time(lambda: bundle(bundle500, read)),
        }
        for size in JSON_SIZES:
            data = package("json%d.pkpass" % size)
            python["BM_FromDataJsonSize/%d" % size] = python_time(lambda: load(data))
        for count in MEMBER_COUNTS:
            data = package("members%d.pkpass" % count)
            python["BM_FromDataMembers/%d" % count] = python_time(lambda: load(data))
        python_heap = {count: python_heap_per_pass(typical, count) for count in (1, 1000)}

    def ours(name):
        return seconds(results[name]) if name in results else None

    def timed(title, name, floor=None, growth_base=None):
        mine, base = ours(name), ours(floor) if floor else None
        other = python.get(name)
        return (title, show_time(mine), show_time(base), show_ratio(mine, base), show_time(other),
                show_ratio(other, mine), show_ratio(mine, ours(growth_base)) if growth_base else "")

    def heap(title, count, python_bytes):
        mine = results["BM_HeapPerPass/%d" % count]["heap_bytes_per_pass"]
        base = results["BM_FloorHeapPerPass/%d" % count]["heap_bytes_per_pass"]
        scale = 1 if count == 1 else 1000
        return (title, show_bytes(mine * scale), show_bytes(base * scale), show_ratio(mine, base),
                show_bytes(python_bytes * scale), show_ratio(python_bytes, mine), "")

    def section(title):
        return (title,) + ("",) * 6

    typical_bytes = results["BM_HeapPerPass/1"]["package_bytes"]
    rows = [
        section("typical pass (%s package)" % show_bytes(typical_bytes)),
        timed("  Pass::fromData", "BM_FromData", "BM_FloorFromData"),
        timed("  Pass::fromFile", "BM_FromFile", "BM_FloorFromFile"),
        timed("  fromData + every field's label and value", "BM_ReadFromData", "BM_FloorFromData"),
        timed("  fromFile + every field's label and value", "BM_ReadFromFile", "BM_FloorFromFile"),
        # Beside the load rather than a floor: warm formatting should cost less than it.
        timed("  FieldFormatter, every field, first call (vs fromData)", "BM_FormatEveryFieldFirstCall", "BM_FromData"),
        timed("  FieldFormatter, every field, warm (vs fromData)", "BM_FormatEveryFieldWarm", "BM_FromData"),
        timed("  barcodes()", "BM_Barcodes"),
        timed("  image(), first call (strip@3x)", "BM_ImageFirstCall/ratio3", "BM_FloorImage"),
        timed("  image(), cached", "BM_ImageCached/ratio3"),
        timed("  image() at ratio 4000000000, first call", "BM_ImageFirstCall/hugeRatio", "BM_FloorImage"),
        timed("  image() at ratio 4000000000, cached", "BM_ImageCached/hugeRatio"),
        section("typical pass, signed"),
        # Beside what an application does without the validator; the target is at most 3.
        timed("  PassValidator::validate (vs PassLoader + PassVerifier::verify)", "BM_Validate", "BM_LoadAndVerify"),
        section("pass with 100 fields"),
        timed("  fields()", "BM_Fields", "BM_FloorFields"),
        timed("  field(key), the last key", "BM_FieldByKey", "BM_FloorFieldByKey"),
        section("bundle of 500 typical passes"),
        timed("  Passes::fromData", "BM_PassesFromData", "BM_FloorPassesFromData"),
        timed("  entries()", "BM_PassesEntries", "BM_FloorPassesEntries"),
        timed("  passData(), one of 500", "BM_PassesPassData", "BM_FloorPassesPassData"),
        timed("  load all 500", "BM_LoadAll500/passes", "BM_FloorLoadAll500"),
        timed("  load all 500 + every field's texts", "BM_LoadAll500/fields", "BM_FloorLoadAll500"),
        section("fromData by pass.json size"),
    ]
    for size in JSON_SIZES:
        name = "BM_FromDataJsonSize/%d" % size
        rows.append(timed("  pass.json of " + show_bytes(results[name]["json_bytes"]), name,
                          "BM_FloorJsonSize/%d" % size, growth_base="BM_FromDataJsonSize/%d" % JSON_SIZES[0]))
    rows.append(section("fromData by archive members"))
    for count in MEMBER_COUNTS:
        rows.append(timed("  %d members" % count, "BM_FromDataMembers/%d" % count, "BM_FloorMembers/%d" % count,
                          growth_base="BM_FromDataMembers/%d" % MEMBER_COUNTS[0]))
    rows += [
        section("heap held, typical pass from data"),
        heap("  one open pass", 1, python_heap[1]),
        heap("  1000 open passes", 1000, python_heap[1000]),
    ]
    rows += collection_rows(results, timed)
    rows += wallet
    print(table(("operation", "Zentrin", "floor", "Zentrin/floor", "Python", "Python/Zentrin", "growth"), rows))
    print()
    print(growth_table(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
