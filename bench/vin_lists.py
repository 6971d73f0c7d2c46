#!/usr/bin/env python3
"""Writes the three lists of VINs that scripts/bench times gmvin-batch on, from the vPIC extract
that the shipped table is generated from (tools/vpic-gm.tsv), every model year it holds:

  models.txt  real models: WMIs, car lines or truck GVWR classes, engines, model years and
              plants as vPIC pairs them by WMI and year, about 13,700 of them, each with random
              serial numbers,
              in a random order; every check digit valid
  varied.txt  real WMIs and model years, positions 4 to 8 and 11 random, so that nearly every
              VIN looks up something that no VIN before it did; every check digit valid
  random.txt  random 17-character lines of VIN characters, nine in ten with a valid check digit

    python3 bench/vin_lists.py [--extract tools/vpic-gm.tsv] [--count 1000000] [--models 13700]
                               [--seed 1] FOLDER
"""
import argparse
import collections
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from vin_rules import (VIN_CHARACTERS as VIN_CHARS, position7_characters,  # noqa: E402
                       with_check_character, year_character)


def with_check(vin, valid=True):
    vin = with_check_character(vin)
    if not valid:
        vin = vin[:8] + ("1" if vin[8] != "1" else "2") + vin[9:]
    return vin


def read_extract(path):
    """(group, year, wmi) -> list of (key, value)."""
    rows = collections.defaultdict(list)
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            group, key, year, wmi, value = *fields[:4], fields[-2]
            rows[group, int(year), wmi].append((key, value))
    return rows


def model_groups(rows):
    """Every model year and WMI that vPIC gives a make, a line and an engine for: (year, WMI,
    system, line keys, engine keys, plants)."""
    groups = []
    def usable(pairs):  # keys of VIN characters only ("*" stands for any)
        return [(k, v) for k, v in pairs if all(c in VIN_CHARS + "*" for c in k)]

    for (group, year, wmi) in sorted(rows):
        if group != "3":
            continue
        system = "cars" if wmi[2] in "12345678" else "trucks"
        lines = usable(rows.get(("45" if system == "cars" else "4", year, wmi), []))
        engines = usable(rows.get(("8" if system == "cars" else "8B", year, wmi), []))
        plants = usable(rows.get(("11", year, wmi), []))
        if lines and engines and plants:
            groups.append((year, wmi, system, sorted({k for k, _ in lines}),
                           sorted({k for k, _ in engines} - {"*"}) or ["0"], plants))
    return groups


def make_model(rnd, group):
    """Positions 1 to 8, 10 and 11 of one model of `group`, as a 17-character VIN whose check
    digit and serial number are still to be set."""
    year, wmi, system, lines, engines, plants = group
    plant, _ = rnd.choice(plants)
    vin = list(wmi)
    line = "".join(rnd.choice(VIN_CHARS) if c == "*" else c for c in rnd.choice(lines))
    vin += [line[0], line[1]] if system == "cars" else [line[0], rnd.choice(VIN_CHARS)]
    vin.append(rnd.choice("0123456789"))  # position 6
    vin.append(rnd.choice(position7_characters(year)))
    vin.append(rnd.choice(engines))
    vin += ["0", year_character(year), rnd.choice(VIN_CHARS) if plant == "*" else plant, "000000"]
    return "".join(vin)


def with_serial(rnd, vin):
    return vin[:11] + "%06d" % rnd.randrange(1000000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--extract", default=os.path.join(here, "..", "tools", "vpic-gm.tsv"))
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--models", type=int, default=13700)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("folder")
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    groups = model_groups(read_extract(args.extract))
    weights = [len(g[3]) * len(g[4]) for g in groups]

    models = set()
    while len(models) < args.models:
        models.add(make_model(rnd, rnd.choices(groups, weights)[0]))
    models = sorted(models)
    wmi_years = sorted({(m[:3], m[6], m[9]) for m in models})

    os.makedirs(args.folder, exist_ok=True)

    def write(name, vins):
        with open(os.path.join(args.folder, name), "w", encoding="ascii", newline="\n") as f:
            f.writelines(v + "\n" for v in vins)

    write("models.txt", (with_check(with_serial(rnd, rnd.choice(models)))
                         for _ in range(args.count)))

    def varied():
        wmi, seventh, year = rnd.choice(wmi_years)
        vin = wmi + "".join(rnd.choices(VIN_CHARS, k=5)) + "0" + year
        vin += rnd.choice(VIN_CHARS)
        # Position 7 keeps its era (a letter from 2010 on), so that the year stays the same.
        if seventh.isdigit() != vin[6].isdigit():
            vin = vin[:6] + seventh + vin[7:]
        return with_check(with_serial(rnd, vin + "000000"))

    write("varied.txt", (varied() for _ in range(args.count)))
    write("random.txt", (with_check("".join(rnd.choices(VIN_CHARS, k=17)),
                                    rnd.randrange(10) != 0) for _ in range(args.count)))


if __name__ == "__main__":
    main()
