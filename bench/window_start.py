#!/usr/bin/env python3
"""Start-up time and peak memory of a program in a real window.

Runs the field demo (a 640x480 8-bit program drawing through its off-screen
canvas) with the SDL2 backend on a virtual display, several times, and
reports for each run the time from starting the process to the first frame
it drew being shown, and the process's peak resident memory.

    bench/window_start.py [--bin build-rel/bin] [--runs 7] [--renderer NAME]

--renderer chooses SDL's renderer (e.g. opengl) in place of the backend's
own choice, to compare. Needs Xvfb unless DISPLAY is set and --use-display
is given. A benchmark, not a test: it prints figures and judges nothing.
"""
import argparse
import os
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


def run_once(program, display, renderer, quit_ms):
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
        start = time.monotonic_ns()
        proc = subprocess.Popen([program], env=env, cwd=tmp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        proc.returncode = status
        first = None
        if os.path.exists(log):
            with open(log) as f:
                for line in f:
                    if line.startswith("first_drawn_frame_us "):
                        first = int(line.split()[1])
        start_ms = (first * 1000 - start) / 1e6 if first is not None else None
        return start_ms, usage.ru_maxrss / 1024.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(here, "..", "build-rel", "bin"))
    parser.add_argument("--program", default="wesser")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--renderer", default="")
    parser.add_argument("--quit-ms", type=int, default=1500, help="how long each run draws before it quits")
    parser.add_argument("--use-display", action="store_true", help="use $DISPLAY instead of a new Xvfb")
    args = parser.parse_args()
    program = os.path.join(args.bin, args.program)
    if not os.path.exists(program):
        sys.exit(f"window_start: {program} is not built")
    xvfb = None
    display = os.environ.get("DISPLAY", "")
    if not args.use_display or not display:
        xvfb, display = start_xvfb()
    try:
        starts, peaks = [], []
        for i in range(args.runs):
            start_ms, peak_mb = run_once(program, display, args.renderer, args.quit_ms)
            shown = "no drawn frame" if start_ms is None else f"{start_ms:.0f} ms"
            print(f"run {i + 1}: first drawn frame {shown}, peak memory {peak_mb:.1f} MB")
            if start_ms is not None:
                starts.append(start_ms)
            peaks.append(peak_mb)
        if starts:
            print(f"median: first drawn frame {statistics.median(starts):.0f} ms "
                  f"(min {min(starts):.0f}, max {max(starts):.0f}), "
                  f"peak memory {statistics.median(peaks):.1f} MB (max {max(peaks):.1f})")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
