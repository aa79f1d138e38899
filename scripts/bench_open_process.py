#!/usr/bin/env python3
"""Times `qmlangedit FILE` from its start until a top-level window's caption names the file,
against `qmlang stats FILE`, both as whole processes on the same project.

Usage: bench_open_process.py QMLANGEDIT QMLANG [STRINGS] [--corpus PO_FOLDER] [--bare] [--also QMLANGEDIT2]...
       (STRINGS defaults to 100000; QM_BENCH_REPETITIONS runs of each, default 7)

The editor runs on a private Xvfb display with no window manager, with its settings and data in
folders of their own: the settings say no Welcome dialog, and each run gets a fresh copy of a data
folder one untimed start has made, so that no recovery offer, first-run set-up or user's setting
takes part. The caption is read straight from the X server through libX11 every 2 ms; the editor
is killed once it names the file. The two commands run in turn, alternating which goes first;
the medians and their ratio are printed, and beside them the processor time each took (all its
threads), which a busy machine disturbs less than the time on the clock.

With --corpus the project is made of real interface texts (scripts/corpus makes the folder), as
scripts/bench_check.py makes it. With --bare the editor is also timed without a file until its
window shows its caption: what the window costs before any project is read. Each --also names
another build of the editor, timed in the same rounds (before and after a change, on the same
machine at the same moments).
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_check import make_corpus_project, make_project  # noqa: E402

POLL = 0.002
TIMEOUT = 120.0


class Display:
    """The captions of the top-level windows of one X display, read with libX11."""

    def __init__(self, name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + name)
        self.root = self.x.XDefaultRootWindow(self.display)
        self.net_wm_name = self.x.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        self.wm_name = self.x.XInternAtom(self.display, b"WM_NAME", 0)

    def _property(self, window, atom):
        kind, form = ctypes.c_ulong(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        # AnyPropertyType is 0.
        if self.x.XGetWindowProperty(self.display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                     ctypes.byref(form), ctypes.byref(items), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return b""
        try:
            return ctypes.string_at(data.value, items.value) if form.value == 8 else b""
        finally:
            self.x.XFree(data)

    def captions(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        try:
            windows = [children[i] for i in range(count.value)]
        finally:
            if children:
                self.x.XFree(children)
        found = []
        for window in windows:
            name = self._property(window, self.net_wm_name) or self._property(window, self.wm_name)
            if name:
                found.append(name.decode("utf-8", "replace"))
        return found


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            server.kill()
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def editor_until(command, environment, display, wanted):
    """Seconds from the editor's start until a caption holds wanted, and the processor time (user
    and system, all threads) it took until then; the editor is killed at once."""
    start = time.perf_counter()
    editor = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            if any(wanted in caption for caption in display.captions()):
                elapsed = time.perf_counter() - start
                editor.send_signal(signal.SIGKILL)
                _, _, usage = os.wait4(editor.pid, 0)
                editor.returncode = -signal.SIGKILL
                return elapsed, usage.ru_utime + usage.ru_stime
            if editor.poll() is not None:
                sys.exit("%s ended with exit code %d before its caption showed %r"
                         % (" ".join(command), editor.returncode, wanted))
            if time.perf_counter() - start > TIMEOUT:
                sys.exit("%s showed no caption with %r within %d s; captions: %r"
                         % (" ".join(command), wanted, TIMEOUT, display.captions()))
            time.sleep(POLL)
    finally:
        if editor.returncode is None:
            editor.send_signal(signal.SIGKILL)
            editor.wait()


def timed(command):
    """Seconds the command took, and its processor time (user and system)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s failed with exit code %d" % (" ".join(command), process.returncode))
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    args = sys.argv[1:]
    corpus = None
    if "--corpus" in args:
        at = args.index("--corpus")
        corpus = args[at + 1]
        del args[at:at + 2]
    others = []
    while "--also" in args:
        at = args.index("--also")
        others.append(args[at + 1])
        del args[at:at + 2]
    bare = "--bare" in args
    args = [a for a in args if a != "--bare"]
    if len(args) < 2:
        sys.exit(__doc__)
    editors, qmlang = [args[0]] + others, args[1]
    count = int(args[2]) if len(args) > 2 else 100000
    runs = int(os.environ.get("QM_BENCH_REPETITIONS", "7"))
    with tempfile.TemporaryDirectory() as folder:
        qlp = os.path.join(folder, "open-%d.qlp" % count)
        made = make_corpus_project(count, qlp, corpus) if corpus else make_project(count, qlp)
        subprocess.run([qmlang, "from-json", made, qlp], check=True, stdout=subprocess.DEVNULL)
        config = os.path.join(folder, "config")
        os.makedirs(os.path.join(config, "Quillmark"))
        with open(os.path.join(config, "Quillmark", "Phrasebench.conf"), "w", encoding="utf-8") as f:
            f.write("[General]\nWelcomeDialog=0\n")
        data = os.path.join(folder, "data")
        os.makedirs(data)
        server, name = start_xvfb()
        try:
            display = Display(name)
            environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config,
                               XDG_DATA_HOME=data, XDG_CACHE_HOME=os.path.join(folder, "cache"))
            environment.pop("WAYLAND_DISPLAY", None)
            wanted = "[" + os.path.basename(qlp) + "]"
            # One untimed start makes the data folder a translator's start finds; each timed start
            # gets a fresh copy of it, so that no run leaves recovery copies to the next.
            for editor in editors:
                editor_until([editor, qlp], environment, display, wanted)
            template = os.path.join(folder, "data-made")
            shutil.copytree(data, template)

            def fresh():
                shutil.rmtree(data)
                shutil.copytree(template, data)

            opens, stats, empties = [[] for _ in editors], [], []
            for i in range(runs):
                if i % 2 == 0:
                    stats.append(timed([qmlang, "stats", qlp]))
                for n, editor in enumerate(editors if i % 2 == 0 else editors[::-1]):
                    n = n if i % 2 == 0 else len(editors) - 1 - n
                    fresh()
                    opens[n].append(editor_until([editor, qlp], environment, display, wanted))
                if i % 2 == 1:
                    stats.append(timed([qmlang, "stats", qlp]))
                if bare:
                    fresh()
                    empties.append(editor_until([editors[0]], environment, display, "Quillmark Language Editor"))
        finally:
            server.terminate()
            server.wait()
    def median(pairs, at):
        return statistics.median(pair[at] for pair in pairs)

    s, s_cpu = median(stats, 0), median(stats, 1)
    for editor, times in zip(editors, opens):
        o, o_cpu = median(times, 0), median(times, 1)
        print("qmlangedit FILE until the caption names it / qmlang stats at %d strings%s: %5.2fx (target <= 1.3x)  "
              "[%.0f ms vs %.0f ms, medians of %d; processor time %.0f ms vs %.0f ms, %.2fx]%s"
              % (count, " of real texts" if corpus else "", o / s, o * 1000, s * 1000, runs, o_cpu * 1000,
                 s_cpu * 1000, o_cpu / s_cpu, "  " + editor if others else ""))
    if bare:
        print("  qmlangedit without a file until its caption shows: %.0f ms (processor time %.0f ms)"
              % (median(empties, 0) * 1000, median(empties, 1) * 1000))


if __name__ == "__main__":
    main()
