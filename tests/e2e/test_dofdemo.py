"""The depth-of-field demo end to end: start-up lines, the key and mouse
bindings, resizing, the three ways to quit, the frame on screen and the
frame-rate line, and start-ups that fail for a missing file."""

import os
import re
import shutil
import unittest

import corvale_e2e as e2e

# Key name for xdotool, and the line the demo writes for it.
BOUND_KEYS = [
    ("x", "Main: x pressed: move on the x axis"),
    ("y", "Main: y pressed: move on the y axis"),
    ("z", "Main: z pressed: move on the z axis"),
    ("l", "Main: l pressed: new focalLength"),
    ("f", "Main: f pressed: new zFocus"),
    ("m", "Main: m pressed: new maxCoC"),
    ("p", "Main: p pressed: changeProjection"),
    ("w", "Main: w pressed: wireframe mode (default: off)"),
    ("s", "Main: s pressed: switch shader"),
    ("d", "Main: d pressed: add 10 ms delay"),
    ("space", "Main: space pressed: change direction"),
]
LEFT_MOUSE = "Main: Left MOUSE button pressed:"
# Longer than a slow frame, so that the press is handled while the button is
# still down.
HOLD_SECONDS = 1.0

def xdotool(program, *args):
    """Real pointer input: no --window, which would make it synthetic."""
    program._tool("xdotool", *args)


class DofdemoTest(e2e.ProgramTestCase):
    program_name = "dofdemo"

    def input_lines(self, program, mark, seconds=0.5):
        """Lines other than the frame-rate report in the next seconds."""
        return [line for line in program.quiet_for(seconds, mark) if not line.text.startswith("Frametimer: ")]

    def assert_quits_cleanly(self, program):
        self.assertEqual(program.wait_exit(), 0, program.lines)
        self.assertEqual(program.texts("err"), [])

    def test_start_up_lines_come_in_order(self):
        program = self.start_running()
        program.key("Escape")
        self.assert_quits_cleanly(program)
        out = program.texts()
        shader_lines = [
            "____ Scene: Load vertex shader: shader/firstshader.vert",
            "____ Scene: Load fragment shader: shader/firstshader.frag",
            "____ Scene: Load vertex shader: shader/secondshader.vert",
            "____ Scene: Load fragment shader: shader/secondshader.frag",
        ]
        self.assertEqual(out[:4], shader_lines)
        self.assertRegex(out[4], r"^Main: Video created: \d+ bits$")
        self.assertEqual(out[5], "____ Scene: Scene prepare")
        self.assertRegex(out[6], r"^____ Scene: Using GLEW \d+\.\d+\.\d+$")
        self.assertEqual(out[7:15], ["____ Scene: Scene init", "Scene: load textures"] + ["Texture: RGB"] * 5
                         + ["____ Main: Init OK"])
        self.assertEqual(out[15], "____ Main: Init OK!")

    def test_bound_keys_write_their_lines_and_others_nothing(self):
        program = self.start_running()
        for key, line in BOUND_KEYS:
            mark = program.line_count()
            program.key(key)
            program.wait_for_line(line, after=mark)
        mark = program.line_count()
        for key in ("a", "Return", "1", "F1"):
            program.key(key)
        self.assertEqual(self.input_lines(program, mark), [])
        program.key("Escape")
        self.assert_quits_cleanly(program)
        out = program.texts()
        self.assertEqual([line for line in out if line.startswith("Main: ") and "pressed" in line],
                         [line for _, line in BOUND_KEYS])

    def test_left_mouse_is_reported_whichever_button_goes_down(self):
        program = self.start_running()
        mark = program.line_count()
        program.hold_left_mouse(seconds=HOLD_SECONDS)
        program.wait_for_line(LEFT_MOUSE, after=mark)

        mark = program.line_count()
        xdotool(program, "click", "3")
        self.assertEqual(self.input_lines(program, mark, HOLD_SECONDS), [], "a right click alone writes nothing")

        mark = program.line_count()
        xdotool(program, "mousedown", "1")
        program.wait_for_line(LEFT_MOUSE, after=mark)
        program.quiet_for(HOLD_SECONDS, mark)
        second = program.line_count()
        xdotool(program, "click", "3")
        program.wait_for_line(LEFT_MOUSE, after=second)
        program.quiet_for(HOLD_SECONDS, second)
        xdotool(program, "mouseup", "1")
        program.key("q")
        self.assert_quits_cleanly(program)

    def test_quit_inputs_end_with_status_zero(self):
        for name, quit_program in (("Escape", lambda p: p.key("Escape")), ("q", lambda p: p.key("q")),
                                   ("close request", lambda p: p.request_close())):
            with self.subTest(name):
                program = self.start_running()
                quit_program(program)
                self.assert_quits_cleanly(program)

    def test_resized_window_keeps_drawing(self):
        program = self.start_running()
        program.resize(800, 600)
        mark = program.line_count()
        program.key("s")
        program.wait_for_line("Main: s pressed: switch shader", after=mark)
        shot = program.screenshot()
        self.assertEqual((shot.width, shot.height), (800, 600))
        self.assertGreater(shot.distinct_colours(step=7), 50)
        program.request_close()
        self.assert_quits_cleanly(program)

    def test_frame_shows_the_scene_and_the_frame_rate_is_reported(self):
        program = self.start_running()
        program.wait_for_line(lambda text: re.match(r"^Frametimer: \d+ frames in 5 seconds = \d+\.\d FPS$", text),
                              timeout=20)
        shot_path = os.path.join(e2e.run_dir(), "e2e_dofdemo.png")
        shot = program.screenshot(shot_path)
        self.assertEqual((shot.width, shot.height), (1280, 800))
        self.assertGreater(shot.distinct_colours(step=5), 500, "the frame is not blank")
        dark = sum(1 for rgb in shot.pixels(step=9) if max(rgb) < 10)
        self.assertLess(dark, len(list(shot.pixels(step=9))) // 10)

        mark = program.line_count()
        program.key("w")
        program.wait_for_line("Main: w pressed: wireframe mode (default: off)", after=mark)
        program.quiet_for(HOLD_SECONDS, mark)
        wire = program.screenshot()
        inner = [wire.pixel(x, y) for y in range(8, wire.height - 8, 3) for x in range(8, wire.width - 8, 3)]
        lit = sum(1 for rgb in inner if max(rgb) >= 10)
        # The scene's lines through the lens: a good share of the window, far from all of it.
        self.assertGreater(lit, len(inner) // 50, "wireframe shows the scene's lines, not a black window")
        self.assertLess(lit, len(inner) // 2, "wireframe draws lines, not filled faces")
        program.key("Escape")
        self.assert_quits_cleanly(program)

    def test_missing_files_end_start_up_with_status_one(self):
        cases = [
            ("shader/firstshader.frag", "out", "Scene: Could not initialize first shaders"),
            ("shader/secondshader.frag", "out", "Scene: Could not initialize second shaders"),
            ("data/sphere3.png", "err", "Scene: Could not load texture: data/sphere3.png"),
        ]
        for missing, stream, reason in cases:
            with self.subTest(missing):
                program = self.start(cwd=self.temp_run_dir([missing]))
                self.assertEqual(program.wait_exit(), 1, program.lines)
                self.assertIn(reason, program.texts(stream))
                self.assertEqual(program.texts("err")[-1], "Main: Error: Init failed!")
                self.assertNotIn("____ Main: Init OK", program.texts())
                if stream == "out":
                    self.assertNotIn("Scene: load textures", program.texts())

    def test_resources_are_read_from_beside_the_program_when_the_working_folder_lacks_them(self):
        elsewhere = self.folder()
        program = self.start(cwd=elsewhere)
        program.wait_for_line("____ Main: Init OK!")
        beside = os.path.realpath(e2e.run_dir())
        self.assertIn(f"Main: Reading resources from {beside} (beside the program)", program.texts())
        program.key("Escape")
        self.assert_quits_cleanly(program)

    def test_without_resources_anywhere_start_up_says_where_it_looked(self):
        elsewhere, alone = self.folder(), self.folder()
        executable = shutil.copy(os.path.join(e2e.run_dir(), "dofdemo"), alone)
        program = self.start(executable, cwd=elsewhere)
        self.assertEqual(program.wait_exit(), 1, program.lines)
        self.assertEqual(program.texts("err")[0], f"Main: Could not find shader/ in the working folder "
                         f"{os.path.realpath(elsewhere)} or beside the program in {os.path.realpath(alone)}")
        self.assertIn("Scene: Could not initialize first shaders", program.texts())
        self.assertEqual(program.texts("err")[-1], "Main: Error: Init failed!")


if __name__ == "__main__":
    unittest.main()
