"""plyinfo from the run folder: one line per file in the documented format,
errors on standard error with status 1."""

import os
import re
import resource
import subprocess
import tempfile
import unittest

RUN_DIR = os.environ["CORVALE_RUN_DIR"]
SOURCE_DIR = os.environ["CORVALE_SOURCE_DIR"]
PLYINFO = os.path.join(RUN_DIR, "plyinfo")
SEED = os.path.join(SOURCE_DIR, "fuzz", "seeds", "colors_polygons.ply")


def plyinfo(*files):
    return subprocess.run([PLYINFO, *files], capture_output=True, text=True, timeout=60)


class PlyinfoTest(unittest.TestCase):
    def test_one_line_per_file(self):
        result = plyinfo(SEED, os.path.join(RUN_DIR, "models", "cat.ply"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 2)
        self.assertRegex(lines[0], "^" + re.escape(SEED) + re.escape(
            ": ascii, 5 vertices, 6 triangles, attributes: positions texcoords colors+alpha, "
            "bbox (0 0 -0.5)-(1 1.5 0.25), ") + r"\d+\.\d ms, \d+ MB/s$")
        self.assertRegex(lines[1], r": ascii, 15710 vertices, 31268 triangles, "
                         r"attributes: positions normals texcoords, bbox \(")

    def test_a_file_it_cannot_read_gives_its_message_and_status_1(self):
        with tempfile.TemporaryDirectory() as folder:
            broken = os.path.join(folder, "broken.ply")
            with open(broken, "w") as file:
                file.write("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n1\n")
            result = plyinfo(broken, SEED)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, broken + ": The vertex element has no x, y and z properties\n")
        self.assertEqual(len(result.stdout.splitlines()), 1)

    def test_warnings_go_to_standard_error_and_the_file_is_read(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "banner.ply")
            with open(path, "w") as file:
                file.write("ply\nformat ascii 1.0\nCreated by Exporter source file: \nelement vertex 3\n"
                           "property float x\nproperty float y\nproperty float z\nelement tristrips 1\n"
                           "property list int int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")
            result = plyinfo(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, path + ": warning: Header line 3: \"Created by Exporter source file: \" "
                         "starts with no keyword; it is read as a comment\n")
        self.assertIn(": ascii, 3 vertices, 1 triangles, ", result.stdout)

    @unittest.skipIf("ASAN_OPTIONS" in os.environ, "the sanitizers reserve more address space than the bound")
    def test_obj_files_are_read_within_a_small_multiple_of_their_size(self):
        """Point elements before thousands of material changes once took
        gigabytes; under a bound of 256 MiB of address space they are read."""
        text = "mtllib ab.mtl\n" + "".join("v %d 0 0\n" % i for i in range(20000))
        text += "p " + " ".join(str(i) for i in range(1, 20001)) + "\n"
        text += "".join("usemtl %s\n" % ("ab"[i % 2]) for i in range(4000))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "points.obj")
            with open(path, "w") as file:
                file.write(text)
            with open(os.path.join(folder, "ab.mtl"), "w") as file:
                file.write("newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n")

            def bound():
                resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))

            result = subprocess.run([PLYINFO, path], capture_output=True, text=True, timeout=60, preexec_fn=bound)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(": obj, 20000 vertices, 0 triangles, ", result.stdout)

    def test_obj_line_elements_are_counted(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lines.obj")
            with open(path, "w") as file:
                file.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nl 1 2 3 1\n")
            result = plyinfo(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(": obj, 3 vertices, 1 triangles, 3 line segments, attributes: positions, ", result.stdout)


if __name__ == "__main__":
    unittest.main()
