# Reads the meshes of one USDZ package with OpenUSD (the `pxr` modules of usd-core) and writes them
# to standard output for the designer's 3D board. The designer runs it as `python -I -c <this text>
# <package>`: its one argument is the package's path, and it reads no file outside the package
# (layers that the package's layers name outside it are taken out before the stage is composed, and
# so are value clips, which name layers of their own).
#
# Exit status and output:
#   0  the scene, in the format below
#   2  the file is not a USD package (a sentence on standard error)
#   3  the stage holds more triangles than a board can hold: their count, in decimal, on standard
#      output; nothing is triangulated
#   4  OpenUSD is not installed for this Python
#   other: the package could not be read (Python's own account on standard error)
#
# The scene, little-endian: the 8 bytes "KVUSDZ1\n", the number of meshes (uint32), and for each
# mesh: its number of triangles (uint32, at least 1); its colour kind (uint8: 0 none, 1 one colour
# for the whole mesh, 2 one colour per triangle) followed by its colours, each red, green and blue
# as float32 from 0 to 1; then 9 float32 per triangle, the three corners in the stage's world space
# with y up.

import array
import os
import struct
import sys
from itertools import accumulate
from operator import itemgetter

# What one board holds at most (PartMeshBudget::limit); a stage beyond it is only counted.
TRIANGLE_LIMIT = 1_500_000
NOT_A_PACKAGE, OVER_BUDGET, NO_OPENUSD = 2, 3, 4


# The designer holds this program to limits of its own (time and address space, see
# USDZReader::readFile), which it keeps without the designer. Its address space is mostly what
# OpenUSD's threads reserve: two of them read a board's whole budget within the limit.
os.environ["PXR_WORK_THREAD_LIMIT"] = "2"

# OpenUSD reports what it finds odd in a file on standard error, once per prim: only this program's
# own sentences (and Python's account of a failure) go there.
sys.stderr = open(os.dup(2), "w", encoding="utf-8", errors="replace")
os.dup2(os.open(os.devnull, os.O_WRONLY), 2)


def say(text):
    sys.stderr.write(text + "\n")
    sys.stderr.flush()

try:
    from pxr import Ar, Gf, Sdf, Usd, UsdGeom
except ImportError as missing:
    say("OpenUSD is not installed for this Python: %s" % missing)
    sys.exit(NO_OPENUSD)


def inside(package, identifier):
    """Whether a resolved layer lies in the package: "<package>[<member>]"."""
    return identifier.startswith(package + "[")


def strip_clips(layer):
    """Takes value clips out of every prim of the layer: they would open layers of their own."""
    clipped = []

    def visit(path):
        if path.IsPrimPath() or path.IsPrimVariantSelectionPath():
            prim = layer.GetPrimAtPath(path)
            if prim and (prim.HasInfo("clips") or prim.HasInfo("clipSets")):
                clipped.append(prim)

    layer.Traverse(Sdf.Path.absoluteRootPath, visit)
    for prim in clipped:
        prim.ClearInfo("clips")
        prim.ClearInfo("clipSets")


def package_layers(package):
    """Opens the package's root layer and every layer it reaches inside the package; a sublayer,
    reference or payload that resolves outside the package is taken out of the layer naming it."""
    root = Sdf.Layer.FindOrOpen(package)
    if root is None:
        return None, []
    resolver = Ar.GetResolver()

    def resolved(layer, asset):
        absolute = layer.ComputeAbsolutePath(asset)
        return resolver.Resolve(absolute).GetPathString() if absolute else ""

    held, queue, seen = [root], [root], {package}
    while queue:
        layer = queue.pop()
        layer.SetPermissionToEdit(True)
        strip_clips(layer)
        # A path named twice (a sublayer and a reference) goes one use at a time. A reference without
        # a path (`references = </Box>`) names a prim of the layer itself: no layer at all.
        for _ in range(16):
            outside = [a for a in layer.GetCompositionAssetDependencies()
                       if a and not inside(package, resolved(layer, a))]
            if not outside:
                break
            for asset in outside:
                layer.UpdateCompositionAssetDependency(asset, "")
        else:
            raise RuntimeError("The package names layers outside itself that cannot be taken out.")
        for asset in layer.GetCompositionAssetDependencies():
            if not asset:
                continue
            found = resolved(layer, asset)
            if found in seen:
                continue
            seen.add(found)
            inner = Sdf.Layer.FindOrOpen(found)
            if inner is not None:
                held.append(inner)
                queue.append(inner)
    return root, held


def floats(values):
    """A Vt array of vectors of floats as one flat array of 32-bit floats."""
    flat = array.array("f")
    flat.frombytes(memoryview(values).cast("B"))
    return flat


def ints(values):
    flat = array.array("i")
    flat.frombytes(memoryview(values).cast("B"))
    return flat


def gather(values, at):
    """values[i] for every i of `at`, as 32-bit floats."""
    return array.array("f", itemgetter(*at)(values)) if len(at) > 1 else array.array("f", [values[i] for i in at])


def interleave(channels, count):
    out = array.array("f", bytes(4 * len(channels) * count))
    for k, channel in enumerate(channels):
        out[k::len(channels)] = channel
    return out


def triangle_count(counts):
    return sum(c - 2 for c in counts if c >= 3)


def fan(counts, indices):
    """The faces as triangles (a, b, c), (a, c, d), ... as indices into the points, and for each
    triangle the face it comes from."""
    faces = len(counts)
    if faces and counts.count(counts[0]) == faces and counts[0] >= 3:
        n = counts[0]
        per = n - 2
        out = array.array("I", bytes(4 * 3 * per * faces))
        face_of = array.array("I", bytes(4 * per * faces))
        every = array.array("I", range(faces))
        for k in range(1, n - 1):
            at = (k - 1) * 3
            out[at::3 * per] = array.array("I", indices[0::n])
            out[at + 1::3 * per] = array.array("I", indices[k::n])
            out[at + 2::3 * per] = array.array("I", indices[k + 1::n])
            face_of[k - 1::per] = every
        return out, face_of
    out, face_of = array.array("I"), array.array("I")
    start = 0
    for face, c in enumerate(counts):
        for k in range(1, c - 1):
            out.extend((indices[start], indices[start + k], indices[start + k + 1]))
            face_of.append(face)
        start += c
    return out, face_of


def corners(points, matrix, triangles):
    """The triangles' corners in world space, nine floats per triangle."""
    m = [matrix[r][c] for r in range(4) for c in range(4)]
    xs, ys, zs = points[0::3], points[1::3], points[2::3]
    if matrix != Gf.Matrix4d(1.0):
        # USD's matrices act on row vectors: p' = p · M.
        xs, ys, zs = ([x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c] for x, y, z in zip(xs, ys, zs)]
                      for c in range(3))
    return interleave([gather(xs, triangles), gather(ys, triangles), gather(zs, triangles)], len(triangles))


def colours(mesh, points, counts, indices, triangles, face_of, time):
    """The mesh's colour kind and its colours (three floats each) from displayColor where it is set:
    none, one for the whole mesh, or one per triangle. A face takes the colour of its own (uniform)
    or of its first corner (vertex, varying and face-varying values)."""
    primvar = UsdGeom.PrimvarsAPI(mesh).GetPrimvar("displayColor")
    if not primvar or not primvar.HasValue():
        return 0, array.array("f")
    values = primvar.ComputeFlattened(time)
    if not values:
        return 0, array.array("f")
    rgb = floats(values)
    interpolation = primvar.GetInterpolation()
    count = len(rgb) // 3
    if interpolation == UsdGeom.Tokens.uniform and count >= len(counts):
        at = face_of
    elif interpolation in (UsdGeom.Tokens.vertex, UsdGeom.Tokens.varying) and count * 3 >= len(points):
        at = triangles[0::3]
    elif interpolation == UsdGeom.Tokens.faceVarying and count >= len(indices):
        starts = array.array("I", accumulate(counts, initial=0))
        at = array.array("I", itemgetter(*face_of)(starts)) if len(face_of) > 1 else [starts[f] for f in face_of]
    else:
        return 1, rgb[0:3]
    return 2, interleave([gather(rgb[c::3], at) for c in range(3)], len(at))


def shown(prim, time):
    imageable = UsdGeom.Imageable(prim)
    return (imageable.ComputeVisibility(time) != UsdGeom.Tokens.invisible
            and imageable.ComputePurpose() != UsdGeom.Tokens.guide)


def meshes(stage, time):
    """The shown meshes of the stage whose topology holds together: (mesh, points, counts, indices)."""
    found = []
    for prim in Usd.PrimRange.Stage(stage, Usd.TraverseInstanceProxies(Usd.PrimDefaultPredicate)):
        if not prim.IsA(UsdGeom.Mesh) or not shown(prim, time):
            continue
        mesh = UsdGeom.Mesh(prim)
        points = mesh.GetPointsAttr().Get(time)
        counts = mesh.GetFaceVertexCountsAttr().Get(time)
        indices = mesh.GetFaceVertexIndicesAttr().Get(time)
        if not points or not counts or not indices:
            continue
        points, counts, indices = floats(points), ints(counts), ints(indices)
        if sum(counts) != len(indices) or min(counts) < 0 or min(indices) < 0 or max(indices) >= len(points) // 3:
            continue
        found.append((mesh, points, counts, indices))
    return found


def main():
    if len(sys.argv) != 2:
        say("The reader takes the path of one USDZ package.")
        return NOT_A_PACKAGE
    package = os.path.abspath(sys.argv[1])
    archive = Sdf.ZipFile.Open(package)
    names = archive.GetFileNames() if archive else []
    if not names or os.path.splitext(names[0])[1].lower() not in (".usd", ".usda", ".usdc"):
        say("This file is not a USD package.")
        return NOT_A_PACKAGE
    root, held = package_layers(package)
    if root is None:
        say("The package's first layer cannot be read.")
        return NOT_A_PACKAGE
    stage = Usd.Stage.Open(root, Usd.Stage.LoadAll)
    if stage is None:
        say("The package's stage cannot be composed.")
        return NOT_A_PACKAGE
    time = Usd.TimeCode.EarliestTime()
    found = meshes(stage, time)
    total = sum(triangle_count(counts) for _, _, counts, _ in found)
    if total > TRIANGLE_LIMIT:
        sys.stdout.write("%d\n" % total)
        return OVER_BUDGET
    cache = UsdGeom.XformCache(time)
    up = Gf.Matrix4d(1.0)
    if UsdGeom.GetStageUpAxis(stage) == UsdGeom.Tokens.z:
        # A stage whose up axis is z stands up: z becomes y and y becomes -z.
        up = Gf.Matrix4d(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)
    records = []
    for mesh, points, counts, indices in found:
        triangles, face_of = fan(counts, indices)
        if not triangles:
            continue
        matrix = cache.GetLocalToWorldTransform(mesh.GetPrim()) * up
        kind, paint = colours(mesh, points, counts, indices, triangles, face_of, time)
        records.append((len(triangles) // 3, kind, paint, corners(points, matrix, triangles)))
    out = sys.stdout.buffer
    out.write(b"KVUSDZ1\n" + struct.pack("<I", len(records)))
    for count, kind, paint, places in records:
        if sys.byteorder != "little":
            paint.byteswap()
            places.byteswap()
        out.write(struct.pack("<IB", count, kind) + paint.tobytes() + places.tobytes())
    out.flush()
    return 0


sys.exit(main())
