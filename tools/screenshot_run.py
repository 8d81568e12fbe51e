"""Runs a program on the current display, takes a screenshot after a while and quits it with Escape:
screenshot_run.py RUN_DIR PROGRAM SECONDS SHOT.png [PROGRAM ARGUMENTS...]"""
import os
import subprocess
import sys
import time


def main():
    run_dir, program, seconds, shot = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    arguments = sys.argv[5:]
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(["./" + program] + arguments, cwd=run_dir, env=env)
    try:
        wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Corvale v0.2"],
                             capture_output=True, text=True, timeout=30).stdout.split()[0]
        time.sleep(seconds)
        xwd = subprocess.run(["xwd", "-id", wid, "-silent"], capture_output=True, check=True).stdout
        subprocess.run(["/usr/bin/convert", "xwd:-", shot], input=xwd, check=True)
        subprocess.run(["xdotool", "key", "--window", wid, "Escape"], capture_output=True)
        status = proc.wait(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
    sys.exit(status)


if __name__ == "__main__":
    main()
