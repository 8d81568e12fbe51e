"""plyinfo from the run folder: one line per file in the documented format,
errors on standard error with status 1."""

import os
import re
import resource
import struct
import subprocess
import tempfile
import unittest

import corvale_e2e as e2e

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
        doubles = "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\nproperty double z\n"
        cases = [
            ("broken.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n1\n",
             "The vertex element has no x, y and z properties"),
            ("tiny.ply", doubles + "end_header\n1e-300 2e-300 0\n3e-300 1e-300 0\n",
             "The model's extent, 2e-300, is below the range of a float"),
            ("mac.ply", (doubles + "end_header\n0 0 0\n1 0 0\n").replace("\n", "\r"),
             "The file's lines end in CR alone; PLY lines end in LF or CR LF"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, text, message in cases:
                with self.subTest(name):
                    broken = os.path.join(folder, name)
                    with open(broken, "w", newline="") as file:
                        file.write(text)
                    result = plyinfo(broken, SEED)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, "%s: %s\n" % (broken, message))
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

    @unittest.skipIf(e2e.sanitized(PLYINFO), "AddressSanitizer needs more address space than the bound leaves")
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

    def test_ascii_stl_in_any_layout_and_text_that_cannot_be_one(self):
        facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
        ascii = "solid t\n" + facet + "endsolid t\n"
        read = ": stl_ascii, 3 vertices, 1 triangles, attributes: positions, bbox (0 0 0)-(1 1 0), "
        cases = [
            ("bom.stl", b"\xef\xbb\xbf" + ascii.encode(), read),
            ("one_line.stl", ascii.replace("\n", " ").encode(), read),
            ("long_name", ("solid " + "n" * 2000 + "\n" + facet + "endsolid\n").encode(), read),
            ("wide.stl", ascii.encode("utf-16"), "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"),
            ("wide_be.stl", ascii.encode("utf-16-be"), "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"),
            ("nul.stl", ascii.replace("outer", "\0outer").encode(), "The ASCII STL has a NUL byte on line 3"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, data, expected in cases:
                with self.subTest(name):
                    path = os.path.join(folder, name)
                    with open(path, "wb") as file:
                        file.write(data)
                    result = plyinfo(path)
                    if expected == read:
                        self.assertEqual(result.returncode, 0, result.stderr)
                        self.assertEqual(result.stderr, "")
                        self.assertTrue(result.stdout.startswith(path + read), result.stdout)
                    else:
                        self.assertEqual(result.returncode, 1)
                        self.assertEqual(result.stderr, "%s: %s\n" % (path, expected))

    def test_a_pipe_gives_what_a_file_of_its_bytes_gives(self):
        """cat FILE | plyinfo /dev/stdin, for a binary STL longer than what
        the content is first judged by: the same line (but for the time
        taken), or the same message."""
        facets = b"".join(struct.pack("<12fH", 0, 0, 1, i, 0, 0, i + 1, 0, 0, i, 1, 0, 0) for i in range(40))
        binary = b"solid strip".ljust(80, b" ") + struct.pack("<I", 40) + facets
        cases = [("strip", binary, ": stl_binary, 81 vertices, 40 triangles, attributes: positions, "
                                    "bbox (0 0 0)-(40 1 0), "),
                 ("cut", binary[:2000], ": Unknown model format (not PLY, STL or OBJ)")]
        with tempfile.TemporaryDirectory() as folder:
            for name, data, expected in cases:
                with self.subTest(name):
                    path = os.path.join(folder, name)
                    with open(path, "wb") as file:
                        file.write(data)
                    results = [plyinfo(path)]
                    with open(path, "rb") as file:
                        results.append(subprocess.run(["sh", "-c", 'cat | "$0" /dev/stdin', PLYINFO], stdin=file,
                                                      capture_output=True, text=True, timeout=60))
                    lines = [(r.returncode, re.sub(r"\d+\.\d ms, \d+ MB/s", "", r.stdout + r.stderr))
                             for r in results]
                    self.assertEqual(lines[0], (0 if "bbox" in expected else 1, path + expected + "\n"))
                    self.assertEqual(lines[1], (lines[0][0], lines[0][1].replace(path, "/dev/stdin")))

    @unittest.skipIf(e2e.sanitized(PLYINFO), "AddressSanitizer needs more address space than the limit leaves")
    def test_a_file_beyond_the_memory_is_refused_with_status_1(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, path in e2e.models_beyond_memory(folder):
                with self.subTest(what):
                    result = subprocess.run(e2e.memory_limited([PLYINFO, path, SEED], e2e.MODEL_MEMORY_LIMIT_MB),
                                            capture_output=True, text=True, timeout=60)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertEqual(result.stderr, path + ": Out of memory while reading the file\n")
                    # The files after it are read all the same.
                    self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)


if __name__ == "__main__":
    unittest.main()
