#!/usr/bin/env python3
"""Evaluates a table of formulas with NumPy and compares every sample code
with what `zrt770` makes of the same formula (131072 samples each).

Usage: formula_numpy_check.py ZRT770 WORK_DIR

The codes are volts / A x 2047 rounded to the nearest code (halves away from
zero) and limited to +-2047.

Formulas of + - * / and comparisons only are evaluated in double precision
in the tool's order, operation for operation, so the codes must be equal.

Where sin, exp and the like come in, the reference is the exact value: every
argument is computed in double precision as the tool computes it, the
function itself and everything after it in long double (64-bit mantissa, so
its own error is some 2^-11 of a double's last bit). The tool's double
result then lies within a few double last bits of the reference, so its
code must be the reference's nearest code, except where the reference lies
within a few last bits of a half code: there either neighbour is right
(NumPy's own double sin, a vectorised routine on AVX-512, rounds such
halves either way).
"""
import subprocess
import sys
import os
import numpy as np

N = 131072

# The tool's double result lies within this many codes of the reference:
# 16 last bits (2^-52 each) of a value of up to 4 full scales, in codes.
HALF_TOLERANCE = 16 * 2.0 ** -52 * 4 * 2047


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


class Exact:
    """Transcendental functions of a double argument, in long double."""

    @staticmethod
    def wide(v):
        return np.asarray(v, dtype=np.float64).astype(np.longdouble)

    sin = staticmethod(lambda v: np.sin(Exact.wide(v)))
    exp = staticmethod(lambda v: np.exp(Exact.wide(v)))
    sqrt = staticmethod(lambda v: np.sqrt(Exact.wide(v)))
    log = staticmethod(lambda v: np.log(Exact.wide(v)))
    log10 = staticmethod(lambda v: np.log10(Exact.wide(v)))
    sign = staticmethod(np.sign)

    @staticmethod
    def gauss(v):  # exp(-v*v/2), the argument in double as the tool has it
        return Exact.exp(-v * v / 2.0)

    @staticmethod
    def sinc(v):
        safe = np.where(v == 0, 1.0, v)
        return np.where(v == 0, np.longdouble(1), Exact.sin(safe) / Exact.wide(safe))


E = Exact
# (formula for zrt770, the same in NumPy over i, t, x, n, fs, A, exact?)
# The first five are the README's examples. The inexact ones take their
# functions from Exact; the exact ones are double arithmetic throughout.
CASES = [
    ("0.5*A*sin(2*pi*1k*t)",
     lambda i, t, x, n, fs, A: 0.5 * A * E.sin(2 * np.pi * 1e3 * t), False),
    ("0.5*A*sin(2*pi*(1k*t + 19k*t*t*fs/(2*n)))",
     lambda i, t, x, n, fs, A: 0.5 * A * E.sin(2 * np.pi * (1e3 * t + 19e3 * t * t * fs / (2 * n))), False),
    ("0.4*A*(1 + 0.5*sin(2*pi*500*t))*sin(2*pi*10k*t)",
     lambda i, t, x, n, fs, A: 0.4 * A * (1 + 0.5 * E.sin(2 * np.pi * 500 * t)) * E.sin(2 * np.pi * 10e3 * t),
     False),
    ("0.9*A*exp(-t/2m)*sin(2*pi*2k*t)",
     lambda i, t, x, n, fs, A: 0.9 * A * E.exp(-t / 2e-3) * E.sin(2 * np.pi * 2e3 * t), False),
    ("0.25*A*(square(20*x, 10) + 1)",
     lambda i, t, x, n, fs, A: 0.25 * A * (square(20 * x, 10) + 1), True),
    ("0.5*A*sin(2*pi*1k*t)*exp(-t/2m) + 0.1*A*square(50*x, 25)",
     lambda i, t, x, n, fs, A: 0.5 * A * E.sin(2 * np.pi * 1e3 * t) * E.exp(-t / 2e-3)
     + 0.1 * A * square(50 * x, 25), False),
    ("A*(2*x - 1)", lambda i, t, x, n, fs, A: A * (2 * x - 1), True),
    ("A*tri(3*x) + 0.25*A*saw(7*x)", lambda i, t, x, n, fs, A: A * tri(3 * x) + 0.25 * A * saw(7 * x), True),
    ("A*rect((i - n/2)/1000) - 0.5*A*step(i - 100000)",
     lambda i, t, x, n, fs, A: A * rect((i - n / 2) / 1000) - 0.5 * A * step(i - 100000), True),
    ("i < 1000 ? 3*A : (i > 130000 ? -3*A : A*x)",
     lambda i, t, x, n, fs, A: np.where(i < 1000, 3 * A, np.where(i > 130000, -3 * A, A * x)), True),
    ("A*gauss((x - 0.5)*20) + 0.2*A*sinc((i - 65536)/500)",
     lambda i, t, x, n, fs, A: A * E.gauss((x - 0.5) * 20) + 0.2 * A * E.sinc((i - 65536) / 500), False),
    ("A*sqrt(x)*sign(sin(2*pi*3*x)) + 0.01*A*ln(1+i) - 0.001*A*log10(1+i)",
     lambda i, t, x, n, fs, A: A * E.sqrt(x) * E.sign(E.sin(2 * np.pi * 3 * x)) + 0.01 * A * E.log(1 + i)
     - 0.001 * A * E.log10(1 + i), False),
]

# Two scales: the start-up defaults, and a document of 1 MHz and 10 V.
SCALES = [(None, 9999000, 15.0), (("1000000", "10"), 1000000, 10.0)]


def round_half_away(c):
    r = np.trunc(c)
    return r + np.where(np.abs(c - r) >= 0.5, np.sign(c), 0.0)


def clip_codes(r):
    return np.clip(r, -2047, 2047).astype(np.int64)


def allowed_codes(volts, A, exact):
    """The lowest and highest right code of every sample."""
    c = volts / A * 2047  # long double where volts is
    nearest = clip_codes(round_half_away(c))
    if exact:
        return nearest, nearest
    below = np.floor(c)
    near_half = np.abs(c - (below + 0.5)) <= HALF_TOLERANCE
    low = np.where(near_half, clip_codes(below), nearest)
    high = np.where(near_half, clip_codes(below + 1), nearest)
    return low, high


def wrong_samples(got, low, high):
    return np.count_nonzero((got < low) | (got > high))


def check_catches_a_wrong_code(low, high):
    """One code moved by one where only one code is right must be flagged."""
    single = np.flatnonzero((low == high) & (np.abs(low) < 2047))
    moved = low.copy()
    moved[single[len(single) // 2]] += 1
    return wrong_samples(low, low, high) == 0 and wrong_samples(moved, low, high) == 1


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
    if np.finfo(np.longdouble).nmant < 60:
        raise SystemExit("long double has %d mantissa bits here; the exact references need 60 or more"
                         % np.finfo(np.longdouble).nmant)
    os.makedirs(work, exist_ok=True)
    failures = 0
    i = np.arange(N, dtype=np.float64)
    for scale, fs, A in SCALES:
        t = i / fs
        x = i / N
        for formula, numpy_formula, exact in CASES:
            got = tool_codes(tool, work, formula, scale)
            low, high = allowed_codes(numpy_formula(i, t, x, float(N), float(fs), A), A, exact)
            wrong = wrong_samples(got, low, high) if got.shape == (N,) else N
            halves = int(np.count_nonzero(low != high))
            ok = wrong == 0 and check_catches_a_wrong_code(low, high)
            print("%s fs=%d A=%g: %d wrong codes, %d samples on a half (%s)" %
                  ("ok  " if ok else "FAIL", fs, A, wrong, halves, formula))
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
