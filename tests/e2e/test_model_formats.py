"""meshview with STL and OBJ files end to end: binary and ASCII STL found by
their content, an OBJ drawn in its materials' colours and image, and the
files it refuses or shows without what they lack."""

import os
import struct
import subprocess
import unittest
import zlib

import corvale_e2e as e2e

BACKGROUND = (41, 46, 56)

# A cube of side 2 around the origin as twelve triangles.
CUBE_CORNERS = [(x, y, z) for z in (-1, 1) for y in (-1, 1) for x in (-1, 1)]
CUBE_QUADS = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
CUBE_TRIANGLES = [t for a, b, c, d in CUBE_QUADS for t in ((a, b, c), (a, c, d))]

# A tetrahedron, split over two solids of an ASCII STL.
TETRA_CORNERS = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)]
TETRA_TRIANGLES = [(0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3)]


def binary_stl(corners, triangles, header=b"solid binary file whose header starts like text"):
    """Facet normals zero, as many writers leave them."""
    body = b"".join(struct.pack("<12fH", 0, 0, 0, *corners[a], *corners[b], *corners[c], 0)
                    for a, b, c in triangles)
    return header.ljust(80, b" ") + struct.pack("<I", len(triangles)) + body


def ascii_stl_two_solids():
    """Keywords in capitals in the second solid, one facet without a normal."""
    lines = ["solid first"]
    for i, (a, b, c) in enumerate(TETRA_TRIANGLES):
        if i == 2:
            lines += ["endsolid first", "SOLID second"]
        facet = "  facet" if i == 1 else "  facet normal 0 0 0"
        lines += [facet if i < 2 else facet.upper(), "    outer loop"]
        lines += ["      vertex %g %g %g" % TETRA_CORNERS[k] for k in (a, b, c)]
        lines += ["    endloop", "  endfacet"]
    lines.append("ENDSOLID second")
    return ("\n".join(lines) + "\n").encode()


def png(width, height, pixel):
    """An 8-bit RGB PNG whose pixel(x, y) gives (r, g, b), row 0 at the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


RED, BLUE = (230, 20, 20), (20, 20, 230)

# Two unit quads side by side in the xy plane, as one face of four corners
# each: the left one textured (the image upright: t counts upwards from its
# bottom row), the right one in its material's green.
TWO_QUADS_OBJ = """# two quads
mtllib {mtl}
v -1.1 -0.5 0
v -0.1 -0.5 0
v -0.1 0.5 0
v -1.1 0.5 0
v 0.1 -0.5 0
v 1.1 -0.5 0
v 1.1 0.5 0
v 0.1 0.5 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl pictured
f 1/1 2/2 3/3 4/4
usemtl green
f 5/1 6/2 7/3 8/4
"""

TWO_MATERIALS_MTL = """newmtl pictured
Kd 1 1 1
map_Kd {image}

newmtl green
Kd 0.1 0.9 0.1
"""


def red_over_blue(x, y):
    """The image's top half red, its bottom half blue."""
    return RED if y < 4 else BLUE


def dominant(rgb):
    """'red', 'green', 'blue' when one channel is over twice each other one."""
    for name, i in (("red", 0), ("green", 1), ("blue", 2)):
        if rgb[i] > 2 * max(rgb[j] for j in range(3) if j != i):
            return name
    return None


def model_pixels(image):
    return [rgb for rgb in image.pixels(step=2) if rgb != BACKGROUND]


def mean_row(image, colour):
    rows = [y for y in range(0, image.height, 2) for x in range(0, image.width, 2)
            if dominant(image.pixel(x, y)) == colour]
    return sum(rows) / len(rows)


def colour_shares(image):
    """The share of the model's pixels that each dominant colour has."""
    pixels = model_pixels(image)
    shares = {}
    for rgb in pixels:
        name = dominant(rgb)
        shares[name] = shares.get(name, 0) + 1 / len(pixels)
    return shares


class ModelFormatsTest(e2e.ProgramTestCase):
    program_name = "meshview"

    def show(self, *args):
        program = self.start(args=args)
        program.wait_for_line("____ Main: Init OK!")
        return program

    def still(self, program):
        """The picture once the model is drawn and holds still."""
        previous = [None]

        def settled(image):
            same = previous[0] is not None and image.rgb == previous[0].rgb
            previous[0] = image
            return same and model_pixels(image)
        return program.screenshot_until(settled)

    def quit(self, program):
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def two_quads(self, mtl_text=TWO_MATERIALS_MTL, image="checks.png"):
        """The OBJ of two quads in a folder of its own, with its .mtl file and
        image (PNG, or JPEG by its name) where they are wanted; returns the
        OBJ's path."""
        folder = self.folder()
        if mtl_text is not None:
            self.write_into(folder, "two.mtl", mtl_text.format(image=image or "checks.png"))
        if image:
            path = self.write_into(folder, image, png(8, 8, red_over_blue))
            if image.endswith(".jpg"):
                subprocess.run([e2e.CONVERT, "png:" + path, "-quality", "95", "jpg:" + path], check=True,
                               timeout=e2e.DEFAULT_TIMEOUT)
        return self.write_into(folder, "quads.obj", TWO_QUADS_OBJ.format(mtl="two.mtl"))

    def test_stl_files_are_read_by_their_content(self):
        """A binary STL whose header starts with "solid" and an ASCII STL of
        two solids under a name that says nothing: both are shown as solid
        shapes with the normals made for them, flat faces kept flat. The
        start view sees three faces of the cube and the slanted face of the
        tetrahedron, whose others face away."""
        folder = self.folder()
        cases = [
            ("cube.stl", binary_stl(CUBE_CORNERS, CUBE_TRIANGLES),
             "ModelViewer: stl_binary, 8 vertices, 12 triangles, attributes: positions", 16, 3),
            ("tetrahedron.txt", ascii_stl_two_solids(),
             "ModelViewer: stl_ascii, 4 vertices, 4 triangles, attributes: positions", 8, 1),
        ]
        for name, data, summary, split, faces_seen in cases:
            with self.subTest(name):
                path = self.write_into(folder, name, data)
                program = self.show(path)
                out = program.texts("out")
                self.assertIn("ModelViewer: Loading " + path, out)
                self.assertIn(summary, out)
                self.assertTrue(any(line.startswith("ModelViewer: STL loading: ") and line.endswith("ms")
                                    for line in out), out)
                self.assertTrue(any(line.startswith("ModelViewer: normals with a crease angle of 40 degrees "
                                                    "(%d vertices split off): " % split) for line in out), out)
                self.assertEqual(program.title(), "Corvale v0.2 - " + name)
                image = self.still(program)
                self.assertNotEqual(image.pixel(400, 300), BACKGROUND)
                # Each face seen is one shade: a few colours cover the model.
                counts = {}
                for rgb in model_pixels(image):
                    counts[rgb] = counts.get(rgb, 0) + 1
                largest = sorted(counts.values(), reverse=True)
                self.assertGreater(sum(largest[:faces_seen]), 0.9 * sum(largest), largest[:8])
                self.assertGreater(largest[faces_seen - 1], 0.1 * sum(largest), largest[:8])
                self.quit(program)
                self.assertEqual(program.texts("err"), [])

    def test_obj_is_drawn_in_its_materials_colour_and_image(self):
        for image in ("checks.png", "checks.jpg"):
            with self.subTest(image):
                program = self.show(self.two_quads(image=image))
                out = program.texts("out")
                self.assertIn("ModelViewer: obj, 8 vertices, 4 triangles, attributes: positions texcoords", out)
                self.assertTrue(any(line.startswith("ModelViewer: OBJ loading: ") for line in out), out)
                self.assertEqual(program.title(), "Corvale v0.2 - quads.obj")
                image = self.still(program)
                shares = colour_shares(image)
                # The image's two halves on the left quad, upright, the
                # material's green on the right one, and next to nothing else.
                for colour in ("red", "blue"):
                    self.assertGreater(shares.get(colour, 0), 0.15, shares)
                self.assertLess(mean_row(image, "red") + 40, mean_row(image, "blue"))
                self.assertGreater(shares.get("green", 0), 0.3, shares)
                self.assertLess(shares.get(None, 0), 0.05, shares)
                self.quit(program)
                self.assertEqual(program.texts("err"), [])

    def test_stepping_between_formats_shows_each_in_its_own_colours(self):
        """The arrows step from an STL past a file of no known format to an
        OBJ, which brings its material images along, and back."""
        obj = self.two_quads()
        folder = os.path.dirname(obj)
        stl = self.write_into(folder, "cube.stl", binary_stl(CUBE_CORNERS, CUBE_TRIANGLES))
        notes = self.write_into(folder, "notes.txt", b"not a model\n")
        program = self.show(stl, notes, obj)
        self.assertEqual(program.title(), "Corvale v0.2 - cube.stl")
        cube = self.still(program)
        self.assertEqual(set(colour_shares(cube)), {None})
        steps = [("Right", obj, 1), ("Left", stl, 2), ("Left", obj, 2)]
        for key, path, refusals in steps:
            with self.subTest(key=key, to=path):
                start = program.line_count()
                program.key(key)
                program.wait_for_line("ModelViewer: Loading " + path, after=start)
                title = "Corvale v0.2 - " + os.path.basename(path)
                self.assertEqual(program.title_becomes(title), title)
                image = program.screenshot_until(lambda image: (image.rgb == cube.rgb) == (path == stl))
                image = self.still(program)
                if path == obj:
                    self.assertEqual({"red", "green", "blue"} - set(colour_shares(image)), set())
                refused = [text for text in program.texts("err") if text.startswith("ModelViewer: %s: " % notes)]
                self.assertEqual(len(refused), refusals)
        self.quit(program)

    def test_files_it_cannot_read_end_with_their_message_and_status_one(self):
        cases = [
            ("notes.txt", b"These are notes, not a model.\n", "Unknown model format (not PLY, STL or OBJ)"),
            ("empty.stl", b"", "The file is empty"),
            ("short.stl", binary_stl(CUBE_CORNERS, CUBE_TRIANGLES)[:-10],
             "The binary STL declares 12 facets, 684 bytes, but the file has 674"),
            ("square.stl", b"solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                           b"vertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid s\n",
             "Line 7: facet 1 has more than 3 vertices"),
            ("nan.stl", b"solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\n"
                        b"vertex 1 1 0\nendloop\nendfacet\nendsolid s\n",
             "Line 5: facet 1, vertex 2: 'nan' is not a finite number"),
            ("beyond.obj", b"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",
             "Line 4: the face corner '4' refers to vertex 4, but 3 come before this line: the file does not have it"),
            ("far.obj", b"v 0 0 0\nv inf 0 0\nv 0 1 0\nf 1 2 3\n",
             "Vertex 1 has an infinite x coordinate; the model has no finite extent"),
            ("no facets.stl", b"solid nothing\nendsolid nothing\n", "The file holds no vertices to show"),
            ("no vertices.ply", b"ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\nproperty float y\n"
                                b"property float z\nend_header\n", "The file holds no vertices to show"),
        ]
        folder = self.folder()
        for name, data, message in cases:
            with self.subTest(name):
                path = self.write_into(folder, name, data)
                program = self.start(args=[path])
                self.assertEqual(program.wait_exit(), 1)
                self.assertEqual(program.texts("err"), ["ModelViewer: %s: %s" % (path, message)])
                self.assertNotIn("____ Main: Init OK!", program.texts("out"))

    def test_missing_materials_are_warnings_and_the_model_is_shown_without_them(self):
        """What is missing is named on standard error; the program runs on and
        ends with status 0."""
        warning = "ModelViewer: {path}: warning: "
        cases = [
            ("no .mtl file", dict(mtl_text=None),
             [warning + "material library two.mtl: cannot open {folder}/two.mtl (No such file or directory); "
              "its materials are missing",
              warning + "no material library declares the materials pictured, green; their faces have no material"],
             {"green": 0, "red": 0, "blue": 0}),
            ("no image", dict(image=None),
             [warning + "material pictured: no image file {folder}/checks.png; the material is untextured"],
             {"green": 0.3, "red": 0, "blue": 0}),
            ("an image that is none", dict(image="broken.png"),
             ["ModelScene: cannot read the image {folder}/broken.png (not a PNG or JPEG image); "
              "its material group is shown untextured"],
             {"green": 0.3, "red": 0, "blue": 0}),
        ]
        for name, files, errors, least_shares in cases:
            with self.subTest(name):
                path = self.two_quads(**files)
                folder = os.path.dirname(path)
                if name == "an image that is none":
                    self.write_into(folder, "broken.png", b"not an image at all")
                program = self.show(path)
                image = self.still(program)
                self.quit(program)
                expected = [e.format(path=path, folder=folder) for e in errors]
                self.assertEqual(program.texts("err"), expected)
                shares = colour_shares(image)
                for colour, least in least_shares.items():
                    if least:
                        self.assertGreater(shares.get(colour, 0), least, shares)
                    else:
                        self.assertLess(shares.get(colour, 0), 0.01, shares)
                # The untextured quad in a light neutral colour: neither black
                # nor any image's colours.
                self.assertGreater(shares.get(None, 0), 0.3, shares)
                plain = [rgb for rgb in model_pixels(image) if dominant(rgb) is None]
                self.assertEqual([rgb for rgb in plain if max(rgb) < 60 or max(rgb) - min(rgb) > 24][:5], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
