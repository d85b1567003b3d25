#!/usr/bin/env python3
"""Checks `zrt770 measure` and `zrt770 spectrum` against NumPy over a table
of signals: sines on and between bins, each window, odd and prime lengths,
a square wave, DC with noise, a two-tone, a clipped sine.

Usage: measure_numpy_check.py ZRT770 WORK_DIR

Each signal is written as a NumPy file of volts (code / 2047 x 15 V, which
reads back as exactly those codes) and given to the tool with a sampling
frequency of 1 MHz. Checked:
- every level within 0.01 dB of numpy.fft.rfft with the same window, for
  the bins above -120 dBFS (and the floor of -200 dBFS everywhere);
- the measurements within 1e-9 relative (of the range's rms near zero);
- the fundamental of a noise-free sine of at least 8 cycles within 0.001
  bin of the sine's own frequency, for every window;
- THD of tones whose harmonics lie on bin centres within 0.05 dB.
"""
import json
import os
import subprocess
import sys

import numpy as np

FS = 1000000
RANGE_V = 15.0
WINDOWS = {
    "rect": [1.0],
    "hann": [0.5, 0.5],
    "blackman-harris": [0.35875, 0.48829, 0.14128, 0.01168],
    "flattop": [0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368],
}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def window(name, n):
    """The periodic cosine-sum window."""
    i = np.arange(n)
    w = np.zeros(n)
    for m, a in enumerate(WINDOWS[name]):
        w += (-1) ** m * a * np.cos(2 * np.pi * m * i / n)
    return w


def levels(codes, name):
    n = len(codes)
    w = window(name, n)
    x = np.abs(np.fft.rfft(codes * w))
    c = np.full(len(x), 2.0)
    c[0] = 1.0
    if n % 2 == 0:
        c[-1] = 1.0
    amplitude = c * x / (np.sum(w) * 2047)
    with np.errstate(divide="ignore"):
        level = 20 * np.log10(amplitude)
    return np.maximum(level, -200.0)


def codes_of(volts_codes):
    return np.clip(np.rint(volts_codes), -2047, 2047).astype(np.int64)


def sine(n, cycles, amplitude=1800.0, phase=0.7, offset=0.0):
    i = np.arange(n)
    return codes_of(offset + amplitude * np.sin(2 * np.pi * cycles * i / n + phase))


def with_harmonics(n, cycles, amplitudes):
    i = np.arange(n)
    total = sum(a * np.sin(2 * np.pi * (h + 1) * cycles * i / n + 0.3 * h) for h, a in enumerate(amplitudes))
    return codes_of(total)


rng = np.random.default_rng(7)
n_sq = 1000
SIGNALS = [
    # (name, codes, the sine's cycles for the frequency check or None)
    ("sine on a bin", sine(1024, 64), 64.0),
    ("sine between bins", sine(1000, 37.3), 37.3),
    ("sine of 8 cycles", sine(2000, 8.0, phase=0.2), 8.0),
    ("sine, odd length", sine(999, 20.77), 20.77),
    # Prime lengths (4099, 8191, 131071) take the transform's chirp path, the others FFTW's own.
    ("sine, prime length", sine(4099, 101.5), 101.5),
    ("sine, largest prime length", sine(131071, 5000.3, amplitude=1000), 5000.3),
    ("sine, full buffer", sine(131072, 1234.567, amplitude=2047), 1234.567),
    ("small sine", sine(8191, 300.25, amplitude=3), None),
    ("square wave", codes_of(np.where((np.arange(n_sq) * 10 // n_sq) % 2 == 0, 1500.0, -1500.0)), None),
    ("dc with noise", codes_of(400 + 30 * rng.standard_normal(5000)), None),
    ("two-tone", codes_of(900 * np.sin(2 * np.pi * 50 * np.arange(4096) / 4096)
                          + 700 * np.sin(2 * np.pi * 61.5 * np.arange(4096) / 4096 + 1)), None),
    ("clipped sine", codes_of(np.clip(2600 * np.sin(2 * np.pi * 13.2 * np.arange(3000) / 3000), -2047, 2047)), None),
]


def run(zrt770, args):
    return subprocess.run([zrt770] + args, capture_output=True, text=True)


def write_npy(work, name, codes):
    path = os.path.join(work, name + ".npy")
    np.save(path, codes.astype(np.float64) / 2047 * RANGE_V)
    return path


def check_levels(zrt770, work, label, path, codes):
    for name in WINDOWS:
        out = os.path.join(work, "levels.csv")
        r = run(zrt770, ["spectrum", path, "--sampling", str(FS), "--window", name, "-o", out])
        if r.returncode != 0:
            fail(f"{label} {name}: exit {r.returncode}: {r.stderr}")
            continue
        table = np.loadtxt(out, delimiter=",", skiprows=1)
        expected = levels(codes, name)
        if table.shape != (len(expected), 2):
            fail(f"{label} {name}: {table.shape} rows, expected {len(expected)}")
            continue
        freqs = np.arange(len(expected)) * FS / len(codes)
        if np.max(np.abs(table[:, 0] - freqs)) > 1e-9 * FS:
            fail(f"{label} {name}: bin frequencies differ")
        above = expected > -120
        worst = np.max(np.abs(table[above, 1] - expected[above]))
        if worst > 0.01:
            fail(f"{label} {name}: levels differ by {worst} dB")
        if np.min(table[:, 1]) < -200:
            fail(f"{label} {name}: a level below the floor")


def check_measurements(zrt770, label, path, codes, cycles):
    r = run(zrt770, ["measure", path, "--sampling", str(FS), "--json"])
    if r.returncode != 0:
        fail(f"{label}: measure exit {r.returncode}: {r.stderr}")
        return
    got = json.loads(r.stdout)
    v = codes / 2047 * RANGE_V
    rms = np.sqrt(np.mean(v * v))
    expected = {
        "from": 0, "to": len(v) - 1, "samples": len(v), "duration": len(v) / FS,
        "min": v.min(), "max": v.max(), "peak-to-peak": v.max() - v.min(), "mean": v.mean(),
        "rms": rms, "ac-rms": np.sqrt(np.mean((v - v.mean()) ** 2)),
    }
    for key, value in expected.items():
        scale = max(abs(value), rms if key != "duration" else abs(value))
        if key not in got or abs(got[key] - value) > 1e-9 * scale:
            fail(f"{label}: {key} {got.get(key)} != {value}")
    if cycles is not None:
        f = got.get("frequency")
        if f is None or abs(f / FS * len(v) - cycles) > 1e-3:
            fail(f"{label}: frequency {f} is not {cycles} bins")
        elif abs(got["period"] * f - 1) > 1e-12:
            fail(f"{label}: period {got['period']} is not 1 / {f}")
        for name in WINDOWS:
            s = run(zrt770, ["spectrum", path, "--sampling", str(FS), "--window", name, "--json"])
            fundamental = json.loads(s.stdout)["fundamental"] / FS * len(v)
            if abs(fundamental - cycles) > 1e-3:
                fail(f"{label} {name}: fundamental {fundamental} is not {cycles} bins")


def check_thd(zrt770, work):
    # Tones with harmonics on bin centres, each window: THD = sum of the
    # harmonics' powers over the fundamental's.
    cases = [
        (4096, 64, [1500, 30, 10, 5]),
        (4000, 50, [1000, 0, 100, 0, 20]),
        (131072, 1000, [1800, 2, 1, 0.5, 0, 0, 0, 0, 0, 3]),
    ]
    for n, cycles, amplitudes in cases:
        codes = with_harmonics(n, cycles, amplitudes)
        path = write_npy(work, "thd", codes)
        expected = 10 * np.log10(sum(a * a for a in amplitudes[1:]) / amplitudes[0] ** 2)
        for name in WINDOWS:
            r = run(zrt770, ["spectrum", path, "--sampling", str(FS), "--window", name, "--json"])
            got = json.loads(r.stdout)
            if abs(got["thd"] - expected) > 0.05:
                fail(f"THD of {amplitudes} {name}: {got['thd']} dB, expected {expected}")
            percent = 100 * 10 ** (got["thd"] / 20)
            if abs(got["thd-percent"] - percent) > 1e-9 * percent:
                fail(f"THD percent of {amplitudes} {name}: {got['thd-percent']} is not {percent}")
            h2 = got.get("h2")
            if amplitudes[1] > 0 and (h2 is None or abs(h2[1] - 20 * np.log10(amplitudes[1] / amplitudes[0])) > 0.05):
                fail(f"h2 of {amplitudes} {name}: {h2}")


def main():
    zrt770, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    for label, codes, cycles in SIGNALS:
        path = write_npy(work, "signal", codes)
        check_levels(zrt770, work, label, path, codes)
        check_measurements(zrt770, label, path, codes, cycles)
    check_thd(zrt770, work)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("all signals agree with NumPy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
