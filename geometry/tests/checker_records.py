"""What the checker scripts share: reading files of cases, each a head line and the lines
after it, with numbers as x y pairs."""


def pairs(fields):
    values = [float(v) for v in fields]
    return list(zip(values[0::2], values[1::2]))


def case_records(path):
    """Each case's head line, split, with the lines that follow it still to read."""
    with open(path, encoding="ascii") as source:
        lines = iter(source.read().splitlines())
    for line in lines:
        head = line.split()
        if head:
            yield head, lines
