"""The peer of foundation_peers_ini: the same 15,000 keys set through configparser and
written once. With --check A B, compares two such files key for key."""
import configparser
import sys


def write(name):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    for s in range(150):
        section = "section %d" % s
        parser.add_section(section)
        for k in range(100):
            parser.set(section, "key %d" % k, "value %d" % (s * 100 + k))
    with open(name, "w", encoding="utf-8") as f:
        parser.write(f, space_around_delimiters=False)


def read(name):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(name, encoding="utf-8") as f:
        parser.read_file(f)
    return {(s, k): v for s in parser.sections() for k, v in parser[s].items()}


if sys.argv[1] == "--check":
    a, b = read(sys.argv[2]), read(sys.argv[3])
    print("same %d keys" % len(a) if a == b else "differ: %d and %d keys" % (len(a), len(b)))
    sys.exit(0 if a == b else 1)
write(sys.argv[1])
