#!/usr/bin/env python3
"""The whole report on a generated database: movement query, layout and PDF, as the host runs it.

Prints the run's wall time, its peak memory and the pages written.
usage: report_bench.py VARNO_HOST [MOVEMENTS] [CACHE_DIR]
"""
import os
import resource
import subprocess
import sys
import time

host = sys.argv[1]
movements = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
cache = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(os.path.abspath(host)), "bench-data")
os.makedirs(cache, exist_ok=True)

database = os.path.join(cache, f"demo-{movements}.db")
if not os.path.exists(database):
    started = time.monotonic()
    subprocess.run([host, "demo-db", "--out", database, "--movements", str(movements)], check=True,
                   stdout=subprocess.DEVNULL)
    print(f"generated {movements} movements in {time.monotonic() - started:.1f} s")

pdf = os.path.join(cache, f"report-{movements}.pdf")
started = time.monotonic()
subprocess.run([host, "report", "--db", database, "--start", "01/12/2024", "--end", "31/12/2025",
                "--cut-off", "31/12/2025", "--pdf", pdf], check=True, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
elapsed = time.monotonic() - started
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
pages = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
pages = next((line.split()[-1] for line in pages.splitlines() if line.startswith("Pages:")), "?")
print(f"report of {movements} movements: {elapsed:.2f} s, peak memory {peak_mb:.0f} MB, {pages} pages "
      f"(targets: under 10 s and under 400 MB)")
