#!/usr/bin/env python3
"""Evaluates a table of formulas with NumPy and compares every sample code
with what `zrt770` makes of the same formula (131072 samples each).

Usage: formula_numpy_check.py ZRT770 WORK_DIR

The codes are volts / A x 2047 rounded to the nearest code (halves away from
zero) and limited to +-2047. Formulas of + - * / and comparisons only must
give equal codes. Where sin, exp and the like come in, glibc's functions
(used through muParser) and NumPy's own vectorised ones may differ in the
last bit, which can move a value lying on a rounding boundary by one code;
those formulas may differ by at most one code, in few samples.
"""
import subprocess
import sys
import os
import numpy as np

N = 131072


def frac(p):
    return p - np.floor(p)


def square(p, duty=50.0):
    return np.where(frac(p) < duty / 100.0, 1.0, -1.0)


def tri(p):
    return 1.0 - 4.0 * np.abs(frac(p) - 0.5)


def saw(p):
    return 2.0 * frac(p) - 1.0


def rect(v):
    a = np.abs(v)
    return np.where(a < 0.5, 1.0, np.where(a == 0.5, 0.5, 0.0))


def step(v):
    return np.where(v < 0, 0.0, 1.0)


def gauss(v):
    return np.exp(-v * v / 2.0)


def sinc(v):
    with np.errstate(invalid="ignore", divide="ignore"):
        return np.where(v == 0, 1.0, np.sin(v) / np.where(v == 0, 1.0, v))


# (formula for zrt770, the same in NumPy over i, t, x, n, fs, A, exact?)
# The first five are the README's examples.
CASES = [
    ("0.5*A*sin(2*pi*1k*t)",
     lambda i, t, x, n, fs, A: 0.5 * A * np.sin(2 * np.pi * 1e3 * t), False),
    ("0.5*A*sin(2*pi*(1k*t + 19k*t*t*fs/(2*n)))",
     lambda i, t, x, n, fs, A: 0.5 * A * np.sin(2 * np.pi * (1e3 * t + 19e3 * t * t * fs / (2 * n))), False),
    ("0.4*A*(1 + 0.5*sin(2*pi*500*t))*sin(2*pi*10k*t)",
     lambda i, t, x, n, fs, A: 0.4 * A * (1 + 0.5 * np.sin(2 * np.pi * 500 * t)) * np.sin(2 * np.pi * 10e3 * t),
     False),
    ("0.9*A*exp(-t/2m)*sin(2*pi*2k*t)",
     lambda i, t, x, n, fs, A: 0.9 * A * np.exp(-t / 2e-3) * np.sin(2 * np.pi * 2e3 * t), False),
    ("0.25*A*(square(20*x, 10) + 1)",
     lambda i, t, x, n, fs, A: 0.25 * A * (square(20 * x, 10) + 1), True),
    ("0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*square(50*x, 25)",
     lambda i, t, x, n, fs, A: 0.5 * A * np.sin(2 * np.pi * 1e3 * t) * np.exp(-t / 2e-3)
     + 0.1 * A * square(50 * x, 25), False),
    ("A*(2*x - 1)", lambda i, t, x, n, fs, A: A * (2 * x - 1), True),
    ("A*tri(3*x) + 0.25*A*saw(7*x)", lambda i, t, x, n, fs, A: A * tri(3 * x) + 0.25 * A * saw(7 * x), True),
    ("A*rect((i - n/2)/1000) - 0.5*A*step(i - 100000)",
     lambda i, t, x, n, fs, A: A * rect((i - n / 2) / 1000) - 0.5 * A * step(i - 100000), True),
    ("i < 1000 ? 3*A : (i > 130000 ? -3*A : A*x)",
     lambda i, t, x, n, fs, A: np.where(i < 1000, 3 * A, np.where(i > 130000, -3 * A, A * x)), True),
    ("A*gauss((x - 0.5)*20) + 0.2*A*sinc((i - 65536)/500)",
     lambda i, t, x, n, fs, A: A * gauss((x - 0.5) * 20) + 0.2 * A * sinc((i - 65536) / 500), False),
    ("A*sqrt(x)*sign(sin(2*pi*3*x)) + 0.01*A*ln(1+i) - 0.001*A*log10(1+i)",
     lambda i, t, x, n, fs, A: A * np.sqrt(x) * np.sign(np.sin(2 * np.pi * 3 * x)) + 0.01 * A * np.log(1 + i)
     - 0.001 * A * np.log10(1 + i), False),
]

# Two scales: the start-up defaults, and a document of 1 MHz and 10 V.
SCALES = [(None, 9999000, 15.0), (("1000000", "10"), 1000000, 10.0)]


def nearest_codes(volts, A):
    c = volts / A * 2047.0
    r = np.trunc(c)
    r = r + np.where(np.abs(c - r) >= 0.5, np.sign(c), 0.0)  # halves away from zero
    return np.clip(r, -2047, 2047).astype(np.int64)


def tool_codes(tool, work, formula, scale):
    dump = os.path.join(work, "codes.txt")
    lines = []
    if scale:
        lines.append('scale %s %s' % scale)
    lines += ["new", 'formula "%s" length=%d' % (formula, N), "select-all", "dump %s" % dump]
    run = subprocess.run([tool, "run", "-"], input="\n".join(lines) + "\n", text=True,
                         capture_output=True)
    if run.returncode != 0:
        raise SystemExit("zrt770 failed for %s: %s" % (formula, run.stderr))
    return np.loadtxt(dump, dtype=np.int64)


def main():
    tool, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    failures = 0
    i = np.arange(N, dtype=np.float64)
    for scale, fs, A in SCALES:
        t = i / fs
        x = i / N
        for formula, numpy_formula, exact in CASES:
            got = tool_codes(tool, work, formula, scale)
            want = nearest_codes(numpy_formula(i, t, x, float(N), float(fs), A), A)
            diff = np.abs(got - want)
            worst, differing = int(diff.max()), int(np.count_nonzero(diff))
            allowed = 0 if exact else 1
            ok = got.shape == (N,) and worst <= allowed and differing <= (0 if exact else N // 1000)
            print("%s fs=%d A=%g: %d codes differ, by at most %d (%s)" %
                  ("ok  " if ok else "FAIL", fs, A, differing, worst, formula))
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
