#!/usr/bin/env python3
"""MATLAB files and NumPy archives against the tools that write them.

Usage: archives_tools_check.py ZRT770 WORK_DIR

Files written by scipy.io.savemat (formats 4 and 5), by h5py laid out as
MATLAB's format 7.3, by numpy.savez and numpy.savez_compressed (and Octave
when it is installed) are read by `zrt770` with the codes and the sampling
frequency they hold; files `zrt770` writes are read back by scipy, numpy
and h5py with the same values. The refusals are one line with the reason.
"""
import json
import os
import shutil
import subprocess
import sys

import numpy as np
import scipy.io

try:
    import h5py
except ImportError:  # the 7.3 rows are then skipped, with a line saying so
    h5py = None

ZRT770, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
os.makedirs(WORK, exist_ok=True)
failures = []


def run(*args):
    r = subprocess.run([ZRT770, *args], cwd=WORK, capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def path(name):
    return os.path.join(WORK, name)


def codes_of(volts, amplitude):
    """The nearest code, halves away from zero, limited to +-2047."""
    scaled = np.asarray(volts, dtype=np.float64) / np.float32(amplitude) * 2047.0
    return np.clip(np.sign(scaled) * np.floor(np.abs(scaled) + 0.5), -2047, 2047).astype(int)


def read_codes(name, *options):
    """The codes zrt770 reads from NAME, through a conversion to .npy."""
    status, _, err = run("convert", name, "read.npy", *options)
    if status != 0:
        return None, err
    status, out, err = run("info", name, "--json", *options)
    info = json.loads(out)
    return codes_of(np.load(path("read.npy")), info["amplitude"]), info


def matlab_class(obj, name):
    # MATLAB's own attribute: a null-terminated string of the class name.
    t = h5py.h5t.C_S1.copy()
    t.set_size(len(name))
    t.set_strpad(h5py.h5t.STR_NULLTERM)
    a = h5py.h5a.create(obj.id, b"MATLAB_class", t, h5py.h5s.create(h5py.h5s.SCALAR))
    a.write(np.array(name.encode(), dtype=f"S{len(name)}"), mtype=t)


def save_mat73(name, variables):
    """An HDF5 file as MATLAB's save -v7.3 lays it out: a 512-byte user block
    with the MAT header, each variable a dataset of the transposed array
    with its MATLAB_class."""
    classes = {np.float64: "double", np.float32: "single", np.int16: "int16", np.uint8: "uint8"}
    with h5py.File(path(name), "w", userblock_size=512) as f:
        for key, value in variables.items():
            array = np.atleast_2d(np.asarray(value))
            d = f.create_dataset(key, data=array.T)
            matlab_class(d, classes[array.dtype.type])
    header = b"MATLAB 7.3 MAT-file, Platform: GLNXA64, Created on: Sat Jan  2 10:00:00 2027 HDF5 schema 1.00 ."
    with open(path(name), "r+b") as f:
        f.write(header.ljust(116, b" ") + b"\0" * 8 + b"\x00\x02" + b"IM")


rng = np.random.default_rng(770)
wave = rng.uniform(-4.0, 4.0, 5000)
ints = rng.integers(-15, 16, 3000).astype(np.int16)


def savemat(fmt, **kw):
    return lambda name, variables: scipy.io.savemat(path(name), variables, format=fmt, **kw)


def savez(compressed):
    def write(name, variables):
        (np.savez_compressed if compressed else np.savez)(path(name), **variables)
    return write


# (file, writer, variables, options, the values read, amplitude range, sampling frequency)
READ_CASES = [
    ("v5.mat", savemat("5"), {"fs": 48000.0, "amplitude": 5.0, "y": wave}, [], wave, 5.0, 48000),
    ("v5_column.mat", savemat("5", oned_as="column"), {"Fs": 2000.0, "sig": wave.astype(np.float32)}, [],
     wave.astype(np.float32), 15.0, 2000),
    ("v5_zlib.mat", savemat("5", do_compression=True), {"note": "scope", "counts": ints, "FS": 100000.0}, [],
     ints, 15.0, 100000),
    ("v5_pick.mat", savemat("5"), {"first": wave[:10], "second": wave, "fs": 1000.0},
     ["--variable", "second", "--amplitude-range", "4"], wave, 4.0, 1000),
    ("v4.mat", savemat("4"), {"fs": 8000.0, "x": wave}, [], wave, 15.0, 8000),
    ("stored.npz", savez(False), {"y": wave, "fs": np.float64(44100), "amplitude": np.float64(4.0)}, [], wave, 4.0,
     44100),
    ("deflated.npz", savez(True), {"fs": np.int64(250000), "counts": ints, "amplitude": 16.0}, [], ints, 15.0,
     250000),
    ("positional.npz", savez(False), {"arr_0": wave}, [], wave, 15.0, 9999000),
    ("pick.npz", savez(True), {"a": wave[:5], "b": ints}, ["--variable", "b", "--amplitude-range", "15"], ints,
     15.0, 9999000),
]
if h5py is not None:
    READ_CASES += [
        ("v73.mat", save_mat73, {"fs": np.array(500000.0), "y": wave}, [], wave, 15.0, 500000),
        ("v73_single.mat", save_mat73, {"amplitude": np.array(2.5), "w": wave.astype(np.float32) / 2}, [],
         wave.astype(np.float32) / 2, 2.5, 9999000),
    ]
else:
    print("h5py is not installed: the format 7.3 files are not tried")

for name, writer, variables, options, values, amplitude, sampling in READ_CASES:
    writer(name, variables)
    codes, info = read_codes(name, *options)
    if codes is None:
        failures.append(f"{name}: refused: {info.strip()}")
        continue
    expected = codes_of(values, amplitude)
    if info["sampling"] != sampling or info["amplitude"] != amplitude or info["samples"] != len(values):
        failures.append(f"{name}: read as {info}, expected {sampling} Hz, {amplitude} V, {len(values)} samples")
    elif not np.array_equal(codes, expected):
        bad = int(np.argmax(codes != expected))
        failures.append(f"{name}: code {bad} is {codes[bad]}, expected {expected[bad]}")

# Octave's own files, where Octave is installed.
octave = shutil.which("octave-cli") or shutil.which("octave")
if octave:
    script = "y = sin(2*pi*(0:999)/100) * 3; fs = 12000; save('-v7', 'octave.mat', 'y', 'fs');"
    subprocess.run([octave, "--no-gui", "--quiet", "--eval", script], cwd=WORK, check=True)
    codes, info = read_codes("octave.mat")
    expected = codes_of(3 * np.sin(2 * np.pi * np.arange(1000) / 100), 15.0)
    if codes is None or info["sampling"] != 12000 or not np.array_equal(codes, expected):
        failures.append(f"octave.mat: read as {info}")
else:
    print("Octave is not installed: its own files are not tried")

# Files written here, read by the tools: the same volts as the .npy file of
# the same waveform, and the scale as double scalars.
status, _, err = run("generate", "noise", "length=4096", "--sampling", "96000", "--amplitude-range", "7.5", "-o",
                     "ours.dat")
assert status == 0, err
for name in ("ours.npy", "ours.mat", "ours.npz"):
    status, _, err = run("convert", "ours.dat", name)
    if status != 0:
        failures.append(f"{name}: not written: {err.strip()}")
volts = np.load(path("ours.npy"))
mat = scipy.io.loadmat(path("ours.mat"))
npz = np.load(path("ours.npz"))
checks = [
    ("ours.mat y", mat["y"].shape == (1, 4096) and mat["y"].dtype == np.float64 and np.array_equal(mat["y"][0], volts)),
    ("ours.mat fs", mat["fs"].shape == (1, 1) and mat["fs"][0, 0] == 96000.0),
    ("ours.mat amplitude", mat["amplitude"][0, 0] == 7.5),
    ("ours.mat variables", sorted(k for k in mat if not k.startswith("__")) == ["amplitude", "fs", "y"]),
    ("ours.npz arrays", npz.files == ["y", "fs", "amplitude"]),
    ("ours.npz y", npz["y"].dtype == np.float64 and np.array_equal(npz["y"], volts)),
    ("ours.npz fs", npz["fs"].shape == () and npz["fs"] == 96000.0),
    ("ours.npz amplitude", npz["amplitude"] == 7.5),
]
failures += [f"{what}: not as written" for what, ok in checks if not ok]

# Refusals: exit 1 and one line with the true reason.
scipy.io.savemat(path("no_vector.mat"), {"title": "scope", "grid": np.ones((3, 4))})
np.savez(path("no_vector.npz"), grid=np.ones((3, 4)), title=np.array("scope"))
np.savez_compressed(path("corrupt.npz"), y=wave)
blob = bytearray(open(path("corrupt.npz"), "rb").read())
blob[len(blob) // 2] ^= 0xFF  # inside y's deflated data
open(path("corrupt.npz"), "wb").write(bytes(blob))
REFUSALS = [
    (["info", "no_vector.mat"],
     "zrt770: no_vector.mat: the file holds no real numeric vector (title: text of 1 x 5; grid: numbers of 3 x 4)\n"),
    (["info", "v5.mat", "--variable", "z"],
     "zrt770: v5.mat: the file holds no variable z (fs: numbers of 1 x 1; amplitude: numbers of 1 x 1; "
     "y: numbers of 1 x 5000)\n"),
    (["info", "no_vector.npz"],
     "zrt770: no_vector.npz: the archive holds no array of numbers in one row or column (grid: a NumPy array of "
     "shape (3 x 4), not one row or column of values; title: a NumPy array of type '<U5', which holds no plain "
     "numbers)\n"),
    (["info", "stored.npz", "--variable", "z"],
     "zrt770: stored.npz: the archive holds no array z (it holds y, fs, amplitude)\n"),
    (["convert", "corrupt.npz", "out.dat"], None),
    # libmatio opens a named file itself; the system's reason still comes first.
    (["info", "missing.mat"], "zrt770: missing.mat: cannot read: No such file or directory\n"),
    (["info", "folder.mat"], "zrt770: folder.mat: cannot read: Is a directory\n"),
]
os.makedirs(path("folder.mat"), exist_ok=True)
for args, says in REFUSALS:
    status, out, err = run(*args)
    if says is None:  # zlib's words for the damage vary with where it lies
        ok = status == 1 and err.startswith("zrt770: corrupt.npz: the archive member y.npy cannot be read: ") \
            and err.count("\n") == 1 and not os.path.exists(path("out.dat"))
    else:
        ok = status == 1 and err == says
    if not ok:
        failures.append(f"{' '.join(args)}: status {status}, said {err!r}")

# Standard input goes through memory, format 7.3 too.
for name in ["v5.mat", "v73.mat"] if h5py is not None else ["v5.mat"]:
    with open(path(name), "rb") as f:
        piped = subprocess.run([ZRT770, "info", "-", "--format", "mat"], input=f.read(), capture_output=True)
    status, out, _ = run("info", name)
    if piped.returncode != 0 or piped.stdout.decode().replace("format: mat", "") != out.replace("format: mat", ""):
        failures.append(f"{name} through standard input: {piped.stderr.decode().strip()}")

for f in failures:
    print("FAIL:", f)
print(f"{len(READ_CASES)} files read, {len(checks)} checks of written files, {len(REFUSALS)} refusals")
sys.exit(1 if failures else 0)
