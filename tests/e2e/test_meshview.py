"""The mesh viewer end to end: start-up lines, key and mouse bindings, the
three ways to quit, the turning cube on screen, and failed start-ups."""

import os
import re
import shutil
import tempfile
import time
import unittest

import corvale_e2e as e2e

TEXTURE = "meshview.app/Contents/Resources/texture1.png"
BOUND_KEYS = [("space", "space"), ("x", "x"), ("y", "y"), ("z", "z"), ("r", "r"),
              ("1", "1"), ("2", "2"), ("3", "3"), ("4", "4")]
# Lit face colours keep their hue: compare channels relative to the brightest.
FACE_COLOURS = {"green": (0, 1, 0), "orange": (1, 0.5, 0), "red": (1, 0, 0), "yellow": (1, 1, 0),
                "grey": (1, 1, 1), "magenta": (1, 0, 1)}

def face_of(rgb):
    top = max(max(rgb), 1)
    for name, colour in FACE_COLOURS.items():
        if all(abs(channel / top - c) < 0.15 for channel, c in zip(rgb, colour)):
            return name
    return None


class MeshviewTest(e2e.ProgramTestCase):
    program_name = "meshview"

    def test_start_up_lines_come_in_order(self):
        program = self.start_running()
        root = None
        expected = [
            r"____ Scene: Load vertex shader: (?P<root>/.*)/shader/basic\.vert",
            r"____ Scene: Load fragment shader: (?P<root>/.*)/shader/basic\.frag",
            r"____ Scene: Scene prepare",
            r"____ Scene: Scene init",
            r"Scene: load textures",
            r"Texture: _ID:0 - unit:0",
            re.escape("Texture: Loading " + TEXTURE),
            r"Scene: load models",
            r"Mesh: Loading (?P<root>/.*)/models/cat\.ply",
            r"Vertices: [1-9][0-9]*",
            r"Properties: [0-9]+",
            r"Triangles: [1-9][0-9]*",
            r"Mesh: PLY loading: [0-9]+ms",
            r"Mesh: Tangents calculations \(with classes\): [0-9]+ms",
            r"____ Main: Init OK",
            r"____ Main: Init OK!",
        ]
        lines = program.texts("out")
        self.assertEqual(len(lines), len(expected), lines)
        for line, pattern in zip(lines, expected):
            match = re.fullmatch(pattern, line)
            self.assertIsNotNone(match, "%r does not match %r" % (line, pattern))
            if "root" in match.groupdict():
                root = root or match.group("root")
                self.assertEqual(match.group("root"), root)
        self.assertEqual(program.texts("err"), [])
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_keys_and_left_mouse_write_their_lines(self):
        program = self.start_running()
        for key, name in BOUND_KEYS:
            start = program.line_count()
            program.key(key)
            index = program.wait_for_line("Main: %s pressed:" % name, after=start)
            self.assertEqual(index, start, program.lines[start:])

        start = program.line_count()
        for silent in ("a", "p", "5", "Return"):
            program.key(silent)
        program.key("x")
        self.assertEqual(program.wait_for_line("Main: x pressed:", after=start), start,
                         "unbound keys wrote %r" % program.lines[start:])

        start = program.line_count()
        program.hold_left_mouse()
        program.wait_for_line("Main: Left MOUSE button pressed:", after=start)
        program.key("q")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(program.texts("err"), [])

    def test_each_quit_input_ends_with_status_zero(self):
        quits = {"Escape": lambda p: p.key("Escape"), "q": lambda p: p.key("q"),
                 "close request": lambda p: p.request_close()}
        for name, quit_program in quits.items():
            with self.subTest(name):
                program = self.start_running()
                quit_program(program)
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.texts("err"), [])

    def test_window_shows_the_turning_colour_cube(self):
        program = self.start_running()
        out_dir = tempfile.mkdtemp(prefix="corvale-meshview-shot-")
        self.addCleanup(shutil.rmtree, out_dir, True)
        time.sleep(0.5)
        first = program.screenshot(os.path.join(out_dir, "first.png"))
        time.sleep(0.5)
        second = program.screenshot(os.path.join(out_dir, "second.png"))
        self.assertEqual((first.width, first.height), (800, 600))

        for image in (first, second):
            self.assertGreater(image.distinct_colours(step=4), 50)
            faces = {}
            for rgb in image.pixels(step=4):
                face = face_of(rgb)
                if face:
                    faces[face] = faces.get(face, 0) + 1
            visible = [name for name, count in faces.items() if count > 100]
            self.assertGreaterEqual(len(visible), 3, faces)
        changed = sum(a != b for a, b in zip(first.pixels(step=4), second.pixels(step=4)))
        self.assertGreater(changed, 1000, "the cube does not turn")

        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_resized_window_keeps_running(self):
        program = self.start_running()
        program.resize(400, 300)
        resized = program.screenshot()
        self.assertEqual((resized.width, resized.height), (400, 300))
        start = program.line_count()
        program.key("r")
        program.wait_for_line("Main: r pressed:", after=start)
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(program.texts("err"), [])

    def test_started_from_another_folder_reads_the_texture_from_its_resource_folder(self):
        program = self.start(cwd=self.folder())
        program.wait_for_line("____ Main: Init OK!")
        self.assertIn("Texture: Loading " + os.path.join(e2e.run_dir(), TEXTURE), program.texts("out"))
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_missing_texture_stops_start_up_with_status_one(self):
        # The relocatable build's resource folder is the working folder, so
        # the texture is missing from both places.
        program = self.start(self.relocatable(), cwd=self.temp_run_dir([TEXTURE]))
        self.assertEqual(program.wait_exit(), 1)
        self.assertIn("Texture::Load - loading error", program.texts("err"))
        out = program.texts("out")
        self.assertEqual(out[-1], "Texture: Loading " + TEXTURE)
        self.assertNotIn("Scene: load models", out)
        self.assertNotIn("____ Main: Init OK", out)

    def test_missing_model_stops_start_up_with_status_one(self):
        program = self.start(self.relocatable(), cwd=self.temp_run_dir(["models/cat.ply"]))
        self.assertEqual(program.wait_exit(), 1)
        self.assertIn("Mesh::LoadPly - No such file!", program.texts("err"))
        out = program.texts("out")
        self.assertEqual(out[-1], "Mesh: Loading ./models/cat.ply")
        self.assertNotIn("____ Main: Init OK", out)

    @staticmethod
    def relocatable():
        """meshview built to read its resources from the working folder."""
        return os.path.join(os.environ["CORVALE_TEST_BIN_DIR"], "meshview_relocatable")


if __name__ == "__main__":
    unittest.main(verbosity=2)
