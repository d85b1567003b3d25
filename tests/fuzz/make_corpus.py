#!/usr/bin/env python3
"""Writes the seed files of the reader fuzz targets as the tools that make
such files write them: WAV files by sox, NumPy files by numpy.save and
numpy.lib.format, CSV files by numpy.savetxt and pandas, and one of each
by zrt770 itself (its comment carries the amplitude range). The files are
kept in tests/fuzz/corpus/; run this again only to change them.

Usage: make_corpus.py ZRT770 [CORPUS_DIR]   (default: the corpus folder beside it)
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd

N = 48  # samples a file: small, so that the fuzzer mutates whole files


def wave(n=N, cycles=2.0):
    return 0.8 * np.sin(2 * np.pi * cycles * np.arange(n) / n)


def write_wavs(folder):
    """sox writes each from a raw float stream of the sine."""
    os.makedirs(folder, exist_ok=True)
    stereo = np.column_stack([wave(), -0.5 * wave()]).astype("<f4")
    quad = np.column_stack([wave(), wave() * 0.5, wave() * 0.25, -wave()]).astype("<f4")
    cases = [  # name, samples, channels, rate, sox output options
        ("pcm16_mono.wav", wave().astype("<f4"), 1, 8000, ["-b", "16", "-e", "signed-integer"]),
        ("pcm8_mono.wav", wave().astype("<f4"), 1, 11025, ["-b", "8", "-e", "unsigned-integer"]),
        ("pcm24_stereo.wav", stereo, 2, 48000, ["-b", "24", "-e", "signed-integer"]),
        ("pcm32_mono.wav", wave().astype("<f4"), 1, 96000, ["-b", "32", "-e", "signed-integer"]),
        ("float32_stereo.wav", stereo, 2, 44100, ["-b", "32", "-e", "floating-point"]),
        ("float64_mono.wav", wave().astype("<f4"), 1, 1000, ["-b", "64", "-e", "floating-point"]),
        ("ulaw_mono.wav", wave().astype("<f4"), 1, 8000, ["-e", "u-law"]),
        ("pcm16_four_channels.wav", quad, 4, 22050, ["-b", "16", "-e", "signed-integer"]),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples, channels, rate, options in cases:
            raw = os.path.join(tmp, "in.f32")
            samples.tofile(raw)
            subprocess.run(["sox", "-t", "f32", "-r", str(rate), "-c", str(channels), raw]
                           + options + [os.path.join(folder, name)], check=True)


def write_npys(folder):
    os.makedirs(folder, exist_ok=True)
    v = wave()
    arrays = {
        "float64.npy": v,
        "float32.npy": v.astype(np.float32),
        "float16.npy": v.astype(np.float16),
        "int16_big_endian.npy": (v * 2047).astype(">i2"),
        "int8.npy": (v * 100).astype(np.int8),
        "uint8.npy": (v * 100 + 128).astype(np.uint8),
        "int64.npy": (v * 2047).astype(np.int64),
        "bool.npy": v > 0,
        "two_columns.npy": np.column_stack([np.arange(N) / 1000.0, v]),
        "fortran_order.npy": np.asfortranarray(np.column_stack([v, -v])),
        "scalar.npy": np.float64(1.25),
        "empty.npy": np.zeros(0),
    }
    for name, a in arrays.items():
        np.save(os.path.join(folder, name), a, allow_pickle=False)
    with open(os.path.join(folder, "version_2.npy"), "wb") as f:
        np.lib.format.write_array(f, v, version=(2, 0))
    with open(os.path.join(folder, "version_3.npy"), "wb") as f:
        np.lib.format.write_array(f, v, version=(3, 0))


def write_csvs(folder):
    os.makedirs(folder, exist_ok=True)
    v = wave()
    t = np.arange(N) / 2000.0
    np.savetxt(os.path.join(folder, "savetxt_column.csv"), v)
    np.savetxt(os.path.join(folder, "savetxt_time_value.csv"), np.column_stack([t, v]), delimiter=",",
               header="time,value", comments="")
    np.savetxt(os.path.join(folder, "savetxt_short.csv"), np.column_stack([t, v, -v]), delimiter=";",
               fmt="%.6g")
    np.savetxt(os.path.join(folder, "savetxt_tabs.tsv"), np.column_stack([t, v]), delimiter="\t", fmt="%.4f")
    frame = pd.DataFrame({"time": t, "ch1": v, "ch2": v * 0.5})
    frame.to_csv(os.path.join(folder, "pandas_index.csv"))
    frame.to_csv(os.path.join(folder, "pandas_no_index.csv"), index=False)
    frame.to_csv(os.path.join(folder, "pandas_decimal_comma.csv"), sep=";", decimal=",", index=False)


def write_own_files(zrt770, wav_folder, npy_folder, csv_folder):
    """A 48-sample sine at 2 kHz and 2.5 V, converted by zrt770 into each format."""
    with tempfile.TemporaryDirectory() as tmp:
        native = os.path.join(tmp, "sine.dat")
        script = "scale 2000 2.5\nnew\nwave sine length=%d cycles=2\ninsert sine length=%d\nselect 0 0\nsave-as %s\n" % (
            N, N, native)
        subprocess.run([zrt770, "run", "-"], input=script, text=True, check=True)
        for folder, name in ((wav_folder, "zrt770.wav"), (npy_folder, "zrt770.npy"), (csv_folder, "zrt770.csv")):
            subprocess.run([zrt770, "convert", native, os.path.join(folder, name)], check=True)


def option_header(format_index, column=0, channel=1, sampling=None, amplitude=None):
    """The option bytes reader_options_fuzz reads before the file."""
    def text(t):
        return bytes([0]) if t is None else bytes([len(t) + 1]) + t.encode()
    return (bytes([format_index, column, (channel - 1) & 0xFF, (channel - 1) >> 8])
            + text(sampling) + text(amplitude))


def write_option_inputs(folder, csv_folder, wav_folder, npy_folder):
    os.makedirs(folder, exist_ok=True)
    cases = [  # name, format index (CSV 0, WAV 1, NumPy 2), file, options
        ("csv_column_3", 0, os.path.join(csv_folder, "pandas_no_index.csv"), dict(column=3)),
        ("csv_sampling", 0, os.path.join(csv_folder, "savetxt_time_value.csv"), dict(sampling="250000")),
        ("csv_amplitude", 0, os.path.join(csv_folder, "savetxt_column.csv"), dict(amplitude="0.5")),
        ("csv_index_column", 0, os.path.join(csv_folder, "pandas_index.csv"), dict(column=4, amplitude="2")),
        ("wav_channel_2", 1, os.path.join(wav_folder, "pcm24_stereo.wav"), dict(channel=2)),
        ("wav_channel_4", 1, os.path.join(wav_folder, "pcm16_four_channels.wav"), dict(channel=4, sampling="1k")),
        ("wav_both_texts", 1, os.path.join(wav_folder, "float32_stereo.wav"), dict(sampling="5000", amplitude="10")),
        ("npy_texts", 2, os.path.join(npy_folder, "float64.npy"), dict(sampling="100", amplitude="1.5")),
        ("npy_plain", 2, os.path.join(npy_folder, "int16_big_endian.npy"), dict()),
        ("own_wav_sampling", 1, os.path.join(wav_folder, "zrt770.wav"), dict(sampling="9999000")),
        ("own_csv_amplitude", 0, os.path.join(csv_folder, "zrt770.csv"), dict(column=2, amplitude="15")),
    ]
    for name, format_index, path, options in cases:
        with open(path, "rb") as f:
            body = f.read()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(option_header(format_index, **options) + body)


def main():
    zrt770 = sys.argv[1]
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    wav, npy, csv = (os.path.join(root, d) for d in ("wav_reader_fuzz", "npy_reader_fuzz", "csv_reader_fuzz"))
    write_wavs(wav)
    write_npys(npy)
    write_csvs(csv)
    write_own_files(zrt770, wav, npy, csv)
    write_option_inputs(os.path.join(root, "reader_options_fuzz"), csv, wav, npy)


if __name__ == "__main__":
    main()
