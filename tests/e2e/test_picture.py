"""meshview MODEL --output FILE.png end to end: pictures of any size drawn
off screen, the camera options with and without a window, errors and
signals that leave no file behind, and models coloured by a per-vertex
scalar."""

import os
import re
import signal
import struct
import time
import unittest

import corvale_e2e as e2e

BACKGROUND = (41, 46, 56)
CAT = "models/cat.ply"
# From a signal to the end of the program: some milliseconds, and at most
# half a second where it cannot look (reading a model, one long GL call).
SIGNAL_SECONDS = 2.0
# From the three-quarter start view to straight in front of the model.
FACE_ON = ["--azimuth", "-30", "--elevation", "-20"]


def model_pixels(image):
    return sum(1 for rgb in image.pixels(step=2) if rgb != BACKGROUND)


def strip_corners(columns=5):
    """A flat strip in the model's xy plane, x from 0 to columns - 1 and y
    from 0 to 1: the corners, then the triangles."""
    corners = [(float(x), float(y), 0.0) for x in range(columns) for y in (0, 1)]
    triangles = []
    for x in range(columns - 1):
        a, b, c, d = 2 * x, 2 * x + 1, 2 * x + 2, 2 * x + 3
        triangles += [(a, c, d), (a, d, b)]
    return corners, triangles


def strip_ply(intensity, temperature=None):
    """The strip as binary PLY with a uchar intensity per corner and a
    float temperature (NaN allowed) when given."""
    corners, triangles = strip_corners(len(intensity) // 2)
    header = ("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
              "property float z\nproperty uchar intensity\n" % len(corners))
    if temperature is not None:
        header += "property float temperature\n"
    header += "element face %d\nproperty list uchar int vertex_indices\nend_header\n" % len(triangles)
    body = b""
    for i, corner in enumerate(corners):
        body += struct.pack("<3fB", *corner, intensity[i])
        if temperature is not None:
            body += struct.pack("<f", temperature[i])
    for t in triangles:
        body += struct.pack("<B3i", 3, *t)
    return header.encode() + body


def far_strip_ply(x_at=500000, x_scale=1 / 16, y_at=0):
    """The strip as ASCII PLY in doubles, by default a quarter unit wide and
    half a million units out along x."""
    corners, triangles = strip_corners()
    lines = ["ply", "format ascii 1.0", "element vertex %d" % len(corners), "property double x",
             "property double y", "property double z", "element face %d" % len(triangles),
             "property list uchar int vertex_indices", "end_header"]
    lines += ["%.17g %.17g %g" % (x_at + x * x_scale, y_at + y, z) for x, y, z in corners]
    lines += ["3 %d %d %d" % t for t in triangles]
    return ("\n".join(lines) + "\n").encode()


def strip_stl():
    corners, triangles = strip_corners()
    lines = ["solid strip"]
    for t in triangles:
        lines += ["facet normal 0 0 1", "outer loop"] + ["vertex %g %g %g" % corners[i] for i in t]
        lines += ["endloop", "endfacet"]
    return ("\n".join(lines + ["endsolid strip"]) + "\n").encode()


def strip_obj():
    corners, triangles = strip_corners()
    lines = ["v %g %g %g" % c for c in corners] + ["f %d %d %d" % tuple(i + 1 for i in t) for t in triangles]
    return ("\n".join(lines) + "\n").encode()


def plate_on_ground_ply(plate=0.004, raised=1e-4):
    """A square of side 2 round the origin in the xy plane with a small
    square of side plate at its centre, raised towards +z: the plate's
    corners are the file's largest z, the ground's its smallest."""
    h = plate / 2
    corners = [(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0),
               (-h, -h, raised), (h, -h, raised), (h, h, raised), (-h, h, raised)]
    lines = ["ply", "format ascii 1.0", "element vertex 8", "property float x", "property float y",
             "property float z", "element face 4", "property list uchar int vertex_indices", "end_header"]
    lines += ["%r %r %r" % c for c in corners]
    lines += ["3 0 1 2", "3 0 2 3", "3 4 5 6", "3 4 6 7"]
    return ("\n".join(lines) + "\n").encode()


def png_size(path):
    """Width and height from the header of a PNG that ends with its IEND
    chunk, for pictures wider than ImageMagick reads."""
    with open(path, "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR" or data[-8:-4] != b"IEND":
        raise AssertionError("not a whole PNG file: %s" % path)
    return struct.unpack(">II", data[16:24])


def row_colours(image, y=None):
    """The model's colours along the middle row, left to right."""
    y = image.height // 2 if y is None else y
    return [image.pixel(x, y) for x in range(image.width) if image.pixel(x, y) != BACKGROUND]


def is_grey(rgb, tolerance=14):
    return max(rgb) - min(rgb) <= tolerance


def bluish_purple(rgb):
    r, g, b = rgb
    return b > g and b > 1.2 * r * 0.8 and g < 80


def yellow(rgb):
    r, g, b = rgb
    return r > 150 and g > 150 and b < 100


class PictureTest(e2e.ProgramTestCase):
    program_name = "meshview"

    def picture(self, *args, status=0):
        """Runs meshview to its end with stdin closed; the program, for its
        lines."""
        program = self.start(args=list(args))
        self.assertEqual(program.wait_exit(), status, program.lines)
        return program

    def draw(self, folder, name, *args):
        path = os.path.join(folder, name)
        program = self.picture(*(list(args) + ["--output", path]))
        self.assertEqual(program.texts("err"), [])
        return e2e.Image.from_png(path), program

    # --output ---------------------------------------------------------

    def test_pictures_of_any_size_from_one_pixel_to_the_driver_limit(self):
        folder = self.folder()
        program = self.picture(CAT, "--output", os.path.join(folder, "huge.png"), "--size", "100000x1", status=1)
        limit = int(re.search(r"from 1 to (\d+) pixels", "\n".join(program.texts("err"))).group(1))
        self.assertGreaterEqual(limit, 4096)
        cases = [([], (800, 600)), (["--size", "320x200"], (320, 200)), (["--size", "1x1"], (1, 1)),
                 (["--size", "97x301"], (97, 301)), (["--size", "%dx2" % limit], (limit, 2)),
                 (["--size", "2x%d" % limit], (2, limit))]
        for args, size in cases:
            with self.subTest(size=size):
                path = os.path.join(folder, "cat.png")
                program = self.picture(CAT, "--output", path, *args)
                self.assertEqual(program.texts("err"), [])
                self.assertEqual(png_size(path), size)
                self.assertIn("ModelViewer: wrote %s (%dx%d)" % (path, *size), program.texts("out"))
                if max(size) < limit:
                    image = e2e.Image.from_png(path)
                    self.assertEqual((image.width, image.height), size)
                if size[0] >= 97 and size[1] >= 97 and max(size) < limit:
                    # The cat, framed: round the centre, clear of the edges.
                    self.assertNotEqual(image.pixel(size[0] // 2, size[1] // 2), BACKGROUND)
                    self.assertEqual(image.pixel(0, 0), BACKGROUND)
                    self.assertEqual(image.pixel(size[0] - 1, size[1] - 1), BACKGROUND)
                self.assertEqual(os.listdir(folder), ["cat.png"])

    def test_failures_leave_no_file_and_keep_the_one_that_was_there(self):
        folder = self.folder()
        existing = self.write_into(folder, "old.png", b"the picture before")
        os.mkdir(os.path.join(folder, "sub.png"))
        self.addCleanup(os.rmdir, os.path.join(folder, "sub.png"))
        os.mkfifo(os.path.join(folder, "pipe.png"))
        cases = [
            ("too large", ["--output", existing, "--size", "100000x600"],
             r"ModelViewer: a picture of 100000x600 pixels cannot be drawn here: each side must be from 1 to \d+"),
            ("too tall", ["--output", existing, "--size", "600x100000"], r"cannot be drawn here"),
            ("no such folder", ["--output", os.path.join(folder, "none", "x.png")],
             r"ModelViewer: cannot write .*/none/x.png: No such file or directory"),
            ("a folder", ["--output", os.path.join(folder, "sub.png")],
             r"ModelViewer: cannot write .*/sub.png: Is a directory"),
            ("a pipe", ["--output", os.path.join(folder, "pipe.png")],
             r"ModelViewer: cannot write .*/pipe.png: not a regular file"),
            ("unknown property", ["--output", existing, "--color-by", "quality"],
             r"cat.ply: The file has no scalar vertex property 'quality'; it has: x y z nx ny nz s t"),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                program = self.picture(CAT, *args, status=1)
                err = program.texts("err")
                self.assertEqual(len(err), 1, err)
                self.assertRegex(err[0], message)
                self.assertEqual(sorted(os.listdir(folder)), ["old.png", "pipe.png", "sub.png"])
                with open(existing, "rb") as old:
                    self.assertEqual(old.read(), b"the picture before")
        # Written over whole when it succeeds.
        image, _ = self.draw(folder, "old.png", CAT, "--size", "40x30")
        self.assertEqual((image.width, image.height), (40, 30))
        self.assertEqual(sorted(os.listdir(folder)), ["old.png", "pipe.png", "sub.png"])

    @unittest.skipIf(e2e.sanitized(os.path.join(e2e.run_dir(), "meshview")),
                     "AddressSanitizer needs more address space than the limits leave")
    def test_a_model_beyond_the_memory_is_refused_with_status_1(self):
        folder = self.folder()
        picture = os.path.join(folder, "model.png")
        for what, path in e2e.models_beyond_memory(folder):
            with self.subTest(what):
                command = e2e.memory_limited([os.path.join(e2e.run_dir(), "meshview"), path, "--output", picture],
                                             e2e.MODEL_MEMORY_LIMIT_MB)
                program = self.start(executable=command[0], args=command[1:])
                self.assertEqual(program.wait_exit(), 1, program.lines)
                self.assertEqual(program.texts("err"),
                                 ["ModelViewer: %s: Out of memory while reading the file" % path])
                self.assertFalse(os.path.exists(picture))

    @unittest.skipIf(e2e.sanitized(os.path.join(e2e.run_dir(), "meshview")),
                     "AddressSanitizer needs more address space than the limits leave")
    def test_a_picture_beyond_the_memory_is_refused_with_status_1(self):
        """The largest picture under a limit that leaves room for what the
        program takes with a window open and for the driver's colour and
        depth buffers, four bytes a pixel each, but not for the picture read
        back, three bytes a pixel. The driver's threads are fixed and malloc
        keeps one arena, so that the program takes as much each time."""
        folder = self.folder()
        picture = os.path.join(folder, "huge.png")
        program = self.picture(CAT, "--output", picture, "--size", "100000x1", status=1)
        side = int(re.search(r"from 1 to (\d+) pixels", "\n".join(program.texts("err"))).group(1))
        meshview = os.path.join(e2e.run_dir(), "meshview")
        env = ["LP_NUM_THREADS=2", "MALLOC_ARENA_MAX=1"]
        shown = self.start(executable="env", args=env + [meshview, CAT])
        shown.wait_for_line("____ Main: Init OK!")
        shown.screenshot_until(model_pixels)
        with open("/proc/%d/status" % shown.process.pid) as status:
            taken = int(re.search(r"VmPeak:\s+(\d+) kB", status.read()).group(1)) << 10
        shown.key("Escape")
        self.assertEqual(shown.wait_exit(), 0)
        pixels = side * side
        command = e2e.memory_limited([meshview, CAT, "--output", picture, "--size", "%dx%d" % (side, side)],
                                     (taken + 8 * pixels + 3 * pixels // 2) >> 20, env)
        program = self.start(executable=command[0], args=command[1:])
        self.assertEqual(program.wait_exit(), 1, program.lines)
        self.assertEqual(program.texts("err"), ["ModelViewer: Out of memory while reading back the picture"])
        self.assertFalse(os.path.exists(picture))

    def test_a_signal_ends_a_large_picture_at_once_and_leaves_no_file(self):
        """SIGTERM and SIGINT while the picture is drawn and read back, and
        while it is written under its temporary name."""
        folder = self.folder()
        path = os.path.join(folder, "large.png")
        cases = [("drawn", signal.SIGTERM), ("written", signal.SIGINT), ("written", signal.SIGTERM),
                 ("drawn", signal.SIGINT)]
        for moment, number in cases:
            with self.subTest(moment=moment, signal=number.name):
                program = self.start(args=[CAT, "--output", path, "--size", "16384x16384"])
                if moment == "drawn":
                    program.wait_for_line(lambda text: text.startswith("ModelScene: upload: "))
                else:
                    self.wait_for_file(folder, ".picture-", program)
                sent = time.monotonic()
                program.process.send_signal(number)
                status = program.wait_exit(timeout=60)
                waited = time.monotonic() - sent
                self.assertEqual(status, 128 + number, program.lines)
                self.assertLess(waited, SIGNAL_SECONDS, program.lines)
                self.assertEqual(os.listdir(folder), [])
                interrupted = ["ModelViewer: cannot write %s: interrupted" % path]
                self.assertEqual(program.texts("err"), interrupted if moment == "written" else [])
                self.assertFalse([text for text in program.texts("out") if "wrote" in text], program.lines)

    def wait_for_file(self, folder, prefix, program, timeout=60):
        deadline = time.monotonic() + timeout
        while not [name for name in os.listdir(folder) if name.startswith(prefix)]:
            if time.monotonic() > deadline or program.process.poll() is not None:
                raise e2e.E2EError("no file %s* in %s; lines: %r" % (prefix, folder, program.lines))
            time.sleep(0.01)

    def test_the_same_inputs_give_the_same_bytes(self):
        folder = self.folder()
        for args in ([CAT], [CAT, "--color-by", "y", "--colormap", "magma", "--azimuth", "75"]):
            with self.subTest(args=args):
                pictures = []
                for run in range(2):
                    path = os.path.join(folder, "run%d.png" % run)
                    self.picture(*(args + ["--output", path]))
                    with open(path, "rb") as picture:
                        pictures.append(picture.read())
                self.assertEqual(pictures[0], pictures[1])

    def test_camera_options_change_the_picture(self):
        folder = self.folder()
        start, _ = self.draw(folder, "start.png", CAT)
        cases = [("--azimuth", "90"), ("--azimuth", "-40"), ("--elevation", "40"), ("--elevation", "-15"),
                 ("--zoom", "1.5"), ("--zoom", "0.5")]
        areas = {}
        for option, value in cases:
            with self.subTest(option=option, value=value):
                image, _ = self.draw(folder, "moved.png", CAT, option, value)
                self.assertNotEqual(image.rgb, start.rgb)
                areas[option + value] = model_pixels(image)
        # 1.5 times the magnification, 2.25 times the area; half, a quarter.
        self.assertAlmostEqual(areas["--zoom1.5"] / model_pixels(start), 2.25, delta=0.15)
        self.assertAlmostEqual(areas["--zoom0.5"] / model_pixels(start), 0.25, delta=0.03)
        # A whole turn of the eye comes back to the start.
        turned, _ = self.draw(folder, "turned.png", CAT, "--azimuth", "360")
        self.assertEqual(turned.rgb, start.rgb)

    def test_every_zoom_factor_magnifies_as_much_as_asked(self):
        """Seen face on, the plate at the ground's centre grows with the
        zoom factor, up to factors that bring the eye within a hundredth of
        the model's size."""
        folder = self.folder()
        model = self.write_into(folder, "plate.ply", plate_on_ground_ply())
        sides = {}
        for zoom in (25, 50, 100, 400):
            with self.subTest(zoom=zoom):
                image, _ = self.draw(folder, "zoomed.png", model, *(FACE_ON + ["--color-by", "z", "--zoom", str(zoom)]))
                self.assertFalse(yellow(image.pixel(5, 5)), "the ground fills the picture")
                sides[zoom] = sum(1 for rgb in image.pixels() if yellow(rgb)) ** 0.5
        for low, high in ((25, 50), (50, 100), (100, 400)):
            self.assertAlmostEqual(sides[high] / sides[low], high / low, delta=0.1 * high / low, msg=sides)

    def test_the_window_starts_at_the_view_of_the_picture(self):
        folder = self.folder()
        args = [CAT, "--azimuth", "120", "--elevation", "25", "--zoom", "1.3", "--color-by", "z"]
        picture, _ = self.draw(folder, "view.png", *args)
        program = self.start(args=args)
        program.wait_for_line("____ Main: Init OK!")

        # The window's tiles are laid out otherwise than the picture's, which
        # moves a rounding here and there by one level.
        def same(image):
            if (image.width, image.height) != (picture.width, picture.height):
                return False
            differences = [abs(a - b) for a, b in zip(image.rgb, picture.rgb) if a != b]
            return len(differences) < len(picture.rgb) // 1000 and max(differences, default=0) <= 2
        program.screenshot_until(same, timeout=10)
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    # --color-by ---------------------------------------------------------

    def test_colour_by_a_property_or_a_coordinate_in_any_format(self):
        folder = self.folder()
        ramp = [0, 0, 64, 64, 128, 128, 191, 191, 255, 255]
        ply = self.write_into(folder, "strip.ply", strip_ply(ramp))
        stl = self.write_into(folder, "strip.stl", strip_stl())
        obj = self.write_into(folder, "strip.obj", strip_obj())
        cases = [
            ("intensity", ply, ["--color-by", "intensity"], "ModelViewer: colour by intensity from 0 to 255 (viridis)"),
            ("x of PLY", ply, ["--color-by", "x"], "ModelViewer: colour by x from 0 to 4 (viridis)"),
            ("x of STL", stl, ["--color-by", "x"], "ModelViewer: colour by x from 0 to 4 (viridis)"),
            ("x of OBJ", obj, ["--color-by=x"], "ModelViewer: colour by x from 0 to 4 (viridis)"),
        ]
        for name, path, args, line in cases:
            with self.subTest(name):
                image, program = self.draw(folder, "coloured.png", path, *(FACE_ON + args))
                self.assertIn(line, program.texts("out"))
                row = row_colours(image)
                self.assertGreater(len(row), image.width // 4)
                # Dark blue-purple at the left end, through green, to yellow.
                self.assertTrue(bluish_purple(row[2]), row[2])
                self.assertTrue(yellow(row[-3]), row[-3])
                middle = row[len(row) // 2]
                self.assertTrue(middle[1] > middle[0] and middle[1] > 100, middle)
        # Along y the strip changes from bottom to top, not from left to right.
        image, program = self.draw(folder, "by_y.png", stl, *(FACE_ON + ["--color-by", "y"]))
        self.assertIn("ModelViewer: colour by y from 0 to 1 (viridis)", program.texts("out"))
        row = row_colours(image)
        self.assertLess(max(abs(a - b) for a, b in zip(row[2], row[-3])), 6, (row[2], row[-3]))
        column = [image.pixel(image.width // 2, y) for y in range(image.height)
                  if image.pixel(image.width // 2, y) != BACKGROUND]
        self.assertTrue(yellow(column[2]), column[2])
        self.assertTrue(bluish_purple(column[-3]), column[-3])
        # A range far from zero is printed with the digits that tell its ends apart.
        far = self.write_into(folder, "far.ply", far_strip_ply())
        image, program = self.draw(folder, "far.png", far, *(FACE_ON + ["--color-by", "x"]))
        self.assertIn("ModelViewer: colour by x from 500000 to 500000.25 (viridis)", program.texts("out"))

    def test_a_model_far_out_in_doubles_keeps_its_shape(self):
        """The strip, one unit high two thousand million million units out
        along y, where floats step by 2^27: drawn as a strip, not as a line
        the picture does not show."""
        folder = self.folder()
        far = self.write_into(folder, "far.ply", far_strip_ply(x_at=0, x_scale=1, y_at=2e15))
        image, program = self.draw(folder, "far.png", far, *(FACE_ON + ["--color-by", "y"]))
        self.assertIn("ModelViewer: colour by y from 2000000000000000 to 2000000000000001 (viridis)",
                      program.texts("out"))
        column = [image.pixel(image.width // 2, y) for y in range(image.height)
                  if image.pixel(image.width // 2, y) != BACKGROUND]
        self.assertGreater(len(column), image.height // 20, column)
        self.assertTrue(yellow(column[2]), column[2])
        self.assertTrue(bluish_purple(column[-3]), column[-3])

    def test_range_colour_maps_and_values_without_a_number(self):
        folder = self.folder()
        ramp = [0, 0, 64, 64, 128, 128, 191, 191, 255, 255]
        nan = float("nan")
        temperature = [nan, nan, nan, nan, 20.0, 20.0, 30.0, 30.0, 40.0, 40.0]
        ply = self.write_into(folder, "strip.ply", strip_ply(ramp, temperature))

        # Half the range: the right end is the map's middle, not its end.
        image, program = self.draw(folder, "range.png", ply, *(FACE_ON + ["--color-by", "intensity", "--range",
                                                                            "0,510"]))
        self.assertIn("ModelViewer: colour by intensity from 0 to 510 (viridis)", program.texts("out"))
        right = row_colours(image)[-3]
        self.assertFalse(yellow(right), right)
        self.assertTrue(right[1] > right[0] and right[2] > right[0], right)

        # A grey ramp: grey everywhere, darker on the left.
        image, program = self.draw(folder, "grey.png", ply, *(FACE_ON + ["--color-by", "intensity", "--colormap",
                                                                           "grey"]))
        self.assertIn("ModelViewer: colour by intensity from 0 to 255 (grey)", program.texts("out"))
        row = row_colours(image)
        self.assertTrue(all(is_grey(rgb) for rgb in row[2:-2]), row[:: max(1, len(row) // 10)])
        self.assertLess(sum(row[2]), sum(row[-3]) / 3)

        # Magma: near black at the left (with the headlight's highlight on a
        # face turned to the viewer), pale yellow at the right.
        image, _ = self.draw(folder, "magma.png", ply, *(FACE_ON + ["--color-by", "intensity", "--colormap",
                                                                      "magma"]))
        row = row_colours(image)
        self.assertLess(max(row[2]), 75, row[2])
        self.assertTrue(row[-3][0] > 150 and row[-3][1] > 150 and row[-3][2] < row[-3][1], row[-3])

        # The left half has no temperature: grey, and the range is that of
        # the numbers.
        image, program = self.draw(folder, "nan.png", ply, *(FACE_ON + ["--color-by", "temperature"]))
        self.assertIn("ModelViewer: colour by temperature from 20 to 40 (viridis); "
                      "4 vertices without a value are grey", program.texts("out"))
        row = row_colours(image)
        quarter = len(row) // 4
        # The triangles between x = 1 and 2 blend grey into colour.
        self.assertTrue(all(is_grey(rgb) for rgb in row[2:quarter - 4]), row[2:quarter:10])
        self.assertTrue(bluish_purple(row[len(row) // 2 + 4]), row[len(row) // 2 + 4])
        self.assertTrue(yellow(row[-3]), row[-3])

    def test_infinite_values_are_drawn_grey_and_counted(self):
        folder = self.folder()
        inf, nan = float("inf"), float("nan")
        cases = [("infinities", [inf, -inf, 10.0, 10.0, 20.0, 20.0, 30.0, 30.0, 40.0, 40.0],
                  "ModelViewer: colour by temperature from 10 to 40 (viridis); "
                  "2 vertices with non-finite values drawn grey"),
                 ("infinities and NaN", [inf, inf, nan, nan, 20.0, 20.0, 30.0, 30.0, 40.0, 40.0],
                  "ModelViewer: colour by temperature from 20 to 40 (viridis); 2 vertices without a value are grey; "
                  "2 vertices with non-finite values drawn grey"),
                 ("only infinities", [inf] * 10,
                  "ModelViewer: colour by temperature: no vertex has a value (viridis); "
                  "10 vertices with non-finite values drawn grey")]
        for name, temperature, line in cases:
            with self.subTest(name):
                ply = self.write_into(folder, "strip.ply", strip_ply([0] * 10, temperature))
                image, program = self.draw(folder, "inf.png", ply, *(FACE_ON + ["--color-by", "temperature"]))
                self.assertIn(line, program.texts("out"))
                self.assertTrue(is_grey(row_colours(image)[2]), row_colours(image)[2])

    def test_the_colour_map_replaces_an_image_given_with_it(self):
        folder = self.folder()
        strip = self.write_into(folder, "strip.ply", strip_ply([0, 0, 64, 64, 128, 128, 191, 191, 255, 255]))
        image = "texture1.png"
        # The cat has texture coordinates, the strip has none: the map takes
        # the image's place on both.
        for model in (CAT, strip):
            with self.subTest(model=model):
                _, program = self.draw(folder, "mapped.png", model, image, "--color-by", "y")
                self.assertIn("ModelScene: the colour map replaces the image; %s is not used" % image,
                              program.texts("out"))
                self.assertFalse([line for line in program.texts("out") if "texture coordinates" in line],
                                 program.texts("out"))

    def test_properties_a_file_lacks_name_those_it_has(self):
        folder = self.folder()
        ply = self.write_into(folder, "strip.ply", strip_ply([0] * 10, [1.0] * 10))
        stl = self.write_into(folder, "strip.stl", strip_stl())
        cases = [(ply, "colour", "x y z intensity temperature"), (stl, "intensity", "x y z")]
        for path, name, available in cases:
            with self.subTest(path=path):
                program = self.picture(path, "--color-by", name, status=1)
                self.assertEqual(program.texts("err"), [
                    "ModelViewer: %s: The file has no scalar vertex property '%s'; it has: %s" % (path, name, available)])
                self.assertEqual(e2e.Display.windows(self.display), [])


if __name__ == "__main__":
    unittest.main()
