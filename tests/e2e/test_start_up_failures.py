"""Every mode of both programs, started where SDL cannot reach a display:
each must say so and end with status 1, not report success."""

import os
import unittest

import corvale_e2e as e2e


class NoDisplay:
    """Stands in for a display: an X server address where none listens."""
    env = dict(os.environ, DISPLAY=":4711")

    def windows(self):
        return []


class StartUpFailureTest(unittest.TestCase):
    def test_without_a_display_every_mode_ends_with_status_one(self):
        cases = [("dofdemo", []), ("meshview", []), ("meshview", ["models/cat.ply"])]
        for name, args in cases:
            with self.subTest(program=name, args=args):
                with e2e.Program(os.path.join(e2e.run_dir(), name), e2e.run_dir(), NoDisplay(), args=args) as program:
                    status = program.wait_exit()
                self.assertEqual(status, 1, program.lines)
                self.assertIn("Main: Could not initialize SDL", program.texts("err"))
                self.assertNotIn("____ Main: Init OK!", program.texts("out"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
