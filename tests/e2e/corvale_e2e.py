"""Drives the Corvale programs end to end: a private Xvfb, the program's
console lines with timestamps, real input through xdotool, the window's close
request through Xlib, and screenshots read back as pixels.

Every wait has a timeout, so a hung program fails its test instead of
blocking the run."""

import contextlib
import ctypes
import os
import re
import select
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

TITLE = "Corvale v0.2"
CONVERT = "/usr/bin/convert"
DEFAULT_TIMEOUT = 30.0

# The first line of a report of AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer. The programs inherit the test's environment, so
# a sanitizer build run with ASAN_OPTIONS and friends reports here.
SANITIZER_REPORT = re.compile(r"(^(==\d+==)?(ERROR|WARNING): \w+Sanitizer)|(: runtime error: )")


class E2EError(AssertionError):
    """A program did not do what the test waited for."""


def run_dir():
    return os.environ["CORVALE_RUN_DIR"]


def source_dir():
    return os.environ["CORVALE_SOURCE_DIR"]


def copy_run_dir(source, exclude=()):
    """Copies a run folder into a new temporary folder, leaving out the
    relative paths in exclude. The caller removes it (shutil.rmtree)."""
    target = tempfile.mkdtemp(prefix="corvale-e2e-")
    shutil.copytree(source, target, dirs_exist_ok=True, symlinks=True)
    for relative in exclude:
        path = os.path.join(target, relative)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    return target


def sanitized(executable):
    """Whether the program is built with AddressSanitizer, whose shadow memory
    takes more address space than any limit that leaves a program short."""
    with open(executable, "rb") as program:
        return b"__asan_init" in program.read()


def memory_limited(command, megabytes, env=()):
    """command run with its address space limited to that many megabytes, and
    the variables of env ("NAME=value") set."""
    return ["env", *env, "prlimit", "--as=%d" % (megabytes << 20), "--", *command]


# Below what each model in models_beyond_memory needs of memory; far above
# what the programs take before they read a model.
MODEL_MEMORY_LIMIT_MB = 64


def models_beyond_memory(folder):
    """Files that a reader cannot hold in MODEL_MEMORY_LIMIT_MB, as (what,
    path): a binary PLY whose declared vertices the file has room for (its
    body a hole that costs no disk), and an OBJ of four million vertices."""
    vertices = 200 * 1000 * 1000
    header = ("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
              "property float z\nend_header\n" % vertices).encode()
    ply = os.path.join(folder, "huge.ply")
    with open(ply, "wb") as out:
        out.write(header)
        out.truncate(len(header) + 12 * vertices)
    obj = os.path.join(folder, "many.obj")
    with open(obj, "w") as out:
        out.write("".join("v %d 0 0\n" % i for i in range(4000000)))
    return [("PLY declaring 200 million vertices", ply), ("OBJ of 4 million vertices", obj)]


class Display:
    """A private Xvfb with a 24-bit screen, on a display number that the
    server picks itself (-displayfd), so parallel tests never collide."""

    def __init__(self, width=1920, height=1080, timeout=15.0):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
                 "-noreset", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            number = self._read_display_number(read_end, timeout)
        except Exception:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
                raise E2EError("Xvfb did not report a display number")
            chunk = os.read(fd, 64)
            if not chunk:
                raise E2EError("Xvfb exited before it was ready")
            text += chunk
        return text.decode().strip()

    def windows(self, title=TITLE):
        """Ids of the windows named title that exist now, visible or not."""
        result = subprocess.run(["xdotool", "search", "--name", title], env=self.env, capture_output=True,
                                timeout=DEFAULT_TIMEOUT)
        return result.stdout.split()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Line:
    def __init__(self, stream, text, when):
        self.stream = stream  # "out" or "err"
        self.text = text
        self.when = when      # time.monotonic() when it was read

    def __repr__(self):
        return "%s: %r" % (self.stream, self.text)


class Image:
    """A screenshot as 8-bit RGB pixels, row 0 at the top."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @staticmethod
    def from_ppm(data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise E2EError("unexpected screenshot format")
        width, height = int(fields[1]), int(fields[2])
        pixels = data[pos + 1:pos + 1 + width * height * 3]
        return Image(width, height, pixels)

    @staticmethod
    def from_png(path):
        ppm = subprocess.run([CONVERT, path, "ppm:-"], capture_output=True, check=True, timeout=DEFAULT_TIMEOUT)
        return Image.from_ppm(ppm.stdout)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def pixels(self, step=1):
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                yield self.pixel(x, y)

    def distinct_colours(self, step=1):
        return len(set(self.pixels(step)))


class Program:
    """One run of a program under a display. Console lines are collected by
    two reader threads; the methods send input to its window."""

    def __init__(self, executable, cwd, display, timeout=DEFAULT_TIMEOUT, args=(), unset=()):
        """unset: names of environment variables the program runs without,
        among them those this class sets for SDL."""
        self.display = display
        self.timeout = timeout
        self.lines = []
        self._changed = threading.Condition()
        self._window = None
        env = dict(display.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        for name in unset:
            env.pop(name, None)
        self.process = subprocess.Popen([executable] + list(args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._readers = [threading.Thread(target=self._read, args=(self.process.stdout, "out"), daemon=True),
                         threading.Thread(target=self._read, args=(self.process.stderr, "err"), daemon=True)]
        for reader in self._readers:
            reader.start()

    def _read(self, pipe, stream):
        for raw in iter(pipe.readline, b""):
            line = Line(stream, raw.decode(errors="replace").rstrip("\n"), time.monotonic())
            with self._changed:
                self.lines.append(line)
                self._changed.notify_all()
        pipe.close()
        with self._changed:
            self._changed.notify_all()

    # Console ------------------------------------------------------------

    def texts(self, stream="out"):
        with self._changed:
            return [line.text for line in self.lines if line.stream == stream]

    def wait_for_line(self, match, stream="out", timeout=None, after=0):
        """Waits for a line on stream that equals match (a string) or
        satisfies it (a callable), among the lines from index after on.
        Returns the index of the line in self.lines."""
        test = match if callable(match) else (lambda text: text == match)
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._changed:
            while True:
                for index in range(after, len(self.lines)):
                    line = self.lines[index]
                    if line.stream == stream and test(line.text):
                        return index
                remaining = deadline - time.monotonic()
                finished = self.process.poll() is not None and not any(r.is_alive() for r in self._readers)
                if remaining <= 0 or finished:
                    raise E2EError("no line %r on std%s; got %r" % (match, stream, self.lines))
                self._changed.wait(min(remaining, 0.2))

    def line_count(self):
        with self._changed:
            return len(self.lines)

    def quiet_for(self, seconds, after):
        """The lines that arrive from index after on within seconds."""
        time.sleep(seconds)
        with self._changed:
            return list(self.lines[after:])

    # Window and input ---------------------------------------------------

    def _tool(self, *args, timeout=None):
        return subprocess.run(list(args), env=self.display.env, capture_output=True,
                              timeout=timeout or self.timeout)

    def window(self):
        """The program's window id, waiting until it is visible."""
        if self._window is None:
            try:
                result = self._tool("xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE)
            except subprocess.TimeoutExpired:
                raise E2EError("no visible window %r" % TITLE)
            ids = result.stdout.split()
            if not ids:
                raise E2EError("no visible window %r: %r" % (TITLE, result.stderr))
            self._window = ids[-1].decode()
        return self._window

    def key(self, name):
        self._tool("xdotool", "key", "--window", self.window(), name)

    def press_keys(self, *names):
        """Real key presses, one after the other, into the window given the
        focus. Events sent to the window itself all carry the same time, and
        SDL 1.2 takes a release and a press of one key at the same time for
        the key's auto-repeat, so several presses of it queued together come
        out as one."""
        self._tool("xdotool", "windowfocus", "--sync", self.window())
        self._tool("xdotool", "key", "--delay", "20", *names)

    def point_at(self, x, y):
        """Moves the pointer to (x, y) in window coordinates."""
        self._tool("xdotool", "mousemove", "--window", self.window(), str(x), str(y))

    def pointer(self):
        """Where the pointer is, in screen coordinates."""
        location = self._tool("xdotool", "getmouselocation").stdout.decode()
        fields = dict(item.split(":") for item in location.split() if ":" in item)
        return int(fields["x"]), int(fields["y"])

    @contextlib.contextmanager
    def holding(self, button):
        """Holds a mouse button down for the with block. It is let go however
        the block ends: a button left held on the display would give the next
        program on it no press at all."""
        # Real button events (no --window): SDL 1.2 ignores synthetic ones.
        self._tool("xdotool", "mousedown", str(button))
        try:
            yield
        finally:
            self._tool("xdotool", "mouseup", str(button))

    def hold_left_mouse(self, x=50, y=50, seconds=0.1):
        self.point_at(x, y)
        with self.holding(1):
            time.sleep(seconds)

    def drag(self, button, start, end, steps=5):
        """Holds a mouse button while the pointer moves from start to end
        (window coordinates), in a few steps as a hand would."""
        self.point_at(*start)
        with self.holding(button):
            for step in range(1, steps + 1):
                x = start[0] + (end[0] - start[0]) * step // steps
                y = start[1] + (end[1] - start[1]) * step // steps
                self.point_at(x, y)
                time.sleep(0.02)

    def wheel(self, button, notches=1, at=(50, 50)):
        """Turns the wheel: button 4 away from the user, 5 towards."""
        self.point_at(*at)
        self._tool("xdotool", "click", "--repeat", str(notches), "--delay", "20", str(button))

    def title(self):
        return self._tool("xdotool", "getwindowname", self.window()).stdout.decode().strip()

    def title_becomes(self, expected, timeout=None):
        """The title, once it equals expected or the time is up: the window
        manager hears of a new title a little after the program sets it."""
        deadline = time.monotonic() + (timeout or self.timeout)
        title = self.title()
        while title != expected and time.monotonic() < deadline:
            time.sleep(0.05)
            title = self.title()
        return title

    def screenshot_until(self, condition, timeout=None):
        """Screenshots until one satisfies condition(image); returns it."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            image = self.screenshot()
            if condition(image):
                return image
            if time.monotonic() > deadline:
                raise E2EError("no screenshot satisfied the condition in time")
            time.sleep(0.1)

    def resize(self, width, height):
        self._tool("xdotool", "windowsize", self.window(), str(width), str(height))

    def request_close(self):
        """Sends WM_DELETE_WINDOW, what a window manager's close button sends."""
        send_close_request(self.display.name, int(self.window()))

    def screenshot(self, path=None):
        """The window's pixels; also saved as PNG at path when given."""
        xwd = self._tool("xwd", "-id", self.window(), "-silent")
        if xwd.returncode != 0:
            raise E2EError("xwd failed: %r" % xwd.stderr)
        if path:
            subprocess.run([CONVERT, "xwd:-", path], input=xwd.stdout, check=True, timeout=self.timeout)
        ppm = subprocess.run([CONVERT, "xwd:-", "ppm:-"], input=xwd.stdout, capture_output=True, check=True,
                             timeout=self.timeout)
        return Image.from_ppm(ppm.stdout)

    # Ending ---------------------------------------------------------------

    def wait_exit(self, timeout=None):
        """The exit status; the program is killed when it does not end in time.
        A sanitizer report on standard error fails, whatever the status."""
        try:
            status = self.process.wait(timeout=timeout or self.timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise E2EError("the program did not end; lines: %r" % self.lines)
        for reader in self._readers:
            reader.join(timeout=5)
        reports = [text for text in self.texts("err") if SANITIZER_REPORT.search(text)]
        if reports:
            raise E2EError("sanitizer report: %r; stderr: %s" % (reports, "\n".join(self.texts("err"))))
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33


def send_close_request(display_name, window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        raise E2EError("cannot open display %s" % display_name)
    try:
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)):
            raise E2EError("XSendEvent failed")
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


class ProgramTestCase(unittest.TestCase):
    """Tests of one program on a private display shared by the test class."""

    program_name = None

    @classmethod
    def setUpClass(cls):
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()

    def start(self, executable=None, cwd=None, args=()):
        program = Program(executable or os.path.join(run_dir(), self.program_name), cwd or run_dir(), self.display,
                          args=args)
        self.addCleanup(program.kill)
        return program

    def start_running(self):
        program = self.start()
        program.wait_for_line("____ Main: Init OK!")
        program.window()
        return program

    def temp_run_dir(self, exclude=()):
        path = copy_run_dir(run_dir(), exclude)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def folder(self):
        """A new empty temporary folder, removed after the test."""
        path = tempfile.mkdtemp(prefix="corvale-e2e-")
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def write_into(self, folder, name, data):
        """Writes data (bytes or text) to folder/name; returns the path."""
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data.encode() if isinstance(data, str) else data)
        return path
