#!/usr/bin/env python3
"""Round trips of delimited files through pandas and numpy and `zrt770`.

Usage: csv_tools_check.py ZRT770 WORK_DIR

Files written by pandas (to_csv with and without its index, UTF-16 with a
tab, a Series), numpy (savetxt blank- and comma-separated, a row vector as
MATLAB's csvwrite writes it) and an uneven time column are converted by
`zrt770 convert IN OUT.csv --amplitude-range 10`; OUT.csv is then read back
by pandas and numpy, and its codes (volts / 10 V x 2047) and sampling
frequency must be those written.
"""
import os
import subprocess
import sys

import numpy as np
import pandas as pd

ZRT, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
RNG = np.random.default_rng(19)
N = 1000
FS = 250000
CODES = RNG.integers(-2047, 2048, N)
VOLTS = CODES * 10.0 / 2047
TIMES = np.arange(N) / FS
failures = []


def convert(source, *options):
    out = os.path.join(WORK, os.path.basename(source) + ".out.csv")
    run = subprocess.run([ZRT, "convert", source, out, "--amplitude-range", "10", *options],
                         capture_output=True, text=True)
    return run, out


def read_back(out):
    """Codes and sampling frequency of our CSV, as pandas and numpy read it."""
    with open(out) as f:
        comment = f.readline()
    fs = int(comment.split("sampling=")[1].split()[0])
    frame = pd.read_csv(out, comment="#")
    table = np.loadtxt(out, delimiter=",", skiprows=2, ndmin=2)
    volts = frame[frame.columns[-1]].to_numpy()
    assert np.array_equal(volts, table[:, -1]), "pandas and numpy read different values"
    codes = np.rint(volts / 10 * 2047).astype(int)
    if "time (s)" in frame.columns:
        steps = np.diff(frame["time (s)"].to_numpy())
        if len(steps) and not np.allclose(steps, 1 / fs, rtol=1e-9):
            failures.append(f"{out}: time column steps are not 1/{fs} s")
    return codes, fs


def check(name, source, codes, fs, *options, warning=None):
    run, out = convert(source, *options)
    if run.returncode != 0:
        failures.append(f"{name}: exit {run.returncode}: {run.stderr.strip()}")
        return
    if warning is not None and warning not in run.stderr:
        failures.append(f"{name}: no warning {warning!r} in {run.stderr!r}")
    got, got_fs = read_back(out)
    if got_fs != fs:
        failures.append(f"{name}: sampling {got_fs} Hz, not {fs} Hz")
    if len(got) != len(codes) or np.any(np.abs(got - codes) > 0):
        bad = np.flatnonzero(got[:len(codes)] != codes[:len(got)])
        failures.append(f"{name}: {len(got)} codes, {len(bad)} differ (first at {bad[:3]})")


def path(name):
    return os.path.join(WORK, name)


frame = pd.DataFrame({"time": TIMES, "voltage": VOLTS})
frame.to_csv(path("pandas_index.csv"))
check("pandas to_csv with index", path("pandas_index.csv"), CODES, FS, warning="counts the samples")
frame.to_csv(path("pandas_plain.csv"), index=False)
check("pandas to_csv without index", path("pandas_plain.csv"), CODES, FS)
frame.to_csv(path("pandas_utf16.txt"), sep="\t", index=False, encoding="utf-16")
check("pandas to_csv UTF-16 tabs", path("pandas_utf16.txt"), CODES, FS, warning="read as delimited values")
pd.DataFrame({"time (ms)": TIMES * 1000, "CH1 (mV)": VOLTS * 1000, "CH2": -VOLTS}).to_csv(
    path("pandas_units.csv"), index=False)
check("pandas units in names", path("pandas_units.csv"), CODES, FS)
check("pandas column by name", path("pandas_units.csv"), -CODES, FS, "--column", "ch2")
pd.Series(VOLTS, name="v").to_csv(path("pandas_series.csv"))
check("pandas Series", path("pandas_series.csv"), CODES, FS, "--sampling", str(FS))

np.savetxt(path("numpy_savetxt.txt"), np.column_stack([TIMES, VOLTS]))
check("numpy savetxt .txt", path("numpy_savetxt.txt"), CODES, FS, warning="read as delimited values")
np.savetxt(path("numpy_header.csv"), np.column_stack([TIMES, VOLTS]), delimiter=",", header="time,voltage")
check("numpy savetxt with header", path("numpy_header.csv"), CODES, FS)
np.savetxt(path("row_vector.csv"), VOLTS[None, :], delimiter=",", fmt="%.15g")
check("row vector (csvwrite)", path("row_vector.csv"), CODES, FS, "--sampling", str(FS), warning="only row")

# Adaptive steps: refused without --resample, interpolated onto the grid with it.
uneven = np.sort(np.concatenate([[0.0], RNG.uniform(0, 1e-3, 400), [1e-3]]))
wave = np.sin(2 * np.pi * 3000 * uneven) * 9
pd.DataFrame({"time": uneven, "V(out)": wave}).to_csv(path("adaptive.csv"), index=False)
run, _ = convert(path("adaptive.csv"))
if run.returncode != 1 or "--resample HZ" not in run.stderr:
    failures.append(f"uneven steps without --resample: exit {run.returncode}: {run.stderr.strip()}")
run, out = convert(path("adaptive.csv"), "--resample", "1000000")
if run.returncode != 0 or "were resampled at 1000000 Hz: 1001 samples" not in run.stderr:
    failures.append(f"--resample: exit {run.returncode}: {run.stderr.strip()}")
else:
    got, got_fs = read_back(out)
    exact = np.interp(np.arange(1001) / 1e6, uneven, wave) / 10 * 2047
    # Two ways of interpolating may round a value near a half differently.
    off = np.abs(got - exact)
    if got_fs != 1000000 or len(got) != 1001 or np.any(off > 0.5 + 1e-6):
        failures.append(f"--resample: {len(got)} codes at {got_fs} Hz, worst {off.max():.3f} codes from numpy.interp")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
