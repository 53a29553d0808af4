"""PROJ's answers, as its cs2cs program gives them, for all the cases of a test in one run.

Reads the cases of a file and writes, for each, one line of the projected points:
    transform <decimals> <source> +to <target>   a case: both definitions as cs2cs takes them
    points x y x y ...                           the points, in the source's units
Output, one line a case:
    points x y x y ...   the coordinates printed with <decimals> places, "*" where PROJ fails

"proj_check.py epsg <file>" answers the cases of i_LL_epsg_cs2cs_test.cpp:
    epsg <code> <decimals> [<shift>]   a case: an EPSG code and its line of "epsg towgs84.txt"
    points x y x y ...                 longitudes and latitudes on WGS84
Output, two lines a case, the points projected to the code's system:
    proj x y x y ...    by PROJ's own definition of the code, lengths in metres
    shift x y x y ...   by that definition with the shift of the line instead of its own (none
                        without a line), in PROJ's sense: position vector, published translations
"""
import ctypes
import ctypes.util
import re
import sys

sys.dont_write_bytecode = True  # no cache of the shared module beside the tests
from checker_records import case_records, pairs

PJ_FWD = 1
PJ_PROJ_4 = 1


def library():
    proj = ctypes.CDLL(ctypes.util.find_library("proj"))
    proj.proj_context_create.restype = ctypes.c_void_p
    proj.proj_create.restype = ctypes.c_void_p
    proj.proj_create.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    proj.proj_crs_create_bound_crs_to_WGS84.restype = ctypes.c_void_p
    proj.proj_crs_create_bound_crs_to_WGS84.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    proj.proj_as_proj_string.restype = ctypes.c_char_p
    proj.proj_as_proj_string.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
    proj.proj_create_crs_to_crs.restype = ctypes.c_void_p
    proj.proj_create_crs_to_crs.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p]
    proj.proj_trans_generic.restype = ctypes.c_size_t
    proj.proj_trans_generic.argtypes = [ctypes.c_void_p, ctypes.c_int] + [
        ctypes.c_void_p, ctypes.c_size_t, ctypes.c_size_t] * 4
    proj.proj_destroy.argtypes = [ctypes.c_void_p]
    return proj


PROJ = library()
CONTEXT = PROJ.proj_context_create()


def as_crs(definition):
    """A PROJ string as cs2cs reads it: a coordinate system, whether or not it says so."""
    return definition if "+type=crs" in definition.split() else definition + " +type=crs"


def transform(source, target, points, decimals):
    """The points through the transformation cs2cs makes between the two systems."""
    operation = PROJ.proj_create_crs_to_crs(CONTEXT, as_crs(source).encode(), as_crs(target).encode(), None)
    if not operation:
        return ["*"] * (2 * len(points))
    n = len(points)
    xs = (ctypes.c_double * n)(*[x for x, _ in points])
    ys = (ctypes.c_double * n)(*[y for _, y in points])
    zs = (ctypes.c_double * n)()
    step = ctypes.sizeof(ctypes.c_double)
    PROJ.proj_trans_generic(operation, PJ_FWD, xs, step, n, ys, step, n, zs, step, n, None, 0, 0)
    PROJ.proj_destroy(operation)
    out = []
    for x, y in zip(xs, ys):
        failed = x == float("inf") or y == float("inf")
        out += ["*", "*"] if failed else ["%.*f" % (decimals, x), "%.*f" % (decimals, y)]
    return out


def epsg_definition(code):
    """PROJ's definition of the code as projinfo prints it, with the code's own shift to WGS84
    where PROJ knows a single one, and lengths in metres."""
    crs = PROJ.proj_create(CONTEXT, ("EPSG:%s" % code).encode())
    bound = PROJ.proj_crs_create_bound_crs_to_WGS84(CONTEXT, crs, None)
    text = PROJ.proj_as_proj_string(CONTEXT, bound or crs, PJ_PROJ_4, None).decode()
    PROJ.proj_destroy(bound)
    PROJ.proj_destroy(crs)
    return re.sub(r"\+units=\S+|\+to_meter=\S+|\s+$", "", text) + " +units=m"


def with_shift(definition, line):
    definition = re.sub(r"\+towgs84=\S+", "", definition)
    if not line:
        return definition
    values = [float(v) for v in line.split(",")]
    values = [-v if i < 6 else v for i, v in enumerate(values)]
    return definition + " +towgs84=" + ",".join("%.12g" % v for v in values)


def cases(path):
    """Each case's head line, split, and its points."""
    for head, lines in case_records(path):
        yield head, pairs(next(lines).split()[1:])


def transform_answer(head, points):
    source, target = " ".join(head[2:]).split(" +to ")
    return "points " + " ".join(transform(source, target, points, int(head[1]))) + "\n"


def epsg_answer(head, points):
    code, decimals = head[1], int(head[2])
    definition = epsg_definition(code)
    shifted = with_shift(definition, head[3] if len(head) > 3 else "")
    geographic = "+proj=longlat +datum=WGS84 +type=crs"
    return ("proj " + " ".join(transform(geographic, definition, points, decimals)) + "\n"
            + "shift " + " ".join(transform(geographic, shifted, points, decimals)) + "\n")


def main():
    if sys.argv[1] == "epsg":
        sys.stdout.write("".join(epsg_answer(*case) for case in cases(sys.argv[2])))
        return
    sys.stdout.write("".join(transform_answer(*case) for case in cases(sys.argv[1])))


if __name__ == "__main__":
    main()
