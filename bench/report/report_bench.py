#!/usr/bin/python3
"""The whole report on generated databases, as the host runs it, beside the ReportLab peer.

For each size: the report of the database's whole period (its first to its last movement) to PDF,
with its wall time, peak memory and pages; the time to its first page, which the preview waits for
too; the shares of the run's phases as its progress line shows them, each as a fraction of the same
run: until the first page (the process's start and the query up to its first row, which comes once
the query has sorted its rows), first to last page (layout, with each page written as it is made),
after the last page (the PDF's closing parts); the same report to a spreadsheet, with its time and
peak memory; then the ReportLab peer drawing the same number of pages, with the ratios report / peer
of time and of peak memory.

usage: report_bench.py VARNO_HOST [MOVEMENTS[,MOVEMENTS...]] [CACHE_DIR] [--peer PEER.py]
The databases are generated once into CACHE_DIR (default: bench-data beside VARNO_HOST) and kept.
The peer is /work/shared/peers/reportlab_band.py unless --peer or VARNO_REPORTLAB_PEER names
another; it runs with /usr/bin/python3, whose Debian packages hold ReportLab.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

DEFAULT_PEER = "/work/shared/peers/reportlab_band.py"
PYTHON = "/usr/bin/python3"


def usage(message):
    sys.exit(f"report_bench.py: {message}\n{__doc__}")


def parse_arguments(argv):
    peer = os.environ.get("VARNO_REPORTLAB_PEER", DEFAULT_PEER)
    positional = []
    items = iter(argv)
    for item in items:
        if item == "--peer":
            peer = next(items, None) or usage("--peer needs the peer's path")
        else:
            positional.append(item)
    if not positional:
        usage("VARNO_HOST is missing")
    host = positional[0]
    try:
        sizes = [int(n) for n in (positional[1] if len(positional) > 1 else "100000").split(",")]
    except ValueError:
        usage(f"MOVEMENTS takes counts separated by commas, not {positional[1]!r}")
    if any(n <= 0 for n in sizes):
        usage("MOVEMENTS takes positive counts")
    cache = positional[2] if len(positional) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(host)), "bench-data")
    return host, sizes, cache, peer


def run_measured(command, stderr_handler=None):
    """Runs command; returns (seconds, peak memory in MB, standard output).

    stderr_handler, when given, gets each piece of standard error with the seconds since the start."""
    started = time.monotonic()
    output = tempfile.TemporaryFile()
    process = subprocess.Popen(command, stdout=output, stderr=subprocess.PIPE)
    errors = b""
    while True:
        piece = os.read(process.stderr.fileno(), 65536)
        if not piece:
            break
        errors += piece
        if stderr_handler:
            stderr_handler(piece.decode(errors="replace"), time.monotonic() - started)
    _, status, usage_of_child = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - started
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"report_bench.py: {' '.join(command)} failed ({process.returncode}):\n"
                 f"{errors.decode(errors='replace')[-2000:]}")
    output.seek(0)
    return elapsed, usage_of_child.ru_maxrss / 1024, output.read().decode(errors="replace")


def database_for(host, cache, movements):
    database = os.path.join(cache, f"demo-{movements}.db")
    if not os.path.exists(database):
        elapsed, _, _ = run_measured([host, "demo-db", "--out", database, "--movements", str(movements)])
        print(f"  generated {movements} movements in {elapsed:.1f} s ({database})")
    return database


def whole_period(host, database):
    """The dates of the database's first and last movements, DD/MM/YYYY."""
    _, _, output = run_measured([host, "sql", "--db", database,
                                 "select to_char(min(data), 'DD/MM/YYYY') first_day, "
                                 "to_char(max(data), 'DD/MM/YYYY') last_day "
                                 "from varno_fin.movimento_bancario"])
    lines = output.strip().splitlines()
    if len(lines) != 2 or len(lines[1].split("\t")) != 2:
        sys.exit(f"report_bench.py: the period of {database} could not be read:\n{output}")
    return lines[1].split("\t")


class ProgressTimes:
    """When the progress line ("N movements read, P pages") showed its first and its last page."""
    line = re.compile(r"(\d+) movements read, (\d+) pages")

    def __init__(self):
        self.rows = self.pages = 0
        self.first_page = self.last_page = None

    def __call__(self, text, seconds):
        for rows, pages in self.line.findall(text):
            self.rows, self.pages = int(rows), int(pages)
            if self.first_page is None:
                self.first_page = seconds
            self.last_page = seconds


def pdf_pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))


def run_peer(peer, pages, workdir):
    """The peer drawing as many pages as the report. Its pages grow as a + b * rows (the group
    headers and footers are a fixed part), so two small runs tell the rows for the report's pages."""
    pdf = os.path.join(workdir, "reportlab-peer.pdf")

    def peer_run(rows):
        elapsed, peak, output = run_measured([PYTHON, peer, str(rows), pdf])
        return elapsed, peak, int(re.search(r"pages=(\d+)", output).group(1))

    small, large = 10_000, 30_000
    small_pages, large_pages = peer_run(small)[2], peer_run(large)[2]
    per_row = (large_pages - small_pages) / (large - small)
    rows = max(1, round(small + (pages - small_pages) / per_row))
    result = peer_run(rows)
    os.remove(pdf)
    return result


def benchmark(host, cache, peer, movements):
    print(f"{movements} movements")
    database = database_for(host, cache, movements)
    first_day, last_day = whole_period(host, database)
    pdf = os.path.join(cache, f"report-{movements}.pdf")
    progress = ProgressTimes()
    elapsed, peak, _ = run_measured([host, "report", "--db", database, "--start", first_day, "--end", last_day,
                                     "--cut-off", last_day, "--pdf", pdf, "--progress"], progress)
    pages = pdf_pages(pdf)
    if progress.first_page is None:
        sys.exit("report_bench.py: the report showed no progress line")
    query = progress.first_page / elapsed
    layout = (progress.last_page - progress.first_page) / elapsed
    print(f"  report {first_day} to {last_day}: {elapsed:.2f} s, peak memory {peak:.0f} MB, {pages} pages, "
          f"{progress.rows} rows")
    print(f"  first page after {progress.first_page:.2f} s; shares of the run: until the first page "
          f"(start, query) {query:.2f}, first to last page (layout and output) {layout:.2f}, "
          f"after the last page {1 - query - layout:.2f}")
    workbook = os.path.join(cache, f"report-{movements}.xlsx")
    sheet_elapsed, sheet_peak, _ = run_measured([host, "report", "--db", database, "--start", first_day, "--end",
                                                 last_day, "--cut-off", last_day, "--xlsx", workbook])
    print(f"  spreadsheet: {sheet_elapsed:.2f} s, peak memory {sheet_peak:.0f} MB")
    if not os.path.exists(peer):
        print(f"  ReportLab peer not run: {peer} does not exist (--peer PATH)")
        return
    peer_elapsed, peer_peak, peer_pages = run_peer(peer, pages, cache)
    print(f"  ReportLab peer, {peer_pages} pages: {peer_elapsed:.2f} s, peak memory {peer_peak:.0f} MB; "
          f"report / peer: time {elapsed / peer_elapsed:.2f}, memory {peak / peer_peak:.2f}")


def main():
    host, sizes, cache, peer = parse_arguments(sys.argv[1:])
    os.makedirs(cache, exist_ok=True)
    for movements in sizes:
        benchmark(host, cache, peer, movements)


if __name__ == "__main__":
    main()
