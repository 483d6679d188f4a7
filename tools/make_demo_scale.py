#!/usr/bin/env python3
"""Writes the demonstration scale file "awa": Windows-1256, CR LF, eleven lines a record.

The figures are made up from the short table below; they are no administration's scale.
Usage: make_demo_scale.py OUTPUT"""
import sys

# job code: (levels, base salary of degree 1 of level 1, raise per level, yearly increment,
#            transport allowance, degrees per level)
JOBS = {
    1: (list(range(1, 7)), 4000, 600, 150, 400, 25),
    2: (list(range(1, 16)), 2500, 450, 120, 350, 15),
    3: ([31, 32, 33], 2200, 300, 90, 300, 20),
    4: (list(range(1, 5)), 1800, 250, 70, 300, 18),
}


def amount(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text


def records():
    for job, (levels, first_base, level_raise, increment, transport, degrees) in JOBS.items():
        for rank, level in enumerate(levels):
            internal = 150 + 25 * rank
            external = 2 * internal
            for degree in range(1, degrees + 1):
                base = first_base + rank * level_raise + (degree - 1) * increment
                retirement = round(base * 0.09, 2)
                total = base + transport
                net = round(total - retirement, 2)
                yield [job, level, degree, base, transport, total, increment, amount(retirement),
                       amount(net), internal, external]


def main():
    lines = [str(field) for record in records() for field in record]
    data = "".join(line + "\r\n" for line in lines).encode("cp1256")
    with open(sys.argv[1], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
