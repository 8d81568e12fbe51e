"""meshview's images end to end: one file read once however its materials
spell its path, the images beyond what one model may decode left out with
a warning, those larger than the driver's largest texture refused by their
headers, the model shown in its materials' colours, with the program's peak
memory read from /proc, and an image that is no regular file named so. The
images are made at test time: one colour compresses a 16000x16000 PNG to
under a megabyte."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

import corvale_e2e as e2e

BACKGROUND = (41, 46, 56)
RED = (230, 20, 20)

# The most the program may hold at its peak (VmHWM), in kB: 1 GB. It holds
# about 200 MB with one 4096x4096 image; each further copy of such an image
# costs some 65 MB more, one 16000x16000 image over 2 GB.
PEAK_KB = 1024 * 1024


def png_file(path, width, height, colour):
    """Writes an 8-bit RGB PNG of one colour, compressed row by row, so
    that a large image never sits in memory whole."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" + bytes(colour) * width
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", data) + chunk(b"IEND", b""))
    return path


def jpeg_file(path, width, height, colour):
    """Writes a JPEG of 8x8 pixels whose frame header claims width x
    height: only its header is meant to be read."""
    small = png_file(path + ".png", 8, 8, colour)
    subprocess.run([e2e.CONVERT, small, "jpg:" + path], check=True, timeout=e2e.DEFAULT_TIMEOUT)
    os.remove(small)
    with open(path, "rb") as jpeg:
        data = bytearray(jpeg.read())
    at = 2
    while not (0xc0 <= data[at + 1] <= 0xcf and data[at + 1] not in (0xc4, 0xc8, 0xcc)):
        at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    data[at + 5:at + 9] = struct.pack(">2H", height, width)
    with open(path, "wb") as jpeg:
        jpeg.write(data)
    return path


# One quad with texture coordinates and no materials: IMAGE textures it.
PLAIN_QUAD_OBJ = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n"


def quads_obj(materials):
    """Unit quads in rows of eight, facing the viewer, quad i in material
    m<i> with texture coordinates across it."""
    lines = ["mtllib quads.mtl", "vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
    for i in range(materials):
        x, y = 1.2 * (i % 8), -1.2 * (i // 8)
        lines += ["v %g %g 0" % corner for corner in ((x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1))]
        lines += ["usemtl m%d" % i, "f %d/1 %d/2 %d/3 %d/4" % tuple(4 * i + k for k in range(1, 5))]
    return "\n".join(lines) + "\n"


def quads_mtl(images):
    """One white material per image, which shows the image as it is."""
    return "".join("newmtl m%d\nKd 1 1 1\nmap_Kd %s\n" % (i, image) for i, image in enumerate(images))


def peak_kb(program):
    """The program's peak resident memory so far, in kB."""
    with open("/proc/%d/status" % program.process.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise e2e.E2EError("no VmHWM in /proc/%d/status" % program.process.pid)


def red_share(image):
    """The share of the model's pixels in the images' red."""
    pixels = [rgb for rgb in image.pixels(step=2) if rgb != BACKGROUND]
    return sum(1 for r, g, b in pixels if r > 2 * max(g, b)) / len(pixels)


class TexturesTest(e2e.ProgramTestCase):
    program_name = "meshview"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.images = tempfile.mkdtemp(prefix="corvale-e2e-")
        cls.huge = png_file(os.path.join(cls.images, "huge.png"), 16000, 16000, RED)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.images, True)
        super().tearDownClass()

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
            return same and any(rgb != BACKGROUND for rgb in image.pixels(step=4))
        return program.screenshot_until(settled)

    def run_to_the_end(self, *args):
        """Shows the model until it holds still and quits; returns the
        program, its picture and its peak memory."""
        program = self.show(*args)
        image = self.still(program)
        peak = peak_kb(program)
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)
        return program, image, peak

    def loads(self, program):
        return [text for text in program.texts("out") if text.startswith("Texture: Loading ")]

    def test_one_file_is_read_once_however_its_materials_spell_its_path(self):
        folder = self.folder()
        png_file(os.path.join(folder, "a.png"), 4096, 4096, RED)
        spellings = ["./" * i + "a.png" for i in range(40)]
        self.write_into(folder, "quads.mtl", quads_mtl(spellings))
        program, image, peak = self.run_to_the_end(self.write_into(folder, "quads.obj", quads_obj(len(spellings))))
        self.assertEqual(program.texts("err"), [])
        self.assertEqual(self.loads(program), ["Texture: Loading " + os.path.join(folder, "a.png")])
        self.assertGreater(red_share(image), 0.9)
        self.assertLess(peak, PEAK_KB)

    def test_images_beyond_the_texture_budget_are_left_out_unread_with_one_warning(self):
        folder = self.folder()
        os.symlink(self.huge, os.path.join(folder, "huge.png"))
        for i in range(5):
            png_file(os.path.join(folder, "%d.png" % i), 4096, 4096, RED)
        self.write_into(folder, "huge.mtl", quads_mtl(["huge.png"]))
        self.write_into(folder, "five.mtl", quads_mtl(["%d.png" % i for i in range(5)]))
        plain = self.write_into(folder, "plain.obj", PLAIN_QUAD_OBJ)
        huge_obj = self.write_into(folder, "huge.obj", quads_obj(1).replace("quads.mtl", "huge.mtl"))
        five_obj = self.write_into(folder, "five.obj", quads_obj(5).replace("quads.mtl", "five.mtl"))
        groups = "the material groups that use it are shown untextured"
        # What is shown, the image left out, its size, what the warning
        # says is untextured, and the least and most share of red.
        cases = [
            ("a huge IMAGE", (plain, self.huge), self.huge, "16000x16000", "the model is shown untextured", 0, 0.01),
            ("a huge map_Kd", (huge_obj,), folder + "/huge.png", "16000x16000", groups, 0, 0.01),
            ("five images of which four fit", (five_obj,), folder + "/4.png", "4096x4096", groups, 0.6, 0.95),
        ]
        for name, args, left_out, size, untextured, least_red, most_red in cases:
            with self.subTest(name):
                program, image, peak = self.run_to_the_end(*args)
                self.assertLess(peak, PEAK_KB)
                self.assertEqual(program.texts("err"),
                                 ["ModelScene: the texture budget of 64 Mpixel per model leaves out 1 image: "
                                  "%s (%s); %s" % (left_out, size, untextured)])
                self.assertNotIn("Texture: Loading " + left_out, self.loads(program))
                self.assertGreaterEqual(red_share(image), least_red)
                self.assertLessEqual(red_share(image), most_red)

    def test_images_larger_than_the_drivers_largest_texture_are_refused_unread(self):
        folder = self.folder()
        plain = self.write_into(folder, "plain.obj", PLAIN_QUAD_OBJ)
        jpeg = jpeg_file(os.path.join(folder, "wide.jpg"), 65535, 8, RED)
        png_file(os.path.join(folder, "tall.png"), 3000, 20000, RED)
        self.write_into(folder, "quads.mtl", quads_mtl(["tall.png"]))
        tall_obj = self.write_into(folder, "tall.obj", quads_obj(1))
        cases = [
            ("a JPEG IMAGE", (plain, jpeg), jpeg, "65535x8", "the model"),
            ("a PNG map_Kd", (tall_obj,), folder + "/tall.png", "3000x20000", "its material group"),
        ]
        for name, args, refused, size, untextured in cases:
            with self.subTest(name):
                program, image, peak = self.run_to_the_end(*args)
                err = program.texts("err")
                self.assertEqual(len(err), 1, err)
                warning = ("ModelScene: the image %s (%s) is larger than this driver's largest texture, "
                           "SIDE pixels a side; %s is shown untextured" % (refused, size, untextured))
                self.assertRegex(err[0], "^%s$" % re.escape(warning).replace("SIDE", r"\d+"))
                self.assertNotIn("Texture: Loading " + refused, self.loads(program))
                self.assertLess(red_share(image), 0.01)
                self.assertLess(peak, PEAK_KB)

    def test_an_image_that_is_no_regular_file_is_named_so_and_never_opened(self):
        folder = self.folder()
        plain = self.write_into(folder, "plain.obj", PLAIN_QUAD_OBJ)
        zero = os.path.join(folder, "zero.png")
        os.symlink("/dev/zero", zero)
        # Opened, it would keep the program waiting for a writer.
        pipe = os.path.join(folder, "pipe.png")
        os.mkfifo(pipe)
        for image in (zero, pipe):
            with self.subTest(image):
                program, picture, _ = self.run_to_the_end(plain, image)
                self.assertEqual(program.texts("err"), ["ModelScene: cannot read the image %s (not a regular file); "
                                                        "the model is shown untextured" % image])
                self.assertLess(red_share(picture), 0.01)


if __name__ == "__main__":
    unittest.main(verbosity=2)
