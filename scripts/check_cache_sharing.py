#!/usr/bin/env python3
"""Checks that two clones of the tree in different folders share the compiler cache.

Copies the checkout's files (those git knows of, and new ones it does not ignore) into two
new folders, configures each as test.sh does, and builds one target in the first and then in
the second through ccache, with the cache keyed by paths relative to each clone. The second
build must find (nearly) every object in the cache: a path of the checkout written into a
compile command, a generated source or the debug information would make it compile afresh.

The clones configure the platform folder alone (QV_PLATFORM_ONLY), which takes a fraction
of the whole tree's time: the compile options come from the top CMakeLists.txt and the
folder's own, whatever folders follow it.

Usage: check_cache_sharing.py [--target TARGET] [--whole-tree] [--keep]
  TARGET        what to build (default platform_tests: a library, unity batches of tests and
                the generated paths of a test program)
  --whole-tree  configure every folder, for a target outside platform/
  --keep        leave the two folders for a look

Prints how many of the second build's compilations the cache answered, and each that it did
not. Exits 0 when it answered all but the generated sources that hold a program's paths,
1 otherwise, and 77 (skipped) without ccache or outside a git checkout.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parent.parent
BUILD = Path("build") / "test"
# The one source of a program that holds the paths of its build (qv_add_build_paths).
GENERATED_PATHS = "_build_paths.cpp"
SKIPPED = 77


def tree_files():
    """The files of the checkout, or None outside a git checkout."""
    listed = subprocess.run(["git", "-C", str(REPOSITORY), "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True)
    if listed.returncode != 0:
        return None
    return [name for name in listed.stdout.decode().split("\0") if name and (REPOSITORY / name).is_file()]


def copy_tree(files, target):
    for name in files:
        (target / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(REPOSITORY / name, target / name)


def cache_env(clone, stats_log):
    env = dict(os.environ, CCACHE_BASEDIR=str(clone), CCACHE_STATSLOG=str(stats_log))
    env.pop("CCACHE_DISABLE", None)
    return env


def configure(clone, stats_log, whole_tree):
    """Starts configuring `clone` as test.sh does, the platform folder alone unless
    `whole_tree`; the caller waits for it."""
    return subprocess.Popen(["cmake", "-S", ".", "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                             "-DQV_SANITIZE=ON", "-DQV_TESTS=ON", f"-DQV_PLATFORM_ONLY={'OFF' if whole_tree else 'ON'}"],
                            cwd=clone, env=cache_env(clone, stats_log), stdout=subprocess.DEVNULL)


def build(clone, target, stats_log):
    """Builds `target` in the configured `clone`, logging each cache result to `stats_log`."""
    subprocess.run(["cmake", "--build", str(BUILD), "--target", target], cwd=clone,
                   env=cache_env(clone, stats_log), check=True, stdout=subprocess.DEVNULL)


def results(stats_log):
    """The files compiled through the cache, each with whether it was found there, from a stats
    log: a "# file" line opens each call, followed by its counters one a line."""
    found = {}
    source = None
    for line in stats_log.read_text().splitlines():
        if line.startswith("# "):
            source = line[2:]
        elif line in ("direct_cache_hit", "preprocessed_cache_hit", "cache_miss"):
            found[source] = line != "cache_miss"
    return found


def main():
    parser = argparse.ArgumentParser(description="Two clones of the tree share the compiler cache.")
    parser.add_argument("--target", default="platform_tests")
    parser.add_argument("--whole-tree", action="store_true")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    if not shutil.which("ccache"):
        print("ccache is not installed")
        return SKIPPED
    files = tree_files()
    if files is None:
        print("the tree is not a git checkout")
        return SKIPPED
    work = Path(tempfile.mkdtemp(prefix="qv-cache-sharing-"))
    try:
        clones = ("first", "second")
        for clone in clones:
            copy_tree(files, work / clone)
        # Configuring compiles nothing through the cache, so both clones configure at once;
        # the builds go one after the other, the second finding what the first cached.
        configuring = [configure(work / clone, work / f"{clone}.log", args.whole_tree) for clone in clones]
        for process in configuring:
            if process.wait() != 0:
                raise subprocess.CalledProcessError(process.returncode, process.args)
        for clone in clones:
            build(work / clone, args.target, work / f"{clone}.log")
        found = results(work / "second.log")
    finally:
        if args.keep:
            print(f"the clones are in {work}")
        else:
            shutil.rmtree(work)
    compiled = sorted(source for source, hit in found.items() if not hit)
    print(f"second clone: {len(found) - len(compiled)} of {len(found)} compilations found in the cache")
    unexpected = [source for source in compiled if not source.endswith(GENERATED_PATHS)]
    for source in unexpected:
        print(f"compiled again: {source}")
    if not found:
        print("nothing was compiled through the cache")
    return 0 if found and not unexpected else 1


if __name__ == "__main__":
    sys.exit(main())
