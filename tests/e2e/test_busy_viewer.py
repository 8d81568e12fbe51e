"""meshview kept busy by a model of millions of vertices: quitting (also by
SIGTERM and SIGINT) and stepping to another model are answered at once while
a frame of it is drawn and while it is refined on another thread, and no
step asked for while it loads is lost."""

import array
import math
import os
import shutil
import signal
import tempfile
import time
import unittest

import corvale_e2e as e2e

# From the input to the program's answer. Answering takes some milliseconds;
# a frame of the big grid and its refinement take seconds, more on a slow
# machine.
ANSWER_SECONDS = 2.0
BACKGROUND = (41, 46, 56)
# A side of the big grid in vertices: 8 million of them, 16 million triangles.
BIG_SIDE = 2830


def big_grid(side):
    """A gently waving side x side grid of vertices in two triangles per
    cell, as a little-endian binary PLY, built a row of values at a time
    (list counts are ints, so every face is four ints)."""
    cells = (side - 1) ** 2
    header = ("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
              "property float z\nelement face %d\nproperty list int int vertex_indices\nend_header\n"
              % (side * side, 2 * cells)).encode()
    positions = array.array("f", bytes(12 * side * side))
    positions[0::3] = array.array("f", [column / side for column in range(side)] * side)
    positions[1::3] = array.array("f", [row / side for row in range(side) for _ in range(side)])
    waves = [0.2 * math.sin(6.0 * row / side) for row in range(side)]
    across = [math.cos(5.0 * column / side) for column in range(side)]
    positions[2::3] = array.array("f", [w * a for w in waves for a in across])
    corners = array.array("i", [row * side + column for row in range(side - 1) for column in range(side - 1)])
    faces = array.array("i", bytes(32 * cells))
    faces[0::4] = array.array("i", [3]) * (2 * cells)
    # Each cell's two triangles: (a, a + 1, a + side + 1) and (a, a + side + 1, a + side).
    for slot, offset in ((1, 0), (2, 1), (3, side + 1), (5, 0), (6, side + 1), (7, side)):
        faces[slot::8] = array.array("i", [corner + offset for corner in corners]) if offset else corners
    if positions.itemsize != 4 or faces.itemsize != 4 or array.array("i", [1]).tobytes() != b"\1\0\0\0":
        raise unittest.SkipTest("the grid is written on little-endian machines only")
    return header + positions.tobytes() + faces.tobytes()


def cube():
    corners = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    lines = ["ply", "format ascii 1.0", "element vertex 8", "property float x", "property float y",
             "property float z", "element face 6", "property list uchar int vertex_indices", "end_header"]
    return ("\n".join(lines + ["%d %d %d" % c for c in corners] + ["4 %d %d %d %d" % q for q in quads]) + "\n").encode()


def refined(text):
    return text.startswith("ModelScene: drawing order")


class BusyViewerTest(e2e.ProgramTestCase):
    program_name = "meshview"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.models = tempfile.mkdtemp(prefix="corvale-big-")
        cls.big = os.path.join(cls.models, "big.ply")
        with open(cls.big, "wb") as out:
            out.write(big_grid(BIG_SIDE))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.models, True)
        super().tearDownClass()

    def small(self, name):
        path = os.path.join(self.folder(), name)
        with open(path, "wb") as out:
            out.write(cube())
        return path

    def show_big(self, moment, *more):
        """The big grid's window 0.2 s after it appeared, while its first
        frame is drawn ("drawn"), or once that frame is on the screen, while
        the grid is refined on another thread ("refined")."""
        program = self.start(args=[self.big, *more])
        program.wait_for_line("____ Main: Init OK!", timeout=120)
        program.window()
        if moment == "drawn":
            time.sleep(0.2)
        else:
            program.screenshot_until(lambda image: image.pixel(0, 0) == BACKGROUND
                                     and image.pixel(image.width // 2, image.height // 2) != BACKGROUND, timeout=60)
            self.assertFalse([text for text in program.texts("out") if refined(text)],
                             "the grid was refined before the input; the test cannot show a wait")
        return program

    def test_quitting_while_a_big_model_is_drawn_or_refined_ends_at_once(self):
        # Each way to quit, and the status it ends with.
        quits = {"q": (lambda p: p.key("q"), 0), "Escape": (lambda p: p.key("Escape"), 0),
                 "close request": (lambda p: p.request_close(), 0),
                 "SIGTERM": (lambda p: p.process.send_signal(signal.SIGTERM), 128 + signal.SIGTERM),
                 "SIGINT": (lambda p: p.process.send_signal(signal.SIGINT), 128 + signal.SIGINT)}
        cases = [("drawn", "q"), ("drawn", "close request"), ("drawn", "SIGTERM"), ("refined", "Escape"),
                 ("refined", "close request"), ("refined", "SIGINT")]
        for moment, name in cases:
            with self.subTest(moment=moment, quit=name):
                program = self.show_big(moment)
                quit_program, expected = quits[name]
                sent = time.monotonic()
                quit_program(program)
                status = program.wait_exit(timeout=60)
                waited = time.monotonic() - sent
                self.assertEqual(status, expected, program.lines)
                self.assertLess(waited, ANSWER_SECONDS, program.lines)
                self.assertFalse([text for text in program.texts("out") if refined(text)], program.lines)
                self.assertEqual(program.texts("err"), [])

    def test_stepping_away_from_a_big_model_drawn_or_refined_is_answered_at_once(self):
        for moment in ("drawn", "refined"):
            with self.subTest(moment=moment):
                other = self.small("other.ply")
                program = self.show_big(moment, other)
                start = program.line_count()
                sent = time.monotonic()
                program.key("Right")
                loading = program.wait_for_line("ModelViewer: Loading " + other, after=start)
                shown = program.wait_for_line(lambda text: text.startswith("ModelScene: upload: "), after=loading,
                                              timeout=60)
                self.assertLess(program.lines[shown].when - sent, ANSWER_SECONDS, program.lines)
                self.assertEqual(program.title_becomes("Corvale v0.2 - other.ply"), "Corvale v0.2 - other.ply")
                # The big grid's refinement was dropped, not finished and uploaded.
                self.assertFalse([line for line in program.lines[:shown] if refined(line.text)], program.lines)
                program.key("q")
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.texts("err"), [])
    def test_every_step_asked_for_while_a_big_model_loads_is_made(self):
        first, second, third = (self.small(name) for name in ("first.ply", "second.ply", "third.ply"))
        program = self.start(args=[first, self.big, second, third])
        program.wait_for_line("____ Main: Init OK!")
        start = program.line_count()
        program.key("Right")
        program.wait_for_line("ModelViewer: Loading " + self.big, after=start)
        program.press_keys("Right", "Right")
        sent = time.monotonic()
        program.wait_for_line("ModelViewer: Loading " + third, after=start, timeout=60)
        self.assertEqual(program.title_becomes("Corvale v0.2 - third.ply"), "Corvale v0.2 - third.ply")
        loaded = [line for line in program.lines if line.text.startswith("ModelScene: upload: ")]
        self.assertGreater(loaded[1].when, sent, "the second and third press came after the big grid had loaded")
        self.assertEqual([text for text in program.texts("out") if text.startswith("ModelViewer: Loading ")],
                         ["ModelViewer: Loading " + path for path in (first, self.big, second, third)])
        program.key("q")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(program.texts("err"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
