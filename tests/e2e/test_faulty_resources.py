"""Both programs started from a copy of the run folder in which one resource
is broken: every shader source, every image and the model, each missing,
empty, cut short or otherwise unreadable, and every shader source replaced
by one that compiles but leaves its program unlinked. Each start-up must end on its own
with status 1 and its messages, without a signal, a sanitizer report or a
window left behind."""

import os
import shutil
import unittest

import corvale_e2e as e2e

TEXTURE = "meshview.app/Contents/Resources/texture1.png"
MODEL = "models/cat.ply"
DOF_SHADERS = ["shader/firstshader.vert", "shader/firstshader.frag",
               "shader/secondshader.vert", "shader/secondshader.frag",
               "shader/dofgather.vert", "shader/dofgather.frag",
               "shader/dofneartile.frag", "shader/dofneardilate.frag"]
MESH_SHADERS = ["shader/basic.vert", "shader/basic.frag"]
MODEL_SHADERS = ["shader/model.vert", "shader/model.frag"]
DOF_IMAGES = ["data/backtex.png", "data/ground.png", "data/sphere2.png", "data/texturebox.png",
              "data/sphere3.png"]
# Time for a start-up that fails, with room for a sanitizer build.
EXIT_TIMEOUT = 60

# Faults: each changes the file at path in place. -----------------------------

def remove(path):
    os.remove(path)


def empty(path):
    open(path, "wb").close()


def glsl_error(path):
    with open(path, "w") as f:
        f.write("#version 110\nvoid main()\n{\n    gl_Position = undefined_name * 2.0;\n}\n")


def unresolved_call(path):
    """A stage that compiles but calls a function that no stage defines, so
    the program does not link."""
    output = "gl_Position" if path.endswith(".vert") else "gl_FragColor"
    with open(path, "w") as f:
        f.write("#version 110\nvec4 unresolved();\nvoid main()\n{\n    %s = unresolved();\n}\n" % output)


def cut_in_half(path):
    """Cuts the file in the middle of its data (for a PNG: inside the image
    data; for the model: inside the body)."""
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def text(path):
    with open(path, "w") as f:
        f.write("This is a note, not an image.\n")


def directory(path):
    os.remove(path)
    os.mkdir(path)


def _rewrite_lines(path, change):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    with open(path, "wb") as f:
        f.write(b"\n".join(change(lines)))


def index_out_of_range(path):
    """The last face refers to the vertex just past the last one."""
    def change(lines):
        count = next(int(line.split()[2]) for line in lines if line.startswith(b"element vertex "))
        last = max(i for i, line in enumerate(lines) if line.startswith(b"3 "))
        lines[last] = b"3 0 1 %d" % count
        return lines
    _rewrite_lines(path, change)


def binary_format(path):
    def change(lines):
        lines[1] = b"format binary_little_endian 1.0"
        return lines
    _rewrite_lines(path, change)


def crlf(path):
    _rewrite_lines(path, lambda lines: [line + b"\r" for line in lines])


# Expected console lines, as (stream, text); a callable text matches a line. --

def shader_not_found(path):
    return [("err", "Shaderprogram: Could not load shader: " + path)]


def shader_does_not_compile():
    return [("out", lambda line: line.startswith("Shaderprogram: Could not compile shader: ")),
            ("err", "Shaderprogram: Shader contains errors, please validate this shader!"),
            ("err", "Shaderprogram: Could not compile the shaders, they are invalid")]


def program_does_not_link(path, shown_folder=""):
    """The line names both sources of the program, as the program reads them."""
    stem = path[:-len(".vert")] if path.endswith(".vert") else path[:-len(".frag")]
    return [("err", "Shaderprogram: Could not link the program of %s%s.vert and %s%s.frag"
             % (shown_folder, stem, shown_folder, stem))]


def dof_program_sources(path):
    """The vertex and fragment sources of the first program that reads the file: the near-field
    programs share the blur's vertex stage and are made before it."""
    if path.endswith("dofgather.vert"):
        return "shader/dofgather.vert", "shader/dofneartile.frag"
    if "dofnear" in path:
        return "shader/dofgather.vert", path
    stem = path[:-len(".vert")]
    return stem + ".vert", stem + ".frag"


def dof_program_does_not_link(path):
    return [("err", "Shaderprogram: Could not link the program of %s and %s" % dof_program_sources(path))]


def dof_program_fails(path):
    which = {"firstshader": "first", "secondshader": "second", "dofneartile": "the near field",
             "dofneardilate": "the near field", "dofgather.frag": "the blur", "dofgather.vert": "the near field"}
    program = next(name for stem, name in which.items() if stem in path)
    return [("out", "Scene: Could not initialize %s shaders" % program), ("err", "Main: Error: Init failed!")]


MESH_PROGRAM_FAILS = [("err", "Scene: Could not initialize the shaders"), ("err", "Main: Error: Init failed!")]


def dof_shader_cases():
    for path in DOF_SHADERS:
        yield ("dofdemo", path, remove, shader_not_found(path) + dof_program_fails(path))
        yield ("dofdemo", path, empty, dof_program_fails(path))
        yield ("dofdemo", path, glsl_error, shader_does_not_compile() + dof_program_fails(path))
        yield ("dofdemo", path, directory, shader_not_found(path) + dof_program_fails(path))
        yield ("dofdemo", path, unresolved_call, dof_program_does_not_link(path) + dof_program_fails(path))


def mesh_shader_cases():
    for path in MESH_SHADERS:
        shown = "./" + path  # the test build reads them below the working directory
        yield ("meshview_relocatable", path, remove, shader_not_found(shown) + MESH_PROGRAM_FAILS)
        yield ("meshview_relocatable", path, empty, MESH_PROGRAM_FAILS)
        yield ("meshview_relocatable", path, glsl_error, shader_does_not_compile() + MESH_PROGRAM_FAILS)
        yield ("meshview_relocatable", path, directory, shader_not_found(shown) + MESH_PROGRAM_FAILS)
        yield ("meshview_relocatable", path, unresolved_call, program_does_not_link(path, "./") + MESH_PROGRAM_FAILS)


MODEL_PROGRAM_FAILS = [("err", "ModelScene: Could not initialize the shaders"), ("err", "Main: Error: Init failed!")]


def model_view_shader_cases():
    """meshview MODEL: its own program, which the cube's table does not reach."""
    for path in MODEL_SHADERS:
        shown = "./" + path
        yield ("meshview_relocatable", path, remove, shader_not_found(shown) + MODEL_PROGRAM_FAILS, [MODEL])
        yield ("meshview_relocatable", path, empty, MODEL_PROGRAM_FAILS, [MODEL])
        yield ("meshview_relocatable", path, glsl_error, shader_does_not_compile() + MODEL_PROGRAM_FAILS, [MODEL])
        yield ("meshview_relocatable", path, directory, shader_not_found(shown) + MODEL_PROGRAM_FAILS, [MODEL])
        yield ("meshview_relocatable", path, unresolved_call,
               program_does_not_link(path, "./") + MODEL_PROGRAM_FAILS, [MODEL])


IMAGE_FAULTS = [remove, empty, cut_in_half, text, directory]


def dof_image_cases():
    for path in DOF_IMAGES:
        for fault in IMAGE_FAULTS:
            yield ("dofdemo", path, fault, [("out", "Scene: load textures"),
                                            ("err", "Scene: Could not load texture: " + path),
                                            ("err", "Main: Error: Init failed!")])


def mesh_texture_cases():
    # Built to read its resources from the working folder, so that a removed
    # texture is not found in the run folder instead.
    for fault in IMAGE_FAULTS:
        yield ("meshview_relocatable", TEXTURE, fault, [("out", "Texture: Loading " + TEXTURE),
                                            ("err", "Texture::Load - loading error"),
                                            ("err", "Main: Error: Init failed!")])


def model_cases():
    for fault, message in ((remove, "Mesh::LoadPly - No such file!"),
                           (cut_in_half, "Mesh::LoadPly - Unexpected end of file"),
                           (index_out_of_range, "Mesh::LoadPly - Index out of range"),
                           (binary_format, "Mesh::LoadPly - Not an ASCII PLY file"),
                           (crlf, "Mesh::LoadPly - Not a PLY file")):
        yield ("meshview_relocatable", MODEL, fault, [("out", "Mesh: Loading ./" + MODEL), ("err", message),
                                                      ("err", "Main: Error: Init failed!")])


def executable(name):
    if name == "meshview_relocatable":
        return os.path.join(os.environ["CORVALE_TEST_BIN_DIR"], name)
    return os.path.join(e2e.run_dir(), name)


class FaultyResourceTest(e2e.ProgramTestCase):
    def run_cases(self, cases):
        for program_name, path, fault, expected, *args in cases:
            with self.subTest(program=program_name, file=path, fault=fault.__name__):
                self.run_case(program_name, path, fault, expected, args[0] if args else ())

    def run_case(self, program_name, path, fault, expected, args=()):
        folder = e2e.copy_run_dir(e2e.run_dir())
        try:
            fault(os.path.join(folder, path))
            with e2e.Program(executable(program_name), folder, self.display, timeout=EXIT_TIMEOUT,
                             args=args) as program:
                status = program.wait_exit()
        finally:
            shutil.rmtree(folder, True)
        self.assertEqual(status, 1, program.lines)
        self.assert_lines_in_order(program, expected)
        self.assertNotIn("____ Main: Init OK", program.texts("out"))
        self.assertEqual(self.display.windows(), [], "a window outlived the program")

    def assert_lines_in_order(self, program, expected):
        """Each expected line turns up on its stream after the expected line
        before it on that stream (the two pipes are read independently, so
        lines of different streams have no reliable order)."""
        for stream in ("out", "err"):
            texts = program.texts(stream)
            position = 0
            for match in [m for s, m in expected if s == stream]:
                test = match if callable(match) else (lambda text, want=match: text == want)
                found = [i for i in range(position, len(texts)) if test(texts[i])]
                self.assertTrue(found, "no %s line %r after line %d in %r" % (stream, match, position, texts))
                position = found[0] + 1

    def test_dofdemo_shader_sources(self):
        self.run_cases(dof_shader_cases())

    def test_dofdemo_images(self):
        self.run_cases(dof_image_cases())

    def test_meshview_shader_sources(self):
        self.run_cases(mesh_shader_cases())

    def test_meshview_model_view_shader_sources(self):
        self.run_cases(model_view_shader_cases())

    def test_meshview_texture(self):
        self.run_cases(mesh_texture_cases())

    def test_meshview_model(self):
        self.run_cases(model_cases())


if __name__ == "__main__":
    unittest.main(verbosity=2)
