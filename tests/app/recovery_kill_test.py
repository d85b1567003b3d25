#!/usr/bin/env python3
"""Kills the editor with SIGKILL at random moments of a long series of edits
(free-hand drags, Mirror Vertical over a selection, Copy and Paste, Undo,
all through xdotool on a private Xvfb display with openbox) and restarts it
with --recover, which becomes the next editor to edit and kill. Each time
the recovered waveform must be one that was shown at most two seconds
before the kill, and every record left must read as whole. At the end a
normal exit must leave no record.

usage: recovery_kill_test.py TRACE_EDITOR ZRT770 [KILLS] [SEED]
Exits 77 (skipped) when no X server with a window manager can be started."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
WINDOW_MS = 2000  # what is recovered was shown at most this long before the kill


def skip(why):
    print("SKIP:", why)
    sys.exit(SKIP)


def wall_ms():
    return int(time.time() * 1000)


class Display:
    def __init__(self, work):
        self.procs = []
        for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
            if shutil.which(tool) is None:
                skip(f"{tool} is not installed (scripts/setup installs it)")
        for _ in range(5):
            if self._start(work):
                return
            self.stop()
        skip("no X server with openbox could be started")

    def _start(self, work):
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        number = os.read(r, 16).decode().strip()
        os.close(r)
        if not number:
            return False
        os.environ["DISPLAY"] = ":" + number
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, HOME=work),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(wm)
        for _ in range(300):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
            if "window" in probe.stdout:
                return True
            time.sleep(0.05)
        return False

    def stop(self):
        for p in reversed(self.procs):
            p.kill()
            p.wait()
        self.procs = []


class Editor:
    """One trace editor: its process and the trace file it writes."""

    def __init__(self, program, work, n, args):
        self.trace = os.path.join(work, f"trace{n}.txt")
        env = dict(os.environ, ZRT_TRACE_FILE=self.trace, QT_QPA_PLATFORM="xcb")
        self.log = open(os.path.join(work, f"editor{n}.log"), "w")
        self.proc = subprocess.Popen([program] + args, cwd=work, env=env, stdout=self.log, stderr=self.log)

    def lines(self):
        try:
            with open(self.trace) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def shown(self):
        """[(ms, hash)] in order: each state from its first showing."""
        return [(int(p[1]), p[2]) for p in (l.split() for l in self.lines()) if p and p[0] == "T" and len(p) == 3]

    def canvas(self):
        for l in reversed(self.lines()):
            p = l.split()
            if p and p[0] == "C":
                return tuple(int(v) for v in p[1:6])
        return None

    def wait_ready(self, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                raise RuntimeError(f"the editor ended with {self.proc.returncode}: {self.log_text()}")
            shown = self.shown()
            if shown and shown[-1][1] != "none" and self.canvas():
                return
            time.sleep(0.02)
        raise RuntimeError("the editor showed no document")

    def log_text(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def lock_name(self, folder):
        names = [n for n in os.listdir(folder) if n.startswith(f"{self.proc.pid}-") and n.endswith(".lock")]
        return names[0] if names else "(no lock)"

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.log.close()


def xdo(*words):
    try:
        subprocess.run(["xdotool"] + [str(w) for w in words], check=False, timeout=10, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pass


def drag(rng, canvas, steps):
    x0, y0, w, h, _ = canvas
    words = []
    points = [(x0 + rng.randint(5, w - 5), y0 + rng.randint(5, h - 5)) for _ in range(steps)]
    words += ["mousemove", points[0][0], points[0][1], "mousedown", 1]
    for x, y in points[1:]:
        words += ["sleep", 0.01, "mousemove", x, y]
    words += ["sleep", 0.01, "mouseup", 1]
    xdo(*words)


def select(rng, canvas):
    x0, y0, w, h, _ = canvas
    a = rng.randint(5, w // 2)
    b = rng.randint(w // 2, w - 5)
    xdo("mousemove", x0 + a, y0 + 5, "mousedown", 1, "sleep", 0.02, "mousemove", x0 + (a + b) // 2, y0 + h // 2,
        "sleep", 0.02, "mousemove", x0 + b, y0 + h - 5, "sleep", 0.02, "mouseup", 1)


def one_edit(rng, canvas):
    """One random edit; the tool is Free Hand before and after."""
    kind = rng.choice(["draw", "draw", "draw", "mirror", "paste", "undo"])
    if kind == "draw":
        drag(rng, canvas, rng.randint(3, 12))
    elif kind == "mirror":  # Math > Mirror > Vertical applies to the next selection
        xdo("key", "alt+m", "sleep", 0.05, "key", "m", "sleep", 0.05, "key", "v")
        time.sleep(0.05)
        select(rng, canvas)
        xdo("key", "alt+o", "sleep", 0.05, "key", "f")
    elif kind == "paste":  # a selection copied, then pasted: an insertion
        xdo("key", "alt+o", "sleep", 0.05, "key", "e")
        time.sleep(0.05)
        select(rng, canvas)
        xdo("key", "ctrl+c", "sleep", 0.02, "key", "ctrl+v", "sleep", 0.02, "key", "alt+o", "sleep", 0.05, "key", "f")
    else:
        xdo("key", "ctrl+z")
    time.sleep(rng.uniform(0.0, 0.1))


def activate(editor):
    window = editor.canvas()[4]
    xdo("windowactivate", window)
    xdo("windowfocus", window)


def recovered_ok(before, kill_ms, recovered):
    """True when `recovered` was shown by `before` within WINDOW_MS before the kill."""
    shown = before.shown()
    for i, (ms, h) in enumerate(shown):
        until = shown[i + 1][0] if i + 1 < len(shown) else kill_ms
        if h == recovered and until >= kill_ms - WINDOW_MS and ms <= kill_ms:
            return True
    return False


def work_lost_ms(before, kill_ms, recovered):
    """How long before the kill the recovered state stopped being shown (0: it was the last)."""
    shown = before.shown()
    ends = [shown[i + 1][0] if i + 1 < len(shown) else kill_ms for i, (_, h) in enumerate(shown) if h == recovered]
    return kill_ms - max(ends) if ends else kill_ms


def check_records(program, folder):
    out = subprocess.run([program, "--check-records", folder], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError("a record is not whole: " + out.stdout)
    return [l.split() for l in out.stdout.splitlines() if l.startswith("record ")]


def wait_until(done, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        if done():
            return True
        time.sleep(0.05)
    return False


def second_editor_takes_nothing(program, work, folder):
    """While an editor runs with a record, a second one neither recovers it
    (--recover: exit 1) nor offers it (no dialog: its trace starts at once)."""
    if not wait_until(lambda: any(n.endswith(".record") for n in os.listdir(folder))):
        return ["the running editor wrote no record"]
    failures = []
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    other = subprocess.run([program, "--recover"], cwd=work, env=env, capture_output=True, text=True, timeout=30)
    if other.returncode != 1:
        failures.append(f"a second editor's --recover took a running editor's record ({other.returncode})")
    second = Editor(program, work, "second", [])
    if not wait_until(lambda: len(second.shown()) > 0, timeout=10):
        failures.append("a second editor showed something before its frame (a dialog?)")
    second.kill()
    return failures


def start_up_with_dialog(program, work, folder, editor, n):
    """A start without --recover beside a damaged record: the message names
    it, the dialog recovers the other one (Return: Recover), Save writes the
    recovered waveform to the file it came from, and the normal exit leaves
    only the damaged record."""
    failures = []
    editor.kill()
    records = check_records(program, folder)
    if len(records) != 1:
        return [f"after the last kill {len(records)} records instead of one"]
    expected = records[0][2]
    damaged = os.path.join(folder, "0-damaged.record")
    with open(damaged, "wb") as f:
        f.write(b"ZRT770 RECOVERY\n" + bytes(100))
    editor = Editor(program, work, n, [])
    # Return answers the message (OK), then the dialog (Recover, its default).
    opened = lambda: any(h != "none" for _, h in editor.shown())
    for _ in range(30):
        if opened():
            break
        time.sleep(0.5)
        xdo("key", "Return")
    editor.wait_ready()
    if editor.shown()[-1][1] != expected:
        failures.append("the dialog's Recover did not open the record's waveform")
    activate(editor)
    xdo("key", "ctrl+s")  # "Save changes to start.dat": Yes
    time.sleep(0.5)
    xdo("key", "y")
    saved = lambda: subprocess.run([program, "--hash", os.path.join(work, "start.dat")], capture_output=True,
                                   text=True).stdout.strip() == expected
    if not wait_until(saved):
        failures.append("Save did not write the recovered waveform to start.dat")
    if not wait_until(lambda: sorted(os.listdir(folder)) == sorted(["0-damaged.lock", "0-damaged.record", editor.lock_name(folder)])):
        failures.append(f"the saved document's record stayed: {sorted(os.listdir(folder))}")
    # The normal end: Exit, OK to Exit Application (the document is saved).
    xdo("key", "ctrl+q")
    time.sleep(0.5)
    xdo("key", "Return")
    try:
        if editor.proc.wait(timeout=10) != 0:
            failures.append(f"the editor exited with {editor.proc.returncode}: {editor.log_text()}")
    except subprocess.TimeoutExpired:
        failures.append("the editor did not exit normally")
        editor.kill()
    if sorted(os.listdir(folder)) != ["0-damaged.lock", "0-damaged.record"]:
        failures.append(f"after a normal exit the folder holds {sorted(os.listdir(folder))}")
    return failures


def main():
    program, zrt770 = sys.argv[1], sys.argv[2]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="zrt770_kill_")
    display = Display(work)
    started = time.time()
    failures = []
    try:
        os.environ["XDG_STATE_HOME"] = os.path.join(work, "state")
        folder = os.path.join(work, "state", "zrt770")
        subprocess.run([zrt770, "generate", "sine", "length=131072", "cycles=5", "-o", "start.dat"], cwd=work,
                       check=True)
        editor = Editor(program, work, 0, ["start.dat"])
        lags = []
        states = 0
        for n in range(1, kills + 1):
            editor.wait_ready()
            activate(editor)
            canvas = editor.canvas()
            # The file as opened is saved and keeps no record: edit until
            # something was changed, and for a random time.
            first = len(editor.shown())
            end = time.time() + rng.uniform(0.3, 2.2)
            give_up = time.time() + 20
            while time.time() < end or (len(editor.shown()) == first and time.time() < give_up):
                one_edit(rng, canvas)
            if n == 1:
                failures += second_editor_takes_nothing(program, work, folder)
            kill_ms = wall_ms()
            editor.kill()
            check_records(program, folder)
            after = Editor(program, work, n, ["--recover"])
            after.wait_ready()
            recovered = after.shown()[0][1]
            if not recovered_ok(editor, kill_ms, recovered):
                failures.append(f"kill {n}: the recovered waveform was not shown in the last {WINDOW_MS} ms")
            shown = editor.shown()
            states += len(shown)
            lags.append(work_lost_ms(editor, kill_ms, recovered))
            editor = after
        failures += start_up_with_dialog(program, work, folder, editor, kills + 1)
        if states < 3 * kills:
            failures.append(f"only {states} states were shown: the edits did not reach the editor")
        print(f"{kills} kills, seed {seed}, {time.time() - started:.0f} s, {states} states shown; "
              f"the recovered state was still shown at most {max(lags)} ms before the kill (median {sorted(lags)[len(lags) // 2]} ms)")
    finally:
        display.stop()
        if not failures:
            shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    if failures:
        print("work folder kept:", work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
