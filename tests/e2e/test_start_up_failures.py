"""Every mode of both programs, started where SDL cannot reach a display:
each must say so, with SDL's reason, and end with status 1, not report
success nor fall back to drawing on the terminal."""

import os
import unittest

import corvale_e2e as e2e

NO_VIDEO = "Main: Could not initialize SDL: No available video device"
ESCAPE = "\x1b"


class NoDisplay:
    """Stands in for a display: an X server address where none listens, or
    no address at all."""

    def __init__(self, name):
        self.env = dict(os.environ)
        self.env.pop("DISPLAY", None)
        if name:
            self.env["DISPLAY"] = name

    def windows(self):
        return []


class StartUpFailureTest(unittest.TestCase):
    def test_without_a_display_every_mode_ends_with_status_one(self):
        # Without DISPLAY and SDL_VIDEODRIVER, SDL 1.2 would pick a text-mode
        # driver, which writes control sequences to the terminal.
        places = [("no server there", NoDisplay(":4711"), ()),
                  ("no display nor driver named", NoDisplay(None), ("SDL_VIDEODRIVER",))]
        cases = [("dofdemo", []), ("meshview", []), ("meshview", ["models/cat.ply"])]
        for place, display, unset in places:
            for name, args in cases:
                with self.subTest(place=place, program=name, args=args):
                    with e2e.Program(os.path.join(e2e.run_dir(), name), e2e.run_dir(), display, args=args,
                                     unset=unset) as program:
                        status = program.wait_exit()
                    self.assertEqual(status, 1, program.lines)
                    self.assertIn(NO_VIDEO, program.texts("err"))
                    self.assertNotIn("____ Main: Init OK!", program.texts("out"))
                    self.assertFalse([line for line in program.lines if ESCAPE in line.text], program.lines)


if __name__ == "__main__":
    unittest.main(verbosity=2)
