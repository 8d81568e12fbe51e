"""plyinfo against a reading of OBJ files of the test's own: random files from
fixed seeds, with every corner form, relative indices, concave polygons in
planes far from the origin, points and lines, comments, continuations and
every line end, read by plyinfo and by the small reader below, which follows
the format's rules and nothing of the C++ reader. Their vertex, triangle and
segment counts, attributes, boxes and warnings must agree; malformed files
must fail naming the line of their first bad statement."""

import math
import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

PLYINFO = os.path.join(os.environ["CORVALE_RUN_DIR"], "plyinfo")
FILE_COUNT = 900
MALFORMED_COUNT = 50
SEAM_SEEDS = 100000  # far from the random files' seeds
BATCH = 90
FLT_MAX = 3.4028234663852886e38

# ---------------------------------------------------------------------------
# The reference reading


class ObjError(Exception):
    """A statement that the format does not allow, at the physical line where
    the statement starts."""

    def __init__(self, line, reason):
        super().__init__("Line %d: %s" % (line, reason))
        self.line = line


class Reading:
    """What a reader should make of one file."""

    def __init__(self, vertices, triangles, segments, attributes, box, warnings):
        self.vertices = vertices
        self.triangles = triangles
        self.segments = segments
        self.attributes = attributes
        self.box = box  # ((x, y, z), (x, y, z))
        self.warnings = warnings  # sorted list of canonical warning texts

    def __repr__(self):
        return ("%d vertices, %d triangles, %d segments, attributes: %s, bbox %r, warnings %r" %
                (self.vertices, self.triangles, self.segments, self.attributes, self.box, self.warnings))


PHYSICAL_LINE_END = re.compile(r"\r\n|\r|\n")
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|[+-]?(nan|inf)")
INDEX = re.compile(r"-?\d+")


def statements(text):
    """(first physical line, words) of each statement: a backslash at a
    line's end joins the next line to it, and a # at the start or after a
    blank begins a comment."""
    lines = PHYSICAL_LINE_END.split(text)
    number = 0
    while number < len(lines):
        first = number + 1
        joined = lines[number]
        while joined.endswith("\\") and number + 1 < len(lines):
            number += 1
            joined = joined[:-1] + lines[number]
        number += 1
        words = without_comment(joined).split()
        if words:
            yield first, words


def without_comment(text):
    for at, char in enumerate(text):
        if char == "#" and (at == 0 or text[at - 1] in " \t"):
            return text[:at]
    return text


def parse_number(word, line):
    if not NUMBER.fullmatch(word):
        raise ObjError(line, "%r is no number" % word)
    value = float(word)
    if abs(value) > FLT_MAX and "inf" not in word:
        raise ObjError(line, "%r is beyond the float range" % word)
    return value


class ReferenceObjReader:
    """Reads the statements that count for plyinfo's line: v, vt, vn, f, l
    and p; o, g, s, usemtl and mtllib change nothing that it prints."""

    IGNORED = {"o", "g", "s", "mtllib"}

    def __init__(self):
        self.positions = []
        self.coloured = []
        self.counts = {"v": 0, "vt": 0, "vn": 0}
        self.faces = []  # lists of (v, vt, vn), indices from 0, None where absent
        self.lines = []  # lists of (v, vt)
        self.points = []  # position indices
        self.materials = []

    def read(self, text):
        for line, words in statements(text):
            self.statement(line, words[0], words[1:])
        return self.reading()

    def statement(self, line, keyword, values):
        if keyword == "v":
            self.vertex(line, [parse_number(value, line) for value in values])
        elif keyword in ("vt", "vn"):
            self.attribute(line, keyword, [parse_number(value, line) for value in values])
        elif keyword == "f":
            self.faces.append([self.corner(line, word) for word in values])
        elif keyword == "l":
            self.lines.append([self.corner(line, word, normal=False)[:2] for word in values])
        elif keyword == "p":
            self.points.extend(self.index(line, "v", word) for word in values)
        elif keyword == "usemtl":
            if values[0] not in self.materials:
                self.materials.append(values[0])
        elif keyword not in self.IGNORED:
            raise AssertionError("the generator wrote a statement %r that this reader does not know" % keyword)

    def vertex(self, line, numbers):
        if len(numbers) not in (3, 4, 6):
            raise ObjError(line, "a position has 3, 4 or 6 numbers, not %d" % len(numbers))
        self.positions.append(tuple(numbers[:3]))
        self.coloured.append(len(numbers) == 6)
        self.counts["v"] += 1

    def attribute(self, line, keyword, numbers):
        allowed = (1, 2, 3) if keyword == "vt" else (3,)
        if len(numbers) not in allowed:
            raise ObjError(line, "%s with %d numbers" % (keyword, len(numbers)))
        self.counts[keyword] += 1

    def corner(self, line, word, normal=True):
        pieces = word.split("/")
        if len(pieces) > (3 if normal else 2) or pieces[0] == "" or (len(pieces) == 2 and pieces[1] == "") or (
                len(pieces) == 3 and pieces[2] == ""):
            raise ObjError(line, "no corner form: %r" % word)
        position = self.index(line, "v", pieces[0])
        texture = self.index(line, "vt", pieces[1]) if len(pieces) > 1 and pieces[1] else None
        direction = self.index(line, "vn", pieces[2]) if len(pieces) > 2 else None
        return position, texture, direction

    def index(self, line, kind, word):
        if not INDEX.fullmatch(word):
            raise ObjError(line, "%r is no whole number" % word)
        value, count = int(word), self.counts[kind]
        resolved = value - 1 if value > 0 else count + value
        if value == 0 or resolved < 0 or resolved >= count:
            raise ObjError(line, "%s index %d with %d declared" % (kind, value, count))
        return resolved

    # What the statements make ------------------------------------------------

    def reading(self):
        faces = [face for face in self.faces if len(face) >= 3]
        corners = [corner for face in faces for corner in face]
        normals = bool(corners) and all(corner[2] is not None for corner in corners)
        keys = {(v, vt, vn if normals else None) for v, vt, vn in corners}
        keys |= {(v, vt, None) for line in self.lines for v, vt in line}
        used = {key[0] for key in keys} or self.point_cloud()
        return Reading(len(keys) or len(used), sum(len(face) - 2 for face in faces),
                       sum(len(line) - 1 for line in self.lines), self.attributes(normals, keys), self.box(used),
                       self.warnings(len(self.faces) - len(faces), corners))

    def point_cloud(self):
        """Without faces and lines: the point elements' positions, else all."""
        return set(self.points) if self.points else set(range(len(self.positions)))

    def attributes(self, normals, keys):
        attributes = "positions"
        if normals:
            attributes += " normals"
        if any(key[1] is not None for key in keys):
            attributes += " texcoords"
        if self.coloured and all(self.coloured):
            attributes += " colors"
        return attributes

    def warnings(self, skipped, corners):
        missing = sum(1 for corner in corners if corner[2] is None)
        warnings = []
        if skipped:
            warnings.append("faces with fewer than three corners: %d" % skipped)
        if 0 < missing < len(corners):
            warnings.append("%d of %d corners have no normal; all normals are computed" % (missing, len(corners)))
        if self.materials:
            warnings.append("materials no library declares: %s" % ", ".join(sorted(self.materials)))
        return sorted(warnings)

    def box(self, used):
        chosen = [self.positions[i] for i in used]
        return (tuple(min(p[axis] for p in chosen) for axis in range(3)),
                tuple(max(p[axis] for p in chosen) for axis in range(3)))


# ---------------------------------------------------------------------------
# plyinfo's reading

REPORT = re.compile(r"(?P<path>\S+): (?P<format>\w+), (?P<vertices>\d+) vertices, (?P<triangles>\d+) triangles"
                    r"(, (?P<segments>\d+) line segments)?, attributes: (?P<attributes>[a-z+ ]+), "
                    r"bbox \((?P<low>[^)]*)\)-\((?P<high>[^)]*)\), \d+\.\d ms, \d+ MB/s")
WARNING = re.compile(r"(?P<path>\S+): warning: (?P<text>.*)")
SKIPPED_WARNING = re.compile(r"(\d+) faces? (has|have) fewer than three corners and (is|are) passed over")
MATERIAL_WARNING = re.compile(r"no material library declares the materials? (.*); (its|their) faces have no material")


def canonical_warning(text):
    """A warning in the words the reference reading uses for it; one it does
    not know stays as it is, and so differs."""
    skipped = SKIPPED_WARNING.fullmatch(text)
    if skipped:
        return "faces with fewer than three corners: %s" % skipped.group(1)
    materials = MATERIAL_WARNING.fullmatch(text)
    if materials:
        return "materials no library declares: %s" % ", ".join(sorted(materials.group(1).split(", ")))
    return text


def run_plyinfo(paths):
    return subprocess.run([PLYINFO, *paths], capture_output=True, text=True, timeout=120)


def plyinfo_readings(paths):
    """path -> (format, Reading) for paths read in one run, each of which
    plyinfo must read. When the run fails, each file is run alone, so that
    the failure names the file to blame and shows it."""
    try:
        return parsed_readings(paths, run_plyinfo(paths))
    except AssertionError as failure:
        if len(paths) == 1:
            with open(paths[0], newline="") as file:
                raise AssertionError("%s alone: %s\n--- text ---\n%s" %
                                     (paths[0], failure, visible(file.read()))) from None
        for path in paths:
            plyinfo_readings([path])
        raise


def parsed_readings(paths, result):
    warnings = {path: [] for path in paths}
    for line in result.stderr.splitlines():
        warning = WARNING.fullmatch(line)
        if not warning or warning.group("path") not in warnings:
            raise AssertionError("plyinfo failed on a valid file: %s" % result.stderr)
        warnings[warning.group("path")].append(canonical_warning(warning.group("text")))
    readings = {}
    for line in result.stdout.splitlines():
        report = REPORT.fullmatch(line)
        if not report:
            raise AssertionError("plyinfo printed a line of no known form: %r" % line)
        path = report.group("path")
        readings[path] = (report.group("format"),
                          Reading(int(report.group("vertices")), int(report.group("triangles")),
                                  int(report.group("segments") or 0), report.group("attributes"),
                                  (coordinates(report.group("low")), coordinates(report.group("high"))),
                                  sorted(warnings[path])))
    if result.returncode != 0 or sorted(readings) != sorted(paths):
        raise AssertionError("plyinfo: status %d, %d of %d files reported; standard error:\n%s" %
                             (result.returncode, len(readings), len(paths), result.stderr))
    return readings


def coordinates(text):
    return tuple(float(value) for value in text.split())


def boxes_agree(expected, actual):
    """%g prints six significant digits, and the positions are floats that
    the reader may keep relative to an origin, so a corner is compared to
    a few millionths of its own size and of the box's largest."""
    for axis in range(3):
        scale = max(abs(expected[0][axis]), abs(expected[1][axis]))
        for side in range(2):
            want, got = expected[side][axis], actual[side][axis]
            if abs(want - got) > 1e-5 * max(abs(want), abs(got)) + 2e-6 * scale:
                return False
    return True


def differences(expected, actual):
    """The fields in which two readings differ."""
    fields = [name for name in ("vertices", "triangles", "segments", "attributes", "warnings")
              if getattr(expected, name) != getattr(actual, name)]
    if not boxes_agree(expected.box, actual.box):
        fields.append("box")
    return fields


# ---------------------------------------------------------------------------
# Random files


def number_text(rng, value):
    """value in one of the forms writers use: %g-like, fixed, exponent, the
    shortest exact form, with the odd leading +, missing 0 or bare point."""
    style = rng.random()
    if style < 0.45:
        text = "%.9g" % value
    elif style < 0.65:
        text = "%.7f" % value
    elif style < 0.8:
        text = "%.9e" % value
    else:
        text = repr(float(value))
    oddity = rng.random()
    if oddity < 0.04:
        text = text.upper()
    elif oddity < 0.08 and value >= 0:
        text = "+" + text
    elif oddity < 0.12 and re.match(r"-?0\.", text):
        text = text.replace("0.", ".", 1)
    elif oddity < 0.16 and re.fullmatch(r"-?\d+", text):
        text += "."
    return text


def unit(vector):
    length = math.sqrt(sum(c * c for c in vector))
    return tuple(c / length for c in vector)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Plane:
    """A random plane far from the origin: places 2D outline points in it."""

    def __init__(self, rng, scale):
        self.centre = tuple(rng.choice((-1, 1)) * rng.uniform(20, 1000) * scale for _ in range(3))
        self.normal = unit([rng.gauss(0, 1) for _ in range(3)])
        helper = (1, 0, 0) if abs(self.normal[0]) < 0.9 else (0, 1, 0)
        self.u = unit(cross(self.normal, helper))
        self.w = cross(self.normal, self.u)
        self.size = rng.uniform(5, 50) * scale

    def place(self, x, y, height=0.0):
        return tuple(self.centre[i] + self.size * (x * self.u[i] + y * self.w[i] + height * self.normal[i])
                     for i in range(3))


def radial_outline(rng, corners, radius):
    """Corners around a centre at increasing angles, each at radius(k): a
    simple polygon, convex for a constant radius and star-shaped else."""
    start, step = rng.uniform(0, 2 * math.pi), 2 * math.pi / corners
    points = []
    for k in range(corners):
        angle = start + step * (k + rng.uniform(-0.3, 0.3))
        points.append((radius(k) * math.cos(angle), radius(k) * math.sin(angle)))
    return points


def comb_outline(rng, teeth):
    """A comb of 4 * teeth corners (two teeth make a U): the teeth stand on
    a base and the gaps between them reach down to it."""
    tooth, gap = 1.0, rng.uniform(0.5, 1.5)
    base, top = rng.uniform(0.3, 1.0), rng.uniform(2.0, 4.0)
    width = teeth * tooth + (teeth - 1) * gap
    points = [(0.0, 0.0), (width, 0.0)]
    for i in reversed(range(teeth)):
        left = i * (tooth + gap)
        points += [(left + tooth, top), (left, top)]
        if i > 0:
            points += [(left, base), (left - gap, base)]
    return [(x / width - 0.5, y / width) for x, y in points]


def polygon_outline(rng, features):
    kind = rng.choice(("triangle", "quad", "convex", "star", "jagged", "comb"))
    features.add(kind)
    if kind == "comb":
        points = comb_outline(rng, rng.randint(2, 5))
    elif kind == "star":
        inner = rng.uniform(0.3, 0.6)
        points = radial_outline(rng, rng.randint(3, 10) * 2, lambda k: 1.0 if k % 2 == 0 else inner)
    elif kind == "jagged":
        radii = [rng.uniform(0.35, 1.0) for _ in range(20)]
        points = radial_outline(rng, rng.randint(5, 20), lambda k: radii[k])
    else:
        corners = {"triangle": 3, "quad": 4}.get(kind) or rng.randint(5, 20)
        points = radial_outline(rng, corners, lambda k: 1.0)
    if len(points) >= 20:
        features.add("20 corners")
    turn = rng.randrange(len(points))
    points = points[turn:] + points[:turn]
    return points[::-1] if rng.random() < 0.5 else points


FORMS = ("v", "v/vt", "v//vn", "v/vt/vn")


class ObjStatements:
    """The statements of a file being made, as lists of words, and what a
    valid file needs of them: how many positions, texture coordinates and
    normals come before each."""

    def __init__(self, rng, features):
        self.rng = rng
        self.features = features
        self.words = []
        self.counts = {"v": 0, "vt": 0, "vn": 0}
        self.relative_share = rng.choice((0.0, 0.3, 1.0))
        self.colours = rng.choice(("all", "all", "some", "none", "none", "none"))
        self.w_share = 0.0 if self.colours == "all" else rng.choice((0.0, 0.0, 0.3))
        self.scale = rng.choice((1.0, 1.0, 1.0, 1e-3, 1e4))

    def add(self, *words):
        self.words.append([str(word) for word in words])

    def position(self, point):
        words = [number_text(self.rng, c) for c in point]
        if self.colours == "all" or self.colours == "some" and self.rng.random() < 0.5:
            words += ["%.3f" % self.rng.random() for _ in range(3)]
            self.features.add("colours")
        elif self.rng.random() < self.w_share:
            words.append(number_text(self.rng, self.rng.uniform(0.5, 2.0)))
            self.features.add("w")
        return self.declare("v", words)

    def texture(self, uv):
        size = self.rng.choice((1, 2, 2, 2, 3))
        self.features.add("vt of %d" % size)
        return self.declare("vt", [number_text(self.rng, c) for c in (uv[0], uv[1], 0.0)[:size]])

    def normal(self, direction):
        return self.declare("vn", [number_text(self.rng, c) for c in direction])

    def declare(self, kind, words):
        self.add(kind, *words)
        self.counts[kind] += 1
        return self.counts[kind]

    def reference(self, kind, index):
        """index (from 1) as it is written, or as relative to the count."""
        if self.rng.random() < self.relative_share:
            self.features.add("relative indices")
            return str(index - self.counts[kind] - 1)
        return str(index)

    def corner(self, v, vt=None, vn=None):
        word = self.reference("v", v)
        if vn is not None:
            return word + "/" + (self.reference("vt", vt) if vt is not None else "") + "/" + self.reference("vn", vn)
        return word + "/" + self.reference("vt", vt) if vt is not None else word

    def random_index(self, kind):
        return self.rng.randint(1, self.counts[kind]) if self.counts[kind] else None


MATERIALS = ("red", "steel", "Glass_2", "wood.old")


class RandomObjFile:
    """A valid random file of one of four kinds: faces (with lines and
    points beside them at times), lines alone, point elements, bare
    positions."""

    def __init__(self, seed):
        self.seed = seed
        self.rng = random.Random(seed)
        self.features = set()
        self.statements = ObjStatements(self.rng, self.features)
        self.form = self.rng.choice(FORMS + ("per face", "per face", "per corner", "normals but one face"))
        self.mesh = []  # the positions that faces and lines use
        kind = self.rng.choices(("mesh", "lines", "points", "cloud"), weights=(75, 10, 9, 6))[0]
        self.features.add(kind + " file")
        getattr(self, "make_" + kind)()
        self.text, _ = ObjTextWriter(self.rng, self.features).write(self.statements.words)

    def make_mesh(self):
        self.rng.choice((self.polygon, self.polygon, self.grid))()
        pieces = (self.polygon, self.polygon, self.grid, self.soup, self.soup, self.group_statement,
                 self.far_positions, self.lines, self.point_elements, self.short_faces)
        weights = (8, 8, 3, 4, 4, 4, 2, 1, 1, 1)
        for piece in self.rng.choices(pieces, weights, k=self.rng.randint(0, 10)):
            piece()

    def make_lines(self):
        self.random_positions(self.rng.randint(2, 20), self.mesh)
        for piece in self.rng.choices((self.lines, self.far_positions, self.point_elements, self.group_statement),
                                     (6, 2, 1, 1), k=self.rng.randint(1, 6)):
            piece()

    def make_points(self):
        self.random_positions(self.rng.randint(1, 30), self.mesh)
        for piece in self.rng.choices((self.point_elements, self.far_positions, self.group_statement), (6, 2, 1),
                                     k=self.rng.randint(1, 6)):
            piece()
        if "points" not in self.features:
            self.point_elements()

    def make_cloud(self):
        self.random_positions(self.rng.randint(1, 40), [])
        for piece in self.rng.choices((self.spare_attributes, self.group_statement), k=self.rng.randint(0, 3)):
            piece()

    # Pieces ----------------------------------------------------------------

    def random_positions(self, count, into):
        s = self.statements
        for _ in range(count):
            into.append(s.position(tuple(self.rng.uniform(-100, 100) * s.scale for _ in range(3))))

    def far_positions(self):
        """Positions no element uses, beyond everything that one does."""
        self.features.add("unused positions")
        s = self.statements
        for _ in range(self.rng.randint(1, 4)):
            s.position(tuple(self.rng.choice((-1, 1)) * self.rng.uniform(5000, 9000) * s.scale for _ in range(3)))

    def spare_attributes(self):
        for _ in range(self.rng.randint(1, 3)):
            self.statements.texture((self.rng.random(), self.rng.random()))
            self.statements.normal(unit([self.rng.gauss(0, 1) for _ in range(3)]))

    def polygon(self):
        s = self.statements
        plane = Plane(self.rng, s.scale)
        outline = polygon_outline(self.rng, self.features)
        order = list(range(len(outline)))
        if self.rng.random() < 0.5:
            self.rng.shuffle(order)
        positions, textures = [None] * len(outline), [None] * len(outline)
        for i in order:
            positions[i] = s.position(plane.place(*outline[i]))
        for i in order:
            textures[i] = s.texture((outline[i][0] + 0.5, outline[i][1] + 0.5))
        normal = s.normal(plane.normal)
        self.mesh += positions
        corners = list(zip(positions, textures, [normal] * len(outline)))
        self.face(corners)
        if self.rng.random() < 0.2:
            self.face(corners[::-1])  # the back, on the same corners

    def grid(self):
        s = self.statements
        self.features.add("grid")
        plane = Plane(self.rng, s.scale)
        columns, rows = self.rng.randint(2, 6), self.rng.randint(2, 6)
        corner = {}
        for i in range(columns):
            for j in range(rows):
                x, y = i / (columns - 1) - 0.5, j / (rows - 1) - 0.5
                v = s.position(plane.place(x, y, self.rng.uniform(-0.02, 0.02)))
                vt = s.texture((x + 0.5, y + 0.5))
                vn = s.normal(unit([n + self.rng.uniform(-0.1, 0.1) for n in plane.normal]))
                corner[i, j] = (v, vt, vn)
                self.mesh.append(v)
        quads = self.rng.random() < 0.5
        for i in range(columns - 1):
            for j in range(rows - 1):
                cell = [corner[i, j], corner[i + 1, j], corner[i + 1, j + 1], corner[i, j + 1]]
                if quads:
                    self.face(cell)
                else:
                    self.face(cell[:3])
                    self.face([cell[0], cell[2], cell[3]])

    def soup(self):
        """Triangles across the positions so far, with texture coordinates
        and normals picked at random: some corners shared, some not."""
        s = self.statements
        if not s.counts["vt"] or not s.counts["vn"]:
            self.spare_attributes()
        for _ in range(self.rng.randint(1, 10)):
            corners = self.rng.sample(self.mesh, 3)
            self.face([(v, s.random_index("vt"), s.random_index("vn")) for v in corners])

    def short_faces(self):
        """Faces of one or two corners, at times on a position of their own,
        which then is no vertex and lies outside the box."""
        self.features.add("short faces")
        s = self.statements
        for _ in range(self.rng.randint(1, 3)):
            corners = self.rng.sample(self.mesh, self.rng.randint(1, 2))
            if self.rng.random() < 0.5:
                corners[0] = s.position(tuple(self.rng.uniform(5000, 9000) * s.scale for _ in range(3)))
            self.face([(v, s.random_index("vt"), s.random_index("vn")) for v in corners])

    def lines(self):
        self.features.add("lines")
        s = self.statements
        for _ in range(self.rng.randint(1, 5)):
            textured = self.rng.random() < 0.4
            if textured and not s.counts["vt"]:
                self.spare_attributes()
            corners = self.rng.sample(self.mesh, min(len(self.mesh), self.rng.randint(2, 8)))
            s.add("l", *(s.corner(v, s.random_index("vt") if textured else None) for v in corners))

    def point_elements(self):
        self.features.add("points")
        s = self.statements
        for _ in range(self.rng.randint(1, 4)):
            s.add("p", *(s.reference("v", s.random_index("v")) for _ in range(self.rng.randint(1, 6))))

    def group_statement(self):
        keyword = self.rng.choice(("o", "g", "s", "usemtl"))
        self.features.add(keyword)
        values = {"o": ["piece%d" % self.rng.randint(0, 9)], "g": ["body", "left"][:self.rng.randint(1, 2)],
                  "s": [self.rng.choice(("1", "off", "0", "4"))], "usemtl": [self.rng.choice(MATERIALS)]}
        self.statements.add(keyword, *values[keyword])

    # Faces ----------------------------------------------------------------

    def face(self, corners):
        """corners: (v, vt, vn) each; each corner keeps the pieces of its
        form (of the file, the face or the corner alone)."""
        face_form = self.face_form()
        words = ["f"]
        for v, vt, vn in corners:
            form = face_form or self.rng.choice(FORMS)
            words.append(self.statements.corner(v, vt if "vt" in form else None, vn if "vn" in form else None))
        self.statements.add(*words)

    def face_form(self):
        if self.form in FORMS:
            return self.form
        self.features.add("mixed forms")
        if self.form == "normals but one face":
            return self.rng.choice(("v", "v/vt")) if self.rng.random() < 0.1 else "v/vt/vn"
        return self.rng.choice(FORMS) if self.form == "per face" else None


COMMENTS = ("# written by hand", "#f 1 2 3", "# v 1e39 abc", "#", "## corners: 0", "#l 0 -99", "   # indented")
TRAILING_COMMENTS = (" # corner", " #f 99 98 97", "\t# after a tab", " #")


class ObjTextWriter:
    """Lays statements out as a file: comment and blank lines between them,
    statements continued over lines, comments after them, blanks and tabs
    between words, and LF, CR LF, CR or mixed line ends."""

    def __init__(self, rng, features):
        self.rng = rng
        self.features = features
        self.ends = rng.choices((("\n",), ("\r\n",), ("\r",), ("\n", "\r\n")), (55, 30, 8, 7))[0]
        names = {("\r\n",): "CR LF", ("\r",): "CR", ("\n", "\r\n"): "mixed line ends"}
        if self.ends in names:
            features.add(names[self.ends])
        self.comment_share = rng.choice((0, 0.05, 0.2))
        self.blank_share = rng.choice((0, 0.05, 0.2))
        self.continuation_share = rng.choice((0, 0, 0.05, 0.2))
        self.trailing_share = rng.choice((0, 0.05, 0.2))
        self.lines = []

    def write(self, statements):
        """The text, and the first line of each statement."""
        firsts = []
        for words in statements:
            self.between()
            firsts.append(len(self.lines) + 1)
            self.statement(words)
        ends = [self.rng.choice(self.ends) for _ in self.lines]
        if self.rng.random() < 0.15:
            ends[-1] = ""
            self.features.add("no last line end")
        return "".join(line + end for line, end in zip(self.lines, ends)), firsts

    def between(self):
        while self.rng.random() < self.comment_share:
            self.lines.append(self.rng.choice(COMMENTS))
            self.features.add("comments")
        if self.rng.random() < self.blank_share:
            self.lines.append(self.rng.choice(("", " ", "\t", "  ")))
            self.features.add("blank lines")

    def statement(self, words):
        pieces = [words]
        if len(words) >= 2 and self.rng.random() < self.continuation_share:
            cuts = sorted(self.rng.sample(range(1, len(words)), min(2, len(words) - 1)))
            pieces = [words[a:b] for a, b in zip([0] + cuts, cuts + [len(words)])]
            self.features.add("continuations")
        for i, piece in enumerate(pieces):
            line = self.rng.choice(("", " ", "  ")) if i or self.rng.random() < 0.05 else ""
            line += self.rng.choice(("", "", "\t")) if i else ""
            line += "".join(word + self.blank() for word in piece[:-1]) + piece[-1]
            if i < len(pieces) - 1:
                line += self.blank() + "\\"
            elif self.rng.random() < self.trailing_share:
                line += self.rng.choice(TRAILING_COMMENTS)
                self.features.add("trailing comments")
            self.lines.append(line)

    def blank(self):
        return self.rng.choice((" ", " ", " ", "  ", "\t"))


# What the reader reads at a time: files across it test its seams, a line
# end, a continuation or a word cut between two blocks.
BLOCK = 1 << 20
SEAM_CHARACTERS = ("\r", "\n", "\\", "#", "/", " ", "\t", "-", ".", "e")


class SeamObjFile:
    """A random file behind comment lines long enough that the byte at
    BLOCK is a chosen character of it (after=False) or the one after it."""

    def __init__(self, character, after, first_seed):
        self.seed = first_seed
        while True:
            generated = RandomObjFile(self.seed)
            at = generated.text.find(character, len(generated.text) // 3)
            if at >= 0 and "mesh file" in generated.features:
                break
            self.seed += 1
        self.features = generated.features
        end = next((end for end in ("\r\n", "\n", "\r") if end in generated.text), "\n")
        self.text = comment_lines(BLOCK - at - (1 if after else 0), end) + generated.text


def comment_lines(size, end, width=1000):
    """Comment lines of size characters in all, line ends included."""
    shortest = 1 + len(end)
    lines = []
    while size - width >= shortest:
        lines.append("#" + "x" * (width - shortest) + end)
        size -= width
    lines.append("#" + "x" * (size - shortest) + end)
    return "".join(lines)


# ---------------------------------------------------------------------------
# Malformed files


def corner_word(form, v, vt, vn):
    return {"v": v, "v/vt": v + "/" + vt, "v//vn": v + "//" + vn, "v/vt/vn": v + "/" + vt + "/" + vn}[form]


def bad_face(s, rng, piece, bad):
    """f of three corners, valid but for one piece of one corner."""
    form = rng.choice([form for form in FORMS if piece in form.split("/")])
    wrong = rng.randrange(3)
    words = ["f"]
    for k in range(3):
        texts = {kind: s.reference(kind, s.random_index(kind)) for kind in ("v", "vt", "vn")}
        if k == wrong:
            texts[piece] = bad
        words.append(corner_word(form, texts["v"], texts["vt"], texts["vn"]))
    return words


def bad_numbers(rng, keyword, count, bad):
    numbers = ["%.4f" % rng.uniform(-1, 1) for _ in range(count)]
    if bad:
        numbers[rng.randrange(count)] = bad
    return [keyword] + numbers


def beyond(rng, s, kind):
    return str(s.counts[kind] + 1 + rng.randrange(3))


def too_far_back(rng, s, kind):
    return str(-(s.counts[kind] + 1 + rng.randrange(3)))


FAULTS = (
    lambda s, rng: bad_face(s, rng, rng.choice(("v", "vt", "vn")), "0"),
    lambda s, rng: bad_face(s, rng, "v", beyond(rng, s, "v")),
    lambda s, rng: bad_face(s, rng, "vt", beyond(rng, s, "vt")),
    lambda s, rng: bad_face(s, rng, "vn", beyond(rng, s, "vn")),
    lambda s, rng: bad_face(s, rng, "v", too_far_back(rng, s, "v")),
    lambda s, rng: bad_face(s, rng, "vt", too_far_back(rng, s, "vt")),
    lambda s, rng: bad_face(s, rng, "vn", too_far_back(rng, s, "vn")),
    lambda s, rng: bad_face(s, rng, rng.choice(("v", "vt", "vn")), "1.9"),
    lambda s, rng: bad_face(s, rng, "v", "1abc"),
    lambda s, rng: ["l", "1", "0"],
    lambda s, rng: ["l", too_far_back(rng, s, "v"), "1"],
    lambda s, rng: ["p", "1", beyond(rng, s, "v")],
    lambda s, rng: bad_numbers(rng, "v", 3, "abc"),
    lambda s, rng: bad_numbers(rng, "vt", 2, "0x10"),
    lambda s, rng: bad_numbers(rng, "vn", 3, "1,5"),
    lambda s, rng: bad_numbers(rng, "v", rng.choice((3, 4, 6)), rng.choice(("1e39", "-1e39"))),
    lambda s, rng: bad_numbers(rng, "vt", rng.randint(1, 3), "1e39"),
    lambda s, rng: bad_numbers(rng, "vn", 3, "-1e39"),
    lambda s, rng: bad_numbers(rng, "v", 2, None),
    lambda s, rng: bad_numbers(rng, "v", 5, None),
)


class MalformedObjFile:
    """Valid statements, one bad one, and more after it: reading must stop
    at the first line of the bad one."""

    def __init__(self, seed):
        self.seed = seed
        rng = random.Random(seed)
        s = ObjStatements(rng, set())
        for _ in range(rng.randint(3, 8)):
            s.position(tuple(rng.uniform(-10, 10) for _ in range(3)))
        for _ in range(rng.randint(1, 4)):
            s.texture((rng.random(), rng.random()))
            s.normal(unit([rng.gauss(0, 1) for _ in range(3)]))
        for _ in range(rng.randint(0, 3)):
            s.add("f", *(s.corner(v, s.random_index("vt"), s.random_index("vn"))
                         for v in rng.sample(range(1, s.counts["v"] + 1), 3)))
        bad = len(s.words)
        s.add(*FAULTS[seed % len(FAULTS)](s, rng))
        s.add("f", "1", "2", "3")
        s.position((1.0, 2.0, 3.0))
        self.text, firsts = ObjTextWriter(rng, set()).write(s.words)
        self.line = firsts[bad]


# ---------------------------------------------------------------------------
# The tests

# What the random files must hold between them, and in how many files at
# least: a generator that lost one would leave its reading untested.
FEATURES = ("mesh file", "lines file", "points file", "cloud file", "triangle", "quad", "convex", "star", "jagged",
            "comb", "20 corners", "grid", "mixed forms", "relative indices", "colours", "w", "vt of 1", "vt of 2",
            "vt of 3", "lines", "points", "short faces", "unused positions", "o", "g", "s", "usemtl", "comments",
            "trailing comments", "blank lines", "continuations", "CR LF", "CR", "mixed line ends",
            "no last line end")
LEAST_FILES_PER_FEATURE = 10
SHOWN_MISMATCHES = 3
ERROR = re.compile(r"(?P<path>\S+): (?P<message>.*)")


def in_batches(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def visible(text, limit=4000):
    shown = text.replace("\r\n", "<CR LF>\n").replace("\r", "<CR>\n")
    return shown if len(shown) <= limit else shown[:limit] + "\n[... %d more characters]" % (len(shown) - limit)


class ObjDifferentialTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="corvale-obj-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", newline="") as file:
            file.write(text)
        return path

    def test_random_files_read_as_the_reference_reads_them(self):
        files = {}
        for seed in range(FILE_COUNT):
            generated = RandomObjFile(seed)
            files[self.write("random%04d.obj" % seed, generated.text)] = generated
        self.assert_features_covered([generated.features for generated in files.values()])
        for number, (character, after) in enumerate((c, a) for c in SEAM_CHARACTERS for a in (False, True)):
            seam = SeamObjFile(character, after, SEAM_SEEDS + 100 * number)
            files[self.write("seam%02d.obj" % number, seam.text)] = seam
        with ThreadPoolExecutor(max_workers=4) as pool:
            actual = {}
            for readings in pool.map(plyinfo_readings, in_batches(list(files), BATCH)):
                actual.update(readings)
        mismatches = []
        for path, generated in files.items():
            expected = ReferenceObjReader().read(generated.text)
            form, reading = actual[path]
            fields = differences(expected, reading) + (["format"] if form != "obj" else [])
            if fields:
                mismatches.append((path, generated, fields, expected, "%s, %r" % (form, reading)))
        print("%d OBJ files compared (%d of them across a block seam), %d differ" %
              (len(files), len(files) - FILE_COUNT, len(mismatches)))
        if mismatches:
            self.fail(self.mismatch_report(mismatches))

    def assert_features_covered(self, feature_sets):
        for feature in FEATURES:
            files = sum(1 for features in feature_sets if feature in features)
            self.assertGreaterEqual(files, LEAST_FILES_PER_FEATURE, "only %d files with %s" % (files, feature))

    def mismatch_report(self, mismatches):
        """The first few files in full with both readings; every one of them
        is kept in a folder that outlives the test."""
        kept = tempfile.mkdtemp(prefix="corvale-obj-mismatches-", dir=os.environ.get("CORVALE_TEST_BIN_DIR"))
        pieces = ["%d of the files differ (all kept in %s):" % (len(mismatches), kept)]
        for path, generated, fields, expected, actual in mismatches:
            shutil.copy(path, kept)
            if len(pieces) <= SHOWN_MISMATCHES:
                pieces.append("%s (seed %d) differs in %s\n  reference: %r\n  plyinfo:   %s\n--- text ---\n%s" %
                             (os.path.basename(path), generated.seed, ", ".join(fields), expected, actual,
                              visible(generated.text)))
        return "\n\n".join(pieces)

    def test_malformed_files_fail_naming_the_line_of_their_first_fault(self):
        files = {}
        for seed in range(MALFORMED_COUNT):
            malformed = MalformedObjFile(seed)
            with self.assertRaises(ObjError, msg="seed %d" % seed) as raised:
                ReferenceObjReader().read(malformed.text)
            self.assertEqual(raised.exception.line, malformed.line, "the reference reading, seed %d" % seed)
            files[self.write("malformed%02d.obj" % seed, malformed.text)] = malformed
        result = run_plyinfo(list(files))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        errors = [ERROR.fullmatch(line) for line in result.stderr.splitlines()]
        self.assertEqual([error.group("path") for error in errors], list(files), result.stderr)
        for error in errors:
            malformed = files[error.group("path")]
            with self.subTest(seed=malformed.seed):
                self.assertTrue(error.group("message").startswith("Line %d: " % malformed.line),
                                "%s\n--- text ---\n%s" % (error.group(0), visible(malformed.text)))


if __name__ == "__main__":
    unittest.main()
