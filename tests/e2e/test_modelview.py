"""meshview MODEL.ply [IMAGE] end to end: the model on screen, mouse and key
controls, files of several kinds, and files it cannot show."""

import array
import math
import os
import struct
import tempfile
import unittest

import corvale_e2e as e2e

BACKGROUND = (41, 46, 56)
CAT = "models/cat.ply"

# A cube of side 2 around (10, 20, 30): eight corners and six quads, each
# counter-clockwise seen from outside.
CUBE_CORNERS = [(x, y, z) for z in (29, 31) for y in (19, 21) for x in (9, 11)]
CUBE_QUADS = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]


def ascii_quad_cube():
    lines = ["ply", "format ascii 1.0", "comment a cube of quads", "element vertex 8",
             "property float x", "property float y", "property float z",
             "element face 6", "property list uchar int vertex_indices", "end_header"]
    lines += ["%g %g %g" % corner for corner in CUBE_CORNERS]
    lines += ["4 %d %d %d %d" % quad for quad in CUBE_QUADS]
    return ("\r\n".join(lines) + "\r\n").encode()


def binary_coloured_cube():
    """Little endian, red corners, properties in another order than usual."""
    header = ("ply\nformat binary_little_endian 1.0\nelement vertex 8\n"
              "property uchar red\nproperty uchar green\nproperty uchar blue\n"
              "property float x\nproperty float y\nproperty float z\n"
              "element face 12\nproperty list uchar uint vertex_indices\nend_header\n").encode()
    body = b"".join(struct.pack("<3B3f", 230, 20, 20, *corner) for corner in CUBE_CORNERS)
    for a, b, c, d in CUBE_QUADS:
        body += struct.pack("<B3I", 3, a, b, c) + struct.pack("<B3I", 3, a, c, d)
    return header + body


def start_view_to_model(point):
    """A point of the framed view's screen plane (x right, y up, z towards
    the viewer) in model coordinates with +y up: the viewer turns the model by
    -30 degrees about y and then raises the view by 20 degrees about x."""
    x, y, z = point
    pitch, yaw = math.radians(-20), math.radians(30)
    y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
    x, z = x * math.cos(yaw) + z * math.sin(yaw), -x * math.sin(yaw) + z * math.cos(yaw)
    return x, y, z


def binary_grid(side):
    """A side x side grid of vertices in two triangles per cell, as a
    little-endian binary PLY: big enough that its drawing order and preview
    take a while to make."""
    header = ("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
              "property float z\nelement face %d\nproperty list uchar int vertex_indices\nend_header\n"
              % (side * side, 2 * (side - 1) ** 2)).encode()
    positions = array.array("f")
    for row in range(side):
        for column in range(side):
            positions.extend((column / side, row / side, 0.05 * math.sin(column * 0.1) * math.cos(row * 0.1)))
    faces = bytearray()
    face = struct.Struct("<Biii")
    for row in range(side - 1):
        for column in range(side - 1):
            corner = row * side + column
            faces += face.pack(3, corner, corner + 1, corner + side + 1)
            faces += face.pack(3, corner, corner + side + 1, corner + side)
    if positions.itemsize != 4 or struct.pack("=I", 1) != struct.pack("<I", 1):
        raise unittest.SkipTest("the grid is written on little-endian machines only")
    return header + positions.tobytes() + bytes(faces)


def big_endian_point_cloud(face_on=False):
    """A ring of points with no faces, big endian doubles: in the model's xy
    plane, or in the plane of the screen at the framed view."""
    points = [(math.cos(i * 0.1), math.sin(i * 0.1), 0.0) for i in range(63)]
    if face_on:
        points = [start_view_to_model(p) for p in points]
    header = ("ply\nformat binary_big_endian 1.0\nelement vertex %d\n"
              "property double x\nproperty double y\nproperty double z\nend_header\n" % len(points)).encode()
    return header + b"".join(struct.pack(">3d", *p) for p in points)


def binary_triangle(leg, corner=(0.0, 0.0, 0.0), kind="float"):
    """One triangle with legs of that length along x and y, as floats or
    doubles."""
    x, y, z = corner
    header = (f"ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty {kind} x\nproperty {kind} y\n"
              f"property {kind} z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n").encode()
    corners = [(x, y, z), (x + leg, y, z), (x, y + leg, z)]
    packing = "<3d" if kind == "double" else "<3f"
    return header + b"".join(struct.pack(packing, *c) for c in corners) + struct.pack("<B3i", 3, 0, 1, 2)


def model_pixels(image):
    return sum(1 for rgb in image.pixels(step=2) if rgb != BACKGROUND)


def silhouette_box(image):
    """Left, top, right, bottom of the pixels that are not background."""
    xs, ys = [], []
    for y in range(image.height):
        for x in range(0, image.width):
            if image.pixel(x, y) != BACKGROUND:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


class ModelViewTest(e2e.ProgramTestCase):
    program_name = "meshview"

    def write(self, name, data):
        folder = tempfile.mkdtemp(prefix="corvale-models-")
        self.addCleanup(lambda: [os.remove(os.path.join(folder, f)) for f in os.listdir(folder)]
                        and os.rmdir(folder))
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def show(self, *args):
        program = self.start(args=args)
        program.wait_for_line("____ Main: Init OK!")
        return program

    def still(self, program, condition=lambda image: True):
        """The picture once it has been drawn and holds still."""
        previous = [None]

        def settled(image):
            same = previous[0] is not None and image.rgb == previous[0].rgb
            previous[0] = image
            return same and model_pixels(image) > 0 and condition(image)
        return program.screenshot_until(settled)

    def draw(self, *args):
        """The picture that --output draws of the start view, in the window's
        size."""
        path = self.write("picture.png", b"")
        program = self.start(args=list(args) + ["--output", path])
        self.assertEqual(program.wait_exit(), 0, program.lines)
        self.assertEqual(program.texts("err"), [])
        return e2e.Image.from_png(path)

    def quit(self, program):
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(program.texts("err"), [])

    def test_cat_is_shown_and_follows_drag_reset_and_wireframe(self):
        program = self.show(CAT)
        self.assertEqual(program.title(), "Corvale v0.2 - cat.ply")
        out = program.texts("out")
        self.assertIn("ModelViewer: Loading " + CAT, out)
        self.assertTrue(any(line.startswith("ModelViewer: ascii, 15710 vertices, 31268 triangles, "
                                            "attributes: positions normals texcoords") for line in out), out)
        self.assertTrue(any(line.startswith("ModelViewer: PLY loading: ") and line.endswith("ms") for line in out))
        # The cube demo's scene shares the program; its shaders are not this mode's.
        self.assertFalse([line for line in out if "basic.vert" in line or "basic.frag" in line], out)

        framed = self.still(program)
        self.assertEqual((framed.width, framed.height), (800, 600))
        # The cat where the background was: in the middle, not at the corners,
        # and neither a speck nor the whole window.
        self.assertNotEqual(framed.pixel(400, 300), BACKGROUND)
        for corner in ((0, 0), (799, 0), (0, 599), (799, 599)):
            self.assertEqual(framed.pixel(*corner), BACKGROUND)
        share = model_pixels(framed) / (400 * 300)
        self.assertTrue(0.05 < share < 0.8, share)

        # The view holds still while nobody touches it.
        self.assertEqual(program.screenshot().rgb, framed.rgb)

        program.drag(1, (400, 300), (520, 260))
        turned = program.screenshot_until(lambda image: image.rgb != framed.rgb)
        turned = self.still(program)
        self.assertNotEqual(turned.rgb, framed.rgb)
        # The left button drags here: no line for every press of it.
        self.assertNotIn("Main: Left MOUSE button pressed:", program.texts("out"))

        start = program.line_count()
        program.key("r")
        program.wait_for_line("Main: r pressed: view reset", after=start)
        program.screenshot_until(lambda image: image.rgb == framed.rgb)

        program.key("w")
        program.wait_for_line("Main: w pressed: wireframe on", after=start)
        wire = self.still(program, lambda image: image.rgb != framed.rgb)
        self.assertLess(model_pixels(wire), model_pixels(framed))
        self.assertGreater(model_pixels(wire), model_pixels(framed) // 20)
        program.key("w")
        program.wait_for_line("Main: w pressed: wireframe off", after=start)
        program.screenshot_until(lambda image: image.rgb == framed.rgb)
        self.quit(program)

    def test_wheel_and_right_drag_zoom(self):
        program = self.show(CAT)
        framed = self.still(program)
        program.wheel(4, notches=3)
        closer = self.still(program, lambda image: image.rgb != framed.rgb)
        self.assertGreater(model_pixels(closer), model_pixels(framed))

        program.drag(3, (400, 300), (400, 420))
        farther = self.still(program, lambda image: image.rgb != closer.rgb)
        self.assertLess(model_pixels(farther), model_pixels(closer))

        program.wheel(5, notches=2)
        self.still(program, lambda image: model_pixels(image) < model_pixels(farther))
        self.quit(program)

    def test_middle_drag_moves_the_picture_with_the_pointer(self):
        # The ring lies in the screen plane at the depth of its centre, so all
        # of it moves as far as the pointer.
        program = self.show(self.write("ring.ply", big_endian_point_cloud(face_on=True)))
        framed = self.still(program)
        left, top, right, bottom = silhouette_box(framed)
        self.assertAlmostEqual(right - left, bottom - top, delta=2)
        program.drag(2, (400, 300), (460, 285))
        panned = self.still(program, lambda image: image.rgb != framed.rgb)
        moved = silhouette_box(panned)
        for before, after, shift in zip((left, top, right, bottom), moved, (60, -15, 60, -15)):
            self.assertAlmostEqual(after - before, shift, delta=1, msg="%r -> %r" % ((left, top, right, bottom), moved))
        self.quit(program)

    def test_orbit_after_a_pan_turns_around_the_centre(self):
        # A half turn about the up axis maps a ring in the model's xy plane
        # onto itself, wherever the pan has put it.
        program = self.show(self.write("ring.ply", big_endian_point_cloud()))
        framed = self.still(program)
        program.drag(2, (400, 300), (460, 285))
        panned = self.still(program, lambda image: image.rgb != framed.rgb)
        moved = silhouette_box(panned)
        program.drag(1, (100, 300), (100 + 450, 300), steps=15)
        turned = self.still(program, lambda image: image.rgb != panned.rgb)
        for before, after in zip(moved, silhouette_box(turned)):
            self.assertAlmostEqual(before, after, delta=2)
        self.quit(program)

    def test_files_of_other_kinds(self):
        cases = [
            ("quads.ply", ascii_quad_cube(), "ModelViewer: ascii, 8 vertices, 12 triangles, attributes: positions"),
            ("coloured.ply", binary_coloured_cube(),
             "ModelViewer: binary_little_endian, 8 vertices, 12 triangles, attributes: positions colors"),
            ("ring.ply", big_endian_point_cloud(),
             "ModelViewer: binary_big_endian, 63 vertices, 0 triangles (point cloud), attributes: positions"),
        ]
        for name, data, summary in cases:
            with self.subTest(name):
                program = self.show(self.write(name, data))
                self.assertIn(summary, program.texts("out"))
                self.assertIn("Corvale v0.2 - " + name, program.title())
                image = self.still(program)
                if name == "coloured.ply":
                    red = [rgb for rgb in image.pixels(step=4) if rgb != BACKGROUND]
                    self.assertTrue(all(r > 2 * max(g, b) for r, g, b in red),
                                    [rgb for rgb in red if rgb[0] <= 2 * max(rgb[1:])][:10])
                if name == "ring.ply":
                    # Discs along a circle: the middle stays empty.
                    self.assertEqual(image.pixel(400, 300), BACKGROUND)
                    self.assertIn("ModelScene: point size 10 px (+ and - change it)", program.texts("out"))
                    self.assertLess(model_pixels(image), 63 * 100 // 4)
                else:
                    self.assertNotEqual(image.pixel(400, 300), BACKGROUND)
                self.quit(program)

    def test_models_of_any_scale_are_framed(self):
        """From the float limits down to the smallest normal floats, and far
        from the origin, also where only doubles hold the shape: the triangle
        fills the view as a unit one does."""
        cases = [("unit", 1.0, (0.0, 0.0, 0.0), "float"), ("1e19", 1e19, (0.0, 0.0, 0.0), "float"),
                 ("float limits", 3.0e38, (-1.5e38, -1.5e38, 0.0), "float"),
                 ("1e-23", 1e-23, (0.0, 0.0, 0.0), "float"),
                 ("smallest normal", 1.1754944e-38, (0.0, 0.0, 0.0), "float"),
                 ("far away", 1.0, (4e6, -4e6, 4e6), "float"),
                 ("far away in doubles", 0.001, (1e7, -1e7, 1e7), "double"),
                 ("float limits in doubles", 6.0e38, (-3e38, -3e38, 0.0), "double")]
        areas = {}
        for name, leg, corner, kind in cases:
            with self.subTest(name):
                areas[name] = model_pixels(self.draw(self.write("triangle.ply", binary_triangle(leg, corner, kind))))
        for name, area in areas.items():
            self.assertAlmostEqual(area / areas["unit"], 1.0, delta=0.05, msg=(name, areas))

    def test_a_model_without_finite_extent_is_refused_naming_the_vertex(self):
        program = self.start(args=[self.write("inf.ply", binary_triangle(float("inf")))])
        self.assertEqual(program.wait_exit(), 1)
        err = program.texts("err")
        self.assertEqual(len(err), 1, err)
        self.assertIn("Vertex 1 has an infinite x coordinate", err[0])

    def test_window_keeps_the_aspect_when_resized(self):
        # Narrower, wider and taller than the first window, and less tall:
        # the picture must fill the whole new window, not the first one's area.
        sizes = [(450, 600), (1000, 700), (800, 333), (641, 901)]
        program = self.show(self.write("cube.ply", ascii_quad_cube()))
        left, top, right, bottom = silhouette_box(self.still(program))
        # The cube keeps the shape of its silhouette and its place around the
        # window's centre, in proportion to the window's narrower side.
        def place(box, width, height):
            left, top, right, bottom = box
            side = min(width, height)
            return (right - left) / (bottom - top), ((left + right) / 2 - width / 2) / side, \
                ((top + bottom) / 2 - height / 2) / side
        first = place((left, top, right, bottom), 800, 600)
        for width, height in sizes:
            with self.subTest(size=(width, height)):
                program.resize(width, height)
                image = self.still(program, lambda image: (image.width, image.height) == (width, height))
                for now, then in zip(place(silhouette_box(image), width, height), first):
                    self.assertAlmostEqual(now, then, delta=0.05)
        self.quit(program)

    def test_each_quit_input_ends_with_status_zero(self):
        quits = {"q": lambda p: p.key("q"), "close request": lambda p: p.request_close()}
        for name, quit_program in quits.items():
            with self.subTest(name):
                program = self.show(CAT)
                self.still(program)
                quit_program(program)
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.texts("err"), [])

    def test_bundled_texture_is_found_from_any_working_folder(self):
        folder = tempfile.mkdtemp(prefix="corvale-cwd-")
        self.addCleanup(os.rmdir, folder)
        program = self.start(cwd=folder, args=(os.path.join(e2e.run_dir(), CAT),))
        program.wait_for_line("____ Main: Init OK!")
        self.still(program)
        self.assertEqual(program.texts("err"), [])
        self.quit(program)

    def test_unreadable_image_leaves_the_model_untextured(self):
        image = self.write("broken.png", b"not an image at all")
        program = self.show(CAT, image)
        # Standard error is read apart from standard output: its line may
        # come in after "Init OK!".
        program.wait_for_line(lambda text: image in text, stream="err")
        self.assertNotEqual(self.still(program).pixel(400, 300), BACKGROUND)
        err = program.texts("err")
        self.assertEqual(len(err), 1, err)
        self.assertIn("untextured", err[0])
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_files_it_cannot_read_end_with_their_message_and_status_one(self):
        cases = [
            ("missing", None),
            ("not a PLY file", b"solid cube\nfacet normal 0 0 1\n"),
            ("index out of range", b"ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                   b"property float y\nproperty float z\nelement face 1\n"
                                   b"property list uchar int vertex_indices\nend_header\n"
                                   b"0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"),
            ("truncated binary body", binary_coloured_cube()[:-20]),
        ]
        for name, data in cases:
            with self.subTest(name):
                path = "/nonexistent/model.ply" if data is None else self.write("bad.ply", data)
                program = self.start(args=[path])
                self.assertEqual(program.wait_exit(), 1)
                err = program.texts("err")
                self.assertEqual(len(err), 1, err)
                self.assertTrue(err[0].startswith("ModelViewer: %s: " % path), err)
                self.assertGreater(len(err[0]), len("ModelViewer: %s: " % path) + 5, err)
                self.assertNotIn("____ Main: Init OK!", program.texts("out"))

    def test_bad_command_lines_end_with_the_reason_and_the_usage(self):
        cases = [(["--frobnicate", CAT], "meshview: unknown option --frobnicate"),
                 (["--up", "sideways", CAT], 'meshview: --up takes +x, -x, +y, -y, +z or -z, not "sideways"'),
                 ([CAT, "--crease"], "meshview: --crease needs a value"),
                 (["--crease", "200", CAT], 'meshview: --crease takes an angle from 0 to 180 degrees, not "200"'),
                 ([CAT, "--size", "64x64"], "meshview: --size goes with --output"),
                 ([CAT, "--color-by", "y", "--range", "3,2"],
                  'meshview: --range takes MIN,MAX with MIN below MAX, not "3,2"'),
                 ([CAT, CAT, "--output", "two.png"], "meshview: --output draws one model, not 2"),
                 ([CAT, "--output", "cat.jpg"],
                  'meshview: --output writes PNG pictures; the name must end in .png, not "cat.jpg"')]
        for args, message in cases:
            with self.subTest(args=args):
                program = self.start(args=args)
                self.assertEqual(program.wait_exit(), 1)
                err = program.texts("err")
                self.assertEqual(err[0], message)
                self.assertIn("usage: meshview [OPTIONS] MODEL [MODEL...] [IMAGE]", err)
                self.assertEqual(program.texts("out"), [])

    def test_help_prints_the_usage_every_option_and_the_controls(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag):
                program = self.start(args=[flag])
                self.assertEqual(program.wait_exit(), 0)
                out = "\n".join(program.texts("out"))
                for text in ("usage: meshview [OPTIONS] MODEL [MODEL...] [IMAGE]", "--crease DEGREES", "--up AXIS",
                             "--output FILE", "--size WxH", "--azimuth DEGREES", "--elevation DEGREES",
                             "--zoom FACTOR", "--color-by NAME", "--colormap MAP", "--range MIN,MAX",
                             "-h, --help", "Controls:", "Right, Left", "+ and -"):
                    self.assertIn(text, out)
                self.assertEqual(program.texts("err"), [])

    def test_h_prints_the_controls(self):
        program = self.show(CAT)
        self.still(program)
        start = program.line_count()
        program.key("h")
        program.wait_for_line(lambda text: text.strip().startswith("Escape, q"), after=start)
        lines = [line.text for line in program.lines[start:]]
        self.assertEqual(lines[0], "Controls:")
        self.assertTrue(any(line.strip().startswith("Right, Left") for line in lines), lines)
        self.quit(program)

    def test_several_files_step_with_the_arrows_and_skip_what_cannot_be_read(self):
        cube = self.write("cube.ply", ascii_quad_cube())
        bad = self.write("bad.ply", b"ply\nformat ascii 1.0\nelement vertex 3\n")
        ring = self.write("ring.ply", big_endian_point_cloud())
        paths = {"cube.ply": cube, "ring.ply": ring}
        program = self.show(bad, cube, ring)
        # The first file that can be read opens; the one before it is reported.
        self.assertEqual(program.title(), "Corvale v0.2 - cube.ply")
        self.assertEqual(len(program.texts("err")), 1)
        self.assertTrue(program.texts("err")[0].startswith("ModelViewer: %s: " % bad))
        cube_image = self.still(program)

        steps = [("Right", "ring.ply", 0), ("Right", "cube.ply", 1), ("Left", "ring.ply", 2), ("Left", "cube.ply", 2)]
        for key, name, bad_lines in steps:
            with self.subTest(key=key, to=name):
                start = program.line_count()
                program.key(key)
                program.wait_for_line("ModelViewer: Loading " + paths[name], after=start)
                self.assertEqual(program.title_becomes("Corvale v0.2 - " + name), "Corvale v0.2 - " + name)
                image = self.still(program, lambda image: (image.rgb == cube_image.rgb) == (name == "cube.ply"))
                # Framed afresh: the model fills the view as it did first.
                self.assertNotEqual(model_pixels(image), 0)
                errors = [text for text in program.texts("err") if text.startswith("ModelViewer: %s: " % bad)]
                self.assertEqual(len(errors), 1 + bad_lines)
        self.quit_expecting_errors(program, 3)

    def quit_expecting_errors(self, program, count):
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(len(program.texts("err")), count)

    def test_a_single_model_has_no_other_to_step_to(self):
        program = self.show(CAT)
        framed = self.still(program)
        start = program.line_count()
        program.key("Right")
        program.wait_for_line("ModelViewer: no other model to show", after=start)
        self.assertEqual(program.screenshot().rgb, framed.rgb)
        self.quit(program)

    def test_input_is_answered_while_a_big_model_is_refined(self):
        program = self.show(self.write("grid.ply", binary_grid(600)))
        start = program.line_count()
        program.key("Right")
        answered = program.wait_for_line("ModelViewer: no other model to show", after=start)
        refined = program.wait_for_line(lambda text: text.startswith("ModelScene: drawing order"), timeout=60)
        self.assertLess(answered, refined, program.texts("out"))
        self.quit(program)

    def test_a_model_without_vertices_is_called_empty_and_refused(self):
        header = "ply\nformat %s 1.0\nelement vertex 0\nproperty float x\nproperty float y\nproperty float z\n"
        faces = "element face 0\nproperty list uchar int vertex_indices\n"
        cases = [("ascii", (header % "ascii" + "end_header\n").encode()),
                 ("binary_little_endian", (header % "binary_little_endian" + faces + "end_header\n").encode())]
        for name, data in cases:
            with self.subTest(name):
                path = self.write("empty.ply", data)
                program = self.start(args=[path])
                self.assertEqual(program.wait_exit(), 1)
                self.assertIn("ModelViewer: %s, 0 vertices, 0 triangles (empty), attributes: positions" % name,
                              program.texts("out"))
                self.assertFalse([line for line in program.texts("out") if "point cloud" in line], program.lines)
                self.assertEqual(program.texts("err"), ["ModelViewer: %s: The file holds no vertices to show" % path])

    def test_status_one_only_when_no_file_can_be_read(self):
        bad = self.write("bad.ply", b"not a model\n")
        program = self.start(args=[bad, "/nonexistent/model.ply"])
        self.assertEqual(program.wait_exit(), 1)
        err = program.texts("err")
        self.assertEqual(len(err), 2, err)
        self.assertTrue(err[0].startswith("ModelViewer: %s: " % bad), err)
        self.assertTrue(err[1].startswith("ModelViewer: /nonexistent/model.ply: "), err)
        self.assertNotIn("____ Main: Init OK!", program.texts("out"))

    def test_plus_and_minus_size_the_points(self):
        program = self.show(self.write("ring.ply", big_endian_point_cloud()))
        first = self.still(program)
        sizes = [("minus", "-", 9), ("KP_Subtract", "-", 8), ("plus", "+", 9), ("KP_Add", "+", 10), ("plus", "+", 11)]
        previous = first
        for key, sign, size in sizes:
            with self.subTest(key=key):
                start = program.line_count()
                program.key(key)
                program.wait_for_line("Main: %s pressed: point size %d px" % (sign, size), after=start)
                image = self.still(program, lambda image: image.rgb != previous.rgb)
                grew = model_pixels(image) > model_pixels(previous)
                self.assertEqual(grew, sign == "+", key)
                previous = image
        self.quit(program)

    def test_up_axis_turns_a_z_up_model_upright(self):
        # A tall thin box along z: with --up +z it stands upright, taller than
        # wide; with the default up axis it lies along the line of sight.
        corners = [(x, y, z) for z in (0, 4) for y in (0, 1) for x in (0, 1)]
        lines = ["ply", "format ascii 1.0", "element vertex 8", "property float x", "property float y",
                 "property float z", "element face 6", "property list uchar int vertex_indices", "end_header"]
        lines += ["%g %g %g" % c for c in corners] + ["4 %d %d %d %d" % q for q in CUBE_QUADS]
        tower = self.write("tower.ply", ("\n".join(lines) + "\n").encode())
        shapes = {}
        for args in (["--up", "+z"], ["--up=-z"], []):
            with self.subTest(args=args):
                left, top, right, bottom = silhouette_box(self.draw(*(args + [tower])))
                shapes[" ".join(args)] = (bottom - top) / (right - left)
        self.assertGreater(shapes["--up +z"], 2.0, shapes)
        self.assertGreater(shapes["--up=-z"], 2.0, shapes)
        self.assertLess(shapes[""], 1.5, shapes)

    def test_a_drag_that_leaves_the_window_keeps_turning_until_released(self):
        program = self.show(self.write("cube.ply", ascii_quad_cube()))
        framed = self.still(program)
        window = program.window()
        geometry = program._tool("xdotool", "getwindowgeometry", window).stdout.decode()
        left = int(geometry.split("Position: ")[1].split(",")[0])
        program.point_at(400, 300)
        with program.holding(1):
            # A hand starts with a short move. The program reads that motion
            # only after the press, so once the picture answers it the
            # pointer is grabbed: a jump past the edge before then would be
            # read before the grab, with the pointer left at the edge.
            program.point_at(420, 300)
            started = program.screenshot_until(lambda image: image.rgb != framed.rgb)
            # Past the right edge: the grabbed pointer stays inside the window.
            program.point_at(1100, 300)
            program.screenshot_until(lambda image: image.rgb != started.rgb)
            self.assertLess(program.pointer()[0], left + 800, "the pointer left the window during the drag")
            inside = self.still(program)
            # Pushing on past the edge still turns the model.
            program.point_at(1500, 300)
            program.point_at(1900, 300)
            further = program.screenshot_until(lambda image: image.rgb != inside.rgb)
        released = self.still(program)
        # Let go, the pointer is free again.
        program.point_at(1100, 300)
        self.assertGreaterEqual(program.pointer()[0], left + 800)
        self.assertNotEqual(further.rgb, framed.rgb)
        self.assertEqual(program.screenshot().rgb, released.rgb)
        self.quit(program)


if __name__ == "__main__":
    unittest.main(verbosity=2)
