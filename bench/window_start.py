#!/usr/bin/env python3
"""Start-up time and peak memory of a program in a real window.

Runs a program with the SDL2 backend on a virtual display, several times,
and reports for each run the time from starting the process to its first
screen shown whole, the process's peak resident memory and its CPU time.

    bench/window_start.py [--program wesser|redavira] [--bin build-rel/bin]
                          [--runs 7] [--renderer NAME]

wesser, the field demo (a 640x480 8-bit program drawing through its
off-screen canvas): the time is that of the first frame it drew through the
canvas being shown. redavira, the game: it runs with -D<a copy of the data
directory beside --bin> whose redavira.ini has intro=0. Its first screen
shown whole is the empty main window, the first frame the window showed as
the program went to wait for input; the title screen, which the main window
pushes by design 800 ms after it is made, is the last such frame (nothing is
typed or clicked, so it is the last screen drawn before the scripted quit).
Both times are given.

--renderer chooses SDL's renderer (e.g. opengl) in place of the backend's
own choice, to compare. Needs Xvfb unless DISPLAY is set and --use-display
is given. A benchmark, not a test: it prints figures and judges nothing.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    for n in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return xvfb, f":{n}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        xvfb.kill()
        xvfb.wait()
    sys.exit("window_start: no virtual display could be started")


def prepare_data(source, tmp):
    """A copy of the game's data directory that starts without the intro."""
    data = os.path.join(tmp, "data")
    shutil.copytree(source, data)
    ini = os.path.join(data, "redavira.ini")
    with open(ini) as f:
        lines = f.read().splitlines()
    with open(ini, "w") as f:
        f.write("\n".join("intro=0" if line.strip() == "intro=1" else line for line in lines) + "\n")
    return data


def read_log(path):
    """The backend's present log: {name: [microseconds, ...]}."""
    marks = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    marks.setdefault(parts[0], []).append(int(parts[1]))
    return marks


def run_once(program, data_source, display, renderer, quit_ms):
    """(ms to the screen looked for or None, peak MB, CPU seconds)."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "present.log")
        script = os.path.join(tmp, "quit.txt")
        with open(script, "w") as f:
            f.write(f"at {quit_ms} quit\n")
        env = dict(os.environ, DISPLAY=display, PLATFORM_BACKEND="sdl2", SDL_AUDIODRIVER="dummy",
                   PLATFORM_PRESENT_LOG=log, PLATFORM_SCRIPT=script)
        if renderer:
            env["SDL_RENDER_DRIVER"] = renderer
            env["SDL_FRAMEBUFFER_ACCELERATION"] = "1"
        argv, cwd = [program], tmp
        if data_source:
            cwd = prepare_data(data_source, tmp)
            argv.append("-D" + cwd)
        start = time.monotonic_ns()
        proc = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.02)
        marks = read_log(log)
        # The game: its main window and its title shown whole (on a start so
        # slow that the title came before the loop first waited, the title
        # alone); the demo: its first canvas frame.
        if data_source:
            idle = marks.get("idle_frame_us", [])
            shown = [idle[0] if len(idle) >= 2 else None, idle[-1] if idle else None]
        else:
            shown = marks.get("first_drawn_frame_us", [None])[:1]
        times = [None if t is None else (t * 1000 - start) / 1e6 for t in shown]
        return times, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(here, "..", "build-rel", "bin"))
    parser.add_argument("--program", default="wesser", choices=["wesser", "redavira"])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--renderer", default="")
    parser.add_argument("--quit-ms", type=int, default=2500, help="how long each run lives before it quits")
    parser.add_argument("--use-display", action="store_true", help="use $DISPLAY instead of a new Xvfb")
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.bin, args.program))
    if not os.path.exists(program):
        sys.exit(f"window_start: {program} is not built")
    data_source = None
    names = ["first drawn frame"]
    if args.program == "redavira":
        data_source = os.path.normpath(os.path.join(args.bin, "..", "data"))
        if not os.path.exists(os.path.join(data_source, "redavira.ini")):
            sys.exit(f"window_start: {data_source} holds no generated data")
        names = ["main window", "title"]
    xvfb = None
    display = os.environ.get("DISPLAY", "")
    if not args.use_display or not display:
        xvfb, display = start_xvfb()
    try:
        columns = [[] for _ in names]
        peaks, cpus = [], []
        for i in range(args.runs):
            times, peak_mb, cpu_s = run_once(program, data_source, display, args.renderer, args.quit_ms)
            shown = ", ".join(f"{n} {'not shown' if t is None else f'{t:.0f} ms'}" for n, t in zip(names, times))
            print(f"run {i + 1}: {shown}, peak memory {peak_mb:.1f} MB, CPU {cpu_s * 1000:.0f} ms")
            for column, t in zip(columns, times):
                if t is not None:
                    column.append(t)
            peaks.append(peak_mb)
            cpus.append(cpu_s * 1000)
        figures = [f"{n} {statistics.median(c):.0f} ms (min {min(c):.0f}, max {max(c):.0f}, {len(c)} runs)"
                   for n, c in zip(names, columns) if c]
        print(f"median: {', '.join(figures) or 'nothing shown'}, "
              f"peak memory {statistics.median(peaks):.1f} MB (max {max(peaks):.1f}), "
              f"CPU {statistics.median(cpus):.0f} ms")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
