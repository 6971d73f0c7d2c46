#!/usr/bin/env python3
"""Tests of the table generator (tools/generate_table.py) and the rules the tools share, on
small fixtures.

    generate_table_test.py TOOLS_DIR FIXTURES_DIR
"""
import collections
import os
import random
import subprocess
import sys
import tempfile
import unittest

TOOLS, FIXTURES = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, TOOLS)
import generate_table as gen  # noqa: E402
import vin_rules  # noqa: E402
import extract_vpic  # noqa: E402
import vpic  # noqa: E402

C = gen.Context


def lookup(entries, context):
    """What the decoder answers for a context: of the entries whose years hold the context's
    year, one with years before one without; among those, the first shape of start of the VIN
    in the order 7, 7?, 6, 6?, 5, 5?, 4, 3 characters, none (a "?" as the 4th character of a
    start of 5 to 7: any character in position 4), then the shortest span of years."""
    shapes = []
    for start in context.prefixes() + [""]:
        shapes.append(start)
        if len(start) >= 5:
            shapes.append(start[:3] + "?" + start[4:])
    for with_years in (True, False):
        for start in shapes:
            found = [(years[1] - years[0] if years else 0, text)
                     for (years, s), text in entries.items()
                     if s == start and (years is not None) == with_years
                     and (years is None or years[0] <= context.year <= years[1])]
            if found:
                return min(found)[1]
    return gen.UNKNOWN


def generated():
    facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
    vpic_rows = gen.read_vpic(os.path.join(FIXTURES, "vpic.tsv"))
    return gen.render(gen.build(vpic_rows, facts), facts)


def section(text, name):
    lines = text.split("\n")
    start = lines.index(f"[{name}]") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("[") or not lines[i]),
               len(lines))
    return lines[start:end]


def entries_of(lines, key):
    """The entries of one key of a section's lines, as compress() gives them."""
    out = {}
    for line in lines:
        name, text = line.split("=", 1)
        base, _, start = name.partition("/")
        base, _, years = base.partition("@")
        if base == key:
            first, _, last = years.partition("-")
            out[((int(first), int(last or first)) if years else None, start)] = text
    return out


class CompressTest(unittest.TestCase):
    def test_the_years_most_contexts_share_and_more_only_where_the_meaning_differs(self):
        points = {C(1995, "1G1", "*", "*"): ("L36", 3), C(1996, "1G1", "*", "*"): ("L36", 3),
                  C(1996, "1G4", "*", "*"): ("L36", 3), C(1987, "1G1", "*", "*"): ("LT2", 3),
                  C(1996, "1G6", "*", "*"): ("LD8", 3), C(1997, "1G6", "*", "*"): ("LD8", 3)}
        self.assertEqual(gen.compress(points), {((1995, 1997), ""): "L36", ((1987, 1987), ""): "LT2",
                                                ((1996, 1997), "1G6"): "LD8",
                                                ((1997, 1997), ""): "LD8"})

    def test_no_text_answers_years_that_no_context_has(self):
        # A code of the 1980s and of the 2010s: the years between get no text of either.
        points = {C(1987, "1G1"): ("R Conventional", 5), C(1988, "1G1"): ("R Conventional", 5),
                  C(2011, "1G1", "K"): ("Traverse", 5), C(2012, "1G1", "K"): ("Traverse", 5),
                  C(2011, "1G2"): ("Other", 1)}
        entries = gen.compress(points)
        for context, (text, _) in points.items():
            self.assertEqual(lookup(entries, context), text, context)
        for year in (1990, 2000, 2009, 2013):
            self.assertEqual(lookup(entries, C(year, "1G1", "K")), gen.UNKNOWN, (year, entries))
        # One text for every year of the table is a plain key; for fewer years, those years.
        self.assertEqual(gen.compress({C(y, "1G1"): ("A", 1) for y in range(1981, 2028)}),
                         {(None, ""): "A"})
        self.assertEqual(gen.compress({C(y, "1G1"): ("A", 1) for y in (1990, 1991, 1995)}),
                         {((1990, 1991), ""): "A", ((1995, 1995), ""): "A"})

    def test_the_year_and_maker_where_both_tell_the_meaning(self):
        # Engine code Y: the 4.6 L of Cadillac, in 2009 the 6.0 L of the others.
        points = {C(2008, "1G6", "*", "*"): ("4.6 L", 5), C(2009, "1G6", "*", "*"): ("4.6 L", 5),
                  C(2009, "1G2", "*", "*"): ("6.0 L", 5), C(2009, "1G1", "*", "*"): ("6.0 L", 5),
                  C(2008, "1G1", "*", "*"): ("4.6 L", 1)}
        entries = gen.compress(points)
        for context, (text, _) in points.items():
            self.assertEqual(lookup(entries, context), text, context)

    def test_positions_4_and_5_where_the_maker_does_not_tell(self):
        points = {C(1996, "1GC", "E", "*"): ("Tahoe", 4), C(1996, "1GC", "K", "*"): ("Pickup", 4),
                  C(1996, "1GC", "K", "G"): ("Suburban", 2), C(1996, "1GC", "*", "*"): ("Pickup", 1)}
        entries = gen.compress(points)
        self.assertEqual(entries, {((1996, 1996), ""): "Pickup", ((1996, 1996), "1GCE"): "Tahoe",
                                   ((1996, 1996), "1GCKG"): "Suburban"})

    def test_positions_6_and_7_where_the_line_does_not_tell(self):
        # GM's trucks: a pickup and a utility share positions 1 to 5; 6 and 7 tell them apart.
        points = {C(2000, "1GC", "E", "C", "1", "4"): ("Silverado", 4),
                  C(2000, "1GC", "E", "C", "1", "3"): ("Tahoe", 4),
                  C(2000, "1GC", "E", "C", "2", "4"): ("Silverado", 4)}
        entries = gen.compress(points)
        self.assertEqual(entries, {((2000, 2000), ""): "Silverado",
                                   ((2000, 2000), "1GCEC13"): "Tahoe"})

    def test_no_entry_says_unknown_where_a_missing_key_does(self):
        self.assertEqual(gen.compress({C(1987, "1G1", "*", "*"): (gen.UNKNOWN, 9)}), {})
        points = {C(1987, "1G1", "*", "*"): (gen.UNKNOWN, 9), C(1997, "1G1", "*", "*"): ("L36", 1)}
        self.assertEqual(gen.compress(points), {((1997, 1997), ""): "L36"})

    def test_every_context_gets_its_own_text(self):
        rng = random.Random(7)
        for _ in range(300):
            points = {}
            for _ in range(rng.randint(1, 12)):
                p4 = rng.choice("*AB")
                p5 = rng.choice("*C") if p4 != "*" else "*"
                p6 = rng.choice("*1") if p5 != "*" else "*"
                p7 = rng.choice("*3") if p6 != "*" else "*"
                context = C(rng.choice([2009, 2010, 2011, 2014]), rng.choice(["1G1", "1G2"]), p4,
                            p5, p6, p7)
                points[context] = (rng.choice("XYZ"), rng.randint(1, 5))
            entries = gen.compress(points)
            for context, (text, _) in points.items():
                self.assertEqual(lookup(entries, context), text, (points, entries))


class FoldTest(unittest.TestCase):
    """Entries of starts that differ only in position 4, written as one start with "?" there."""

    @staticmethod
    def engines(chars, p5_texts, year=1983, wmi="1GB"):
        """Contexts of one engine key: for each character of position 4, each position 5's text."""
        return {C(year, wmi, c, p5): (text, 3) for c in chars for p5, text in p5_texts.items()}

    def assert_answers_as_before(self, points, entries, folded):
        # Every VIN start of the characters that the contexts name, in their years, and every
        # context, answers as the entries without "?" do.
        named = {(c.year, c.wmi, c.p4) for c in points if c.p4 != "*"}
        for context, (text, _) in points.items():
            self.assertEqual(lookup(folded, context), text, (context, folded))
        for year, wmi, p4 in named:
            for p5 in "0169":
                for p6 in "*D":
                    vin = C(year, wmi, p4, p5, p6, "1" if p6 != "*" else "*")
                    self.assertEqual(lookup(folded, vin), lookup(entries, vin), (vin, folded))

    def test_a_family_folds_and_its_exceptions_stay_exact(self):
        cases = [
            # Every character alike: one "?" entry, which answers an unnamed character too.
            ("BCDEF", {}, {"1GB?6": "6.0 L"}, {"1GBZ6": "6.0 L"}),
            # One character whose text differs stays an exact entry, preferred to the "?".
            ("BCDEF", {"F": "7.4 L"}, {"1GB?6": "6.0 L", "1GBF6": "7.4 L"},
             {"1GBF6": "7.4 L", "1GBZ6": "6.0 L"}),
        ]
        for chars, own, want, answers in cases:
            points = self.engines(chars, {"6": "6.0 L", "1": "5.7 L"})
            points.update({C(1983, "1GB", c, "6"): (text, 3) for c, text in own.items()})
            entries = gen.compress(points)
            folded = gen.fold_position_4(entries, gen.named_characters(points))
            self.assertEqual({s: t for (_, s), t in folded.items() if len(s) > 3}, want, folded)
            self.assert_answers_as_before(points, entries, folded)
            for start, text in answers.items():
                self.assertEqual(gen.answer(gen.index_of(folded), start, 1983), text, start)
                self.assertEqual(lookup(folded, C(1983, "1GB", *start[3:])), text, start)

    def test_no_fold_where_it_would_change_what_a_named_character_answers(self):
        # B and C share the text of position 5 "6"; D and E, named with another text for any
        # position 5, would be answered by the "?" unless each got an entry of its own: more
        # entries than the two it would fold.
        points = self.engines("BC", {"6": "6.0 L", "1": "5.7 L"})
        points.update({C(1983, "1GB", c): ("4.8 L", 3) for c in "DE"})
        entries = gen.compress(points)
        self.assertEqual(gen.fold_position_4(entries, gen.named_characters(points)), entries)
        # Where the two years of a medium-duty VIN would change which year's key is preferred
        # (1983's "?" below 2013's exact start), the maker stays unfolded; another maker folds.
        for wmi, folds in (("J8B", False), ("1GB", True)):
            points = self.engines("BC", {"6": "6.0 L", "1": "5.7 L"}, 1983, wmi)
            points.update(self.engines("B", {"6": "7.8 L", "1": "5.7 L"}, 2013, wmi))
            entries = gen.compress(points)
            folded = gen.fold_position_4(entries, gen.named_characters(points), ("J8B",))
            self.assertEqual(folded != entries, folds, (wmi, folded))
            self.assert_answers_as_before(points, entries, folded)

    def test_folded_entries_answer_as_before_for_every_named_character(self):
        rng = random.Random(11)
        folds = 0
        for _ in range(300):
            # Rows of positions 5 to 7 under several characters of position 4, now and then
            # with a text of their own, beside contexts of position 4 or of the maker alone.
            points = {}
            wmi = rng.choice(["1GB", "J8B"])
            rows = [(rng.choice("169"), rng.choice("*D"), rng.choice("XY"))
                    for _ in range(rng.randint(1, 4))]
            for year in rng.sample([1983, 1984, 2013], rng.randint(1, 3)):
                for p4 in rng.sample("ABCDEF", rng.randint(2, 6)):
                    for p5, p6, text in rows:
                        text = rng.choice("XYZ") if rng.random() < 0.2 else text
                        points[C(year, wmi, p4, p5, p6, "1" if p6 != "*" else "*")] = (
                            text, rng.randint(1, 5))
                for _ in range(rng.randint(0, 3)):
                    p4 = rng.choice("*ABCDEFG")
                    points[C(year, wmi, p4)] = (rng.choice("XYZ"), rng.randint(1, 5))
            entries = gen.compress(points)
            folded = gen.fold_position_4(entries, gen.named_characters(points), ("J8B",))
            folds += folded != entries
            if not any(c.wmi == "J8B" for c in points):
                self.assert_answers_as_before(points, entries, folded)
            else:
                for context, (text, _) in points.items():
                    self.assertEqual(lookup(folded, context), text, (context, folded))
        self.assertGreater(folds, 30)  # the case is exercised

    def test_the_order_of_starts_with_and_without_a_question_mark(self):
        shapes = ["1GBB6D1", "1GB?6D1", "1GBB6D", "1GB?6D", "1GBB6", "1GB?6", "1GBB", "1GB", ""]
        entries = {}
        for start in shapes:
            entries[((1983, 1983), start)] = f"{start or 'none'}@"
            entries[(None, start)] = start or "none"
        order = [entries[k] for k in entries]
        order = order[0::2] + order[1::2]  # all with years first, then all without
        for want in order:
            for vin in (C(1983, "1GB", "B", "6", "D", "1"), ):
                self.assertEqual(gen.lookup(entries, vin), want, entries)
                self.assertEqual(lookup(entries, vin), want, entries)
            del entries[next(k for k, v in entries.items() if v == want)]
        # Within one shape the shorter span of years; a "?" of 5 before every start of 4.
        entries = {((1980, 1990), "1GB?6"): "long", ((1983, 1984), "1GB?6"): "short",
                   ((1983, 1983), "1GBB"): "4"}
        self.assertEqual(gen.answer(gen.index_of(entries), "1GBB6D1", 1983), "short")
        self.assertEqual(gen.answer(gen.index_of(entries), "1GBB6D1", 1985), "long")
        self.assertEqual(gen.answer(gen.index_of(entries), "1GBB7D1", 1983), "4")


class TextsTest(unittest.TestCase):
    def test_several_meanings_of_one_context_most_common_first(self):
        cases = [({"3.8 L": 5, "5.7 L": 1}, "3.8 L"),  # under a quarter of the most common
                 ({"3.8 L": 4, "5.7 L": 2}, "3.8 L / 5.7 L"),
                 ({"5.7 L": 2, "3.8 L": 2}, "3.8 L / 5.7 L"),
                 ({gen.UNKNOWN: 5, "3.8 L": 4}, "3.8 L"),  # 不明 only alone
                 ({gen.UNKNOWN: 5}, gen.UNKNOWN),
                 ({t: 1 for t in "ABCDEF"}, "A / B / C / D")]
        for meanings, text in cases:
            self.assertEqual(gen.joined(meanings), text, meanings)

    def test_plant_texts(self):
        facts = {"plant": [("STE. THERESE", "Ste-Therese, QC")], "region": [("OHIO", "OH")]}
        cases = [("STE. THERESE;QUEBEC;CANADA", "Ste-Therese, QC"),
                 ("MORAINE;OHIO;UNITED STATES (USA)", "Moraine, OH"),
                 ("SILAO;GUANAJUATO;MEXICO", "Silao, Mexico"),
                 ("LAKE ORION;;", "Lake Orion")]
        for value, text in cases:
            self.assertEqual(gen.plant_text(value, facts), text, value)

    def test_gvwr_texts(self):
        cases = [("Class 2E: 6,001 - 7,000 lb (2,722 - 3,175 kg)", "6,001-7,000 lbs."),
                 ("Class 1: 6,000 lb or less (2,722 kg or less)", "Up to 6,000 lbs."),
                 ("Class 8: 33,001 lb and above (14,969 kg and above)", "33,001 lbs. and above")]
        for name, text in cases:
            self.assertEqual(gen.gvwr_text(name), text, name)

    def test_keys_of_any_character_there(self):
        self.assertEqual(gen.expanded_keys("*P", 1984, ["A", "B"]), ["AP", "BP"])
        self.assertEqual(gen.expanded_keys("D*", 2013, []),
                         ["D" + c for c in vin_rules.VIN_CHARACTERS])
        self.assertEqual(gen.expanded_keys("FP", 1997, ["A"]), ["FP"])


class TableTest(unittest.TestCase):
    def test_engine_facts_by_model_year_and_maker(self):
        text = generated()
        rpo = section(text, "8_1")
        # K: the 2.0 L LT2 in 1987; vPIC's L67 of 1998 only for its maker; our L36 otherwise; no
        # RPO code claimed for the 5.7 L of 1998 that vPIC names none for.
        self.assertEqual(entries_of(rpo, "K"), {((1996, 1998), ""): "L36",
                                                ((1998, 1998), "1G4"): gen.UNKNOWN,
                                                ((1987, 1987), ""): "LT2",
                                                ((1998, 1998), "1G2"): "L67"})
        self.assertEqual(entries_of(section(text, "8_2"), "K"),
                         {((1996, 1998), ""): "3.8 L", ((1998, 1998), "1G4"): "5.7 L",
                          ((1987, 1987), ""): "2.0 L"})
        # Our correction of Y for Cadillac in 2009 holds against vPIC's 6.0 L.
        y = entries_of(section(text, "8_2"), "Y")
        self.assertEqual(lookup(y, C(2009, "1G6", "*", "*")), "4.6 L")
        self.assertEqual(lookup(y, C(2009, "1G2", "*", "*")), "6.0 L")
        self.assertEqual(lookup(entries_of(rpo, "Y"), C(2009, "1G6", "*", "*")), "LD8")

    def test_an_engine_told_by_other_positions_than_8_holds_for_any_position_8(self):
        # AM General's Hummer of 1991: vPIC tells its engine by position 4 alone. It holds for
        # every character of position 8 there, not GM's cars' engine of that character.
        rows = collections.defaultdict(list, {"8": [
            ("*", 1991, "137", ("D", "*", "*", "*"), ";5.7;8;V-Shaped;Gasoline;;;;;", 87),
            ("*", 1991, "137", ("F", "*", "*", "*"), ";6.5;8;V-Shaped;Diesel;Yes;;;;", 155),
            ("4", 1991, "1G1", ("*",) * 4, "L05;5.0;8;V-Shaped;Gasoline;;;;;", 100)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        litres = [f"{k}={v}" for k, v in gen.build(rows, facts)["8_2"]]
        for key, context, text in (("4", C(1991, "137", "D"), "5.7 L"),
                                   ("X", C(1991, "137", "F"), "6.5 L"),
                                   ("4", C(1991, "1G1", "B"), "5.0 L")):
            self.assertEqual(lookup(entries_of(litres, key), context), text, (key, context))

    def test_an_early_truck_engine_of_the_whole_maker_is_weighed_at_the_starts_that_tell_another(
            self):
        # 1983: vPIC's medium-duty engine of position 8 "N" told by position 5 "6" under weight
        # classes B and C, and its light trucks' engine of "N" for the maker as a whole. The
        # starts of position 5 "6" name the medium-duty engine, every other start the light one.
        rows = collections.defaultdict(list, {"8B": [
            ("N", 1983, "1GB", (p4, "6", "*", "*"), ";6.0;8;V-Shaped;Gasoline;;;;;", 10)
            for p4 in "BC"] + [("N", 1983, "1GB", ("*",) * 4, ";5.7;8;V-Shaped;Gasoline;;;;;", 54)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        litres = entries_of([f"{k}={v}" for k, v in gen.build(rows, facts)["8B_2"]], "N")
        for context, text in ((C(1983, "1GB", "B", "6"), "6.0 L"), (C(1983, "1GB", "C", "6"), "6.0 L"),
                              (C(1983, "1GB", "B", "1"), "5.7 L"), (C(1983, "1GB", "D", "1"), "5.7 L")):
            self.assertEqual(lookup(litres, context), text, (context, litres))
        # Written once for any position 4.
        self.assertEqual(sorted(s for _, s in litres if len(s) > 3), ["1GB?6"], litres)

    def test_hand_written_texts_fill_in_and_word_the_makes(self):
        text = generated()
        self.assertEqual(section(text, "3"), ["C@1996=Chevrolet truck"])  # Suzuki: too rare
        # 1984: the car line in position 5 alone holds for each restraint letter in position 4.
        lines = section(text, "45")
        for key in ("AP", "BP", "FP"):
            self.assertIn(f"{key}@{1984 if key != 'FP' else '1996-1997'}=Chevrolet Camaro", lines)
        self.assertIn("FP@1997=Chevrolet Camaro Z28", lines)
        self.assertIn("ZZ=Hand-written line", lines)
        self.assertEqual(section(text, "1"), ["1=United States"])
        # Truck lines: vPIC's model with our chassis before 2010, vPIC's drive type from then.
        trucks = entries_of(section(text, "5"), "C")
        self.assertEqual(lookup(trucks, C(1996, "1GC", "E", "*")), "Chevrolet Tahoe, 4x2 full-size")
        self.assertEqual(lookup(trucks, C(2015, "1GC", "*", "*")), "Chevrolet Silverado, 4WD")

    def test_a_truck_body_that_leaves_position_7_free_weighs_less_than_one_naming_it(self):
        # 1995: vPIC's tractor of any position 7 (weight 100 over ten digits) and its pickup of
        # position 7 "4" (weight 60): the pickup alone for "4", the tractor for the others.
        rows = collections.defaultdict(list, {"7B": [
            ("*", 1995, "1GC", ("*",) * 4, "Truck-Tractor;", 100),
            ("4", 1995, "1GC", ("*", "*", "*", "4"), "Pickup;", 60)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        bodies = dict(gen.build(rows, facts)["7B"])
        self.assertEqual(lookup(entries_of([f"{k}={v}" for k, v in bodies.items()], "4"),
                                C(1995, "1GC", "*", "*", "*", "4")), "Pickup")
        self.assertEqual(bodies["0@1995"], "Tractor")

    def test_contexts_that_a_lookup_cannot_tell_apart_are_weighed_together(self):
        # A tractor under position 4 "C" with position 7 "4" but no positions 5 and 6, and a
        # pickup under "C": one start, 1GCC, reaches both. Their meanings are weighed together,
        # whichever is given first.
        facts = [(C(1995, "1GC", "C", "*", "*", "4"), "Tractor", 10),
                 (C(1995, "1GC", "C"), "Pickup", 5)]
        texts = []
        for order in (facts, facts[::-1]):
            f = gen.Facts()
            for context, text, weight in order:
                f.add("7B", "4", context, text, weight)
            entries = gen.compress(f.points("7B", "4"))
            texts.append(lookup(entries, C(1995, "1GC", "C", "*", "*", "4")))
        self.assertEqual(texts, ["Tractor / Pickup"] * 2)

    def test_a_body_class_of_a_maker_of_both_years_holds_for_any_position_7(self):
        # Where position 7 does not tell the year's cycle, a VIN may have a letter there.
        rows = collections.defaultdict(list, {"7B": [
            ("*", 1995, "J8B", ("*",) * 4, "Truck;", 100),
            ("*", 1995, "1GC", ("*",) * 4, "Truck-Tractor;", 100)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        facts["table BOTH_YEARS"] = [("J8B", "Chevrolet medium-duty trucks built by Isuzu")]
        lines = [f"{k}={v}" for k, v in gen.build(rows, facts)["7B"]]
        for key in ("F", "4"):
            self.assertEqual(lookup(entries_of(lines, key), C(1995, "J8B")), "Truck", key)
        self.assertEqual(lookup(entries_of(lines, "4"), C(1995, "1GC")), "Tractor")

    def test_a_cab_text_stands_beside_no_body_that_vpic_names(self):
        # Our cab of position 7 "4" answers where vPIC names no body, and only there, however
        # little vPIC's body weighs.
        rows = collections.defaultdict(list, {"7B": [
            ("4", 1995, "1GC", ("*",) * 4, "Pickup;", 2)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        facts["table 7B"] = [("4", "2-door cab")]
        rows["3"] = [("C", 1996, "1GT", ("*",) * 4, "GMC", 5)]  # a maker vPIC names no body for
        four = entries_of([f"{k}={v}" for k, v in gen.build(rows, facts)["7B"]], "4")
        self.assertEqual(lookup(four, C(1995, "1GC")), "Pickup, 2-door cab")
        self.assertEqual(lookup(four, C(1996, "1GT")), "2-door cab")

    def test_a_model_corrected_for_one_identifier_and_its_years(self):
        # vPIC's H3 of 5GN in 2010 is the H3T; of 5GT, and of 5GN in 2009, it stays the H3.
        rows = collections.defaultdict(list, {"5": [
            ("N", year, wmi, ("*",) * 4, "Hummer;H3;4WD/4-Wheel Drive/4x4", 5)
            for year, wmi in ((2010, "5GN"), (2010, "5GT"), (2009, "5GN"))]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        facts["model corrections"] = [("5GN 2010-2011 H3", "H3T")]
        lines = entries_of([f"{k}={v}" for k, v in gen.build(rows, facts)["5"]], "N")
        for context, text in ((C(2010, "5GN"), "Hummer H3T, 4WD"), (C(2010, "5GT"), "Hummer H3, 4WD"),
                              (C(2009, "5GN"), "Hummer H3")):
            self.assertEqual(lookup(lines, context), text, lines)

    def test_a_body_of_the_whole_maker_is_weighed_at_the_starts_that_tell_another(self):
        # 1983: vPIC's tractors of position 5 "5" and 6 "H" (position 7 free) under weight classes
        # B and C, and its pickup of position 7 "4" for the maker as a whole (the VINs of the
        # other lines); 2012: its cargo van of positions 5 "G" and 6 "A" under B and C, and its
        # pickup of position 6 "A" for the maker. Start 1GCB names the pickup too, and only the
        # starts of the line the tractor or the van.
        cases = [("7B", "4", "*", 1983, "5H", "Truck-Tractor;", "Pickup;", "Tractor", "Pickup"),
                 ("6B", "A", "A", 2012, "GA", "1500 Cargo;Van;", "1500;Pickup;",
                  "1500 Cargo, Van", "1500, Pickup")]
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        for section, key, line_key, year, line, value, general, text, general_text in cases:
            rows = collections.defaultdict(list, {section: [
                (line_key, year, "1GC", (p4, *line, "*"), value, 10) for p4 in "BC"] + [
                (key, year, "1GC", ("*",) * 4, general, 54)]})
            entries = entries_of([f"{k}={v}" for k, v in gen.build(rows, facts)[section]], key)
            position = 3 if section == "7B" else 2  # of the key, within positions 4 to 7
            for p4, p5p6, want in (("B", "D3", general_text), ("C", "K1", general_text),
                                   ("B", line, text), ("C", line, text)):
                context = [p4, *p5p6, "1"]
                context[position] = key
                self.assertEqual(lookup(entries, C(year, "1GC", *context)), want,
                                 (section, context, entries))

    def test_a_truck_line_whose_pattern_leaves_position_5_free_holds_for_any_there(self):
        # Spartan's chassis: vPIC tells the model by position 4 alone.
        rows = collections.defaultdict(list, {"5": [
            ("*", 1995, "4VZ", ("F", "*", "*", "*"), "Spartan Motors Chassis;Gladiator;", 5),
            ("*", 1995, "4VZ", ("B", "*", "*", "*"), "Spartan Motors Chassis;Mountain Master;", 5)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        lines = [f"{k}={v}" for k, v in gen.build(rows, facts)["5"]]
        for key in ("A", "3", "Z"):
            self.assertEqual(lookup(entries_of(lines, key), C(1995, "4VZ", "F")),
                             "Spartan Motors Chassis Gladiator", key)
            self.assertEqual(lookup(entries_of(lines, key), C(1995, "4VZ", "B")),
                             "Spartan Motors Chassis Mountain Master", key)

    def test_a_gvwr_and_brakes_whose_pattern_leaves_position_4_free_hold_for_each_there(self):
        # Spartan's GVWR and brakes by position 5, in the context of each model of position 4:
        # each model's key answers the class of its position 5.
        rows = collections.defaultdict(list)
        for p4 in ("F", "0"):
            for p5, gvwr, brake in (("A", "Class 3: 10,001 - 14,000 lb", "Hydraulic"),
                                    ("D", "Class 4: 14,001 - 16,000 lb", "Air")):
                rows["4"].append(("*", 1995, "4VZ", (p4, p5, "*", "*"), gvwr, 5))
                rows["4B"].append(("*", 1995, "4VZ", (p4, p5, "*", "*"), brake, 5))
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        table = gen.build(rows, facts)
        for section, by_p5 in (("4_1", {"A": "10,001-14,000 lbs.", "D": "14,001-16,000 lbs."}),
                               ("4_2", {"A": "Hydraulic", "D": "Air"})):
            lines = [f"{k}={v}" for k, v in table[section]]
            for p4 in ("F", "0"):
                for p5, want in by_p5.items():
                    self.assertEqual(lookup(entries_of(lines, p4), C(1995, "4VZ", p4, p5)), want,
                                     (section, p4, p5, lines))

    def test_a_chassis_text_holds_for_the_years_the_facts_give_it(self):
        # R: GM's full-size R series in 1987-91, its Lambda crossovers from 2007.
        rows = collections.defaultdict(list, {"5": [
            ("R", 1988, "1GK", ("*",) * 4, "GMC;R Conventional;", 5),
            ("R", 2008, "1GK", ("*",) * 4, "GMC;Acadia;", 5)]})
        facts = gen.read_facts(os.path.join(FIXTURES, "facts.ini"))
        facts["table 5"] = [("R", "4x2 full-size (R series)")]
        facts["chassis years"] = [("R", "1987-1991")]
        entries = entries_of([f"{k}={v}" for k, v in gen.build(rows, facts)["5"]], "R")
        self.assertEqual(lookup(entries, C(1988, "1GK")),
                         "GMC R Conventional, 4x2 full-size (R series)")
        self.assertEqual(lookup(entries, C(2008, "1GK")), "GMC Acadia")

    def test_each_model_year_on_its_own_and_both_together(self):
        self.assertEqual(section(generated(), "10"), ["V=1997 / 2027", "V@1997=1997", "V@2027=2027"])

    def test_one_model_year_where_the_characters_of_a_vin_start_tell_it(self):
        # A maker whose position 7 does not tell the year: in 1985 vPIC keys position 5 "6" and
        # leaves position 6 free; in 2015 it keys position 4 "W" too and gives position 6 "A"
        # alone. J8D is known in 1985 only.
        star = ("*",) * 4
        rows = collections.defaultdict(list, {
            "4": [(k, y, "J8B", star, "Class 6", 5) for y, ks in ((1985, "F"), (2015, "FW"))
                  for k in ks] + [("F", 1985, "J8D", star, "Class 6", 5)],
            "5": [(k, y, "J8B", star, "Chevrolet;W4;", 5) for y, ks in ((1985, "56"), (2015, "5"))
                  for k in ks],
            "6B": [("*", 1985, "J8B", star, "W4;;", 5), ("A", 2015, "J8B", star, "W4;;", 5)]})
        entries = collections.defaultdict(dict)
        for name, text in gen.single_years(rows, ["J8B", "J8D"]):
            key, _, start = name.partition("/")
            entries[start][key] = text

        def shown(vin):  # as the decoder asks: each year's longest start; both where one length
            found = [max(((len(s), e[f"F@{y}"]) for s, e in entries.items()
                          if vin.startswith(s) and f"F@{y}" in e), default=(0, "")) for y in
                     (1985, 2015)]
            return " / ".join(t for n, t in found if n == max(found)[0] and t)
        cases = [("J8BF6", "1985"), ("J8BF5B", "1985"), ("J8BW5A", "2015"), ("J8BF5A", "1985 / 2015"),
                 ("J8DW7Z", "1985")]
        for start, year in cases:
            self.assertEqual(shown(start + "1"), year, (start, dict(entries)))

    def test_every_section_once_in_the_table_order(self):
        names = [line[1:-1] for line in generated().split("\n") if line.startswith("[")]
        self.assertEqual(names, gen.SECTIONS)

    def test_check_mode_tells_a_stale_table_from_a_fresh_one(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "gmvin.ini")
            args = [sys.executable, os.path.join(TOOLS, "generate_table.py"),
                    "--vpic", os.path.join(FIXTURES, "vpic.tsv"),
                    "--facts", os.path.join(FIXTURES, "facts.ini"), "--out", out]
            subprocess.run(args, check=True)
            with open(out, "rb") as f:
                self.assertEqual(f.read(), generated().encode("utf-8"))
            self.assertEqual(subprocess.run(args + ["--check"]).returncode, 0)
            with open(out, "ab") as f:
                f.write(b"X=hand edit\n")
            stale = subprocess.run(args + ["--check"], capture_output=True, text=True)
            self.assertNotEqual(stale.returncode, 0)
            self.assertIn("generate_table.py", stale.stderr)


class VinRulesTest(unittest.TestCase):
    def test_check_character(self):
        for vin in ["2G1FP32K0V2139565", "1GCEC14W6TZ228585", "1GKLVNED8AJ200101",
                    "1G4GD5EDXBF330171"]:
            self.assertEqual(vin_rules.check_character(vin), vin[8], vin)
        self.assertEqual(vin_rules.with_check_character("1G4GD5ED0BF330171"), "1G4GD5EDXBF330171")
        # O counts 6, I and Q 0, as in the window's check (which expects X for this VIN).
        self.assertEqual(vin_rules.check_character("1G1OI5SHQO4100000"), "X")

    def test_model_years(self):
        self.assertEqual([vin_rules.year_character(y) for y in (1980, 1997, 2009, 2010, 2027)],
                         ["A", "V", "9", "A", "V"])
        self.assertEqual(vin_rules.years_of("V"), (1997, 2027))
        self.assertTrue(vin_rules.position7_characters(2009).isdigit())
        self.assertTrue(vin_rules.position7_characters(2010).isalpha())


class PatternTest(unittest.TestCase):
    """vPIC's patterns as the extract and the measurement read them."""

    def record(self, keys, **values):
        r = vpic.Record(keys)
        r.values = values
        return r

    def test_characters_a_key_allows(self):
        self.assertEqual(vpic.chars_at("[B-DK]C*[49]", 0), ["B", "C", "D", "K"])
        self.assertEqual(vpic.chars_at("[B-DK]C*[49]", 1), ["C"])
        self.assertIsNone(vpic.chars_at("[B-DK]C*[49]", 2))
        self.assertIsNone(vpic.chars_at("****X", 7))  # past the key

    def test_a_truck_line_told_by_positions_5_and_6_holds_for_each_position_4(self):
        # 1981: vPIC's W7 is "*7A" (positions 5 and 6, any weight class in position 4); it holds
        # in the context of each weight class, where a start can name position 6. A fact whose
        # pattern fixes position 5 alone, and the other facts, still hold for the maker as a whole.
        gaps = {4: "BCDEFGHJK", 5: "4567", 6: "ABT"}
        vin = "J8BF7AFJ0B3203989"
        self.assertEqual(extract_vpic.contexts(vin, vpic.Record("*7A"), gaps, True),
                         [(c, "7", "A", "*") for c in gaps[4]])
        for record, line in ((vpic.Record("*7A"), False), (vpic.Record("*7"), True)):
            self.assertEqual(extract_vpic.contexts(vin, record, gaps, line), [("*",) * 4])

    def test_a_gvwr_and_brakes_told_by_position_5_hold_for_each_position_4(self):
        # Spartan (4VZ): vPIC tells the GVWR class and the brakes by position 5 ("*A") under any
        # model in position 4; each model's context names position 5. A GVWR that fixes position
        # 4 itself (GM's) keeps its one context.
        class Catalog:
            wmis = {1: ("4VZ", {"Chevrolet"}), 2: ("1GC", {"Chevrolet"})}

            def make_of_model(self, model, wid):
                return "Chevrolet"
        gaps = {4: "0123FTV", 5: "ABD", 6: ""}  # more models than a gap stands for
        cases = (
            ("4VZFA0000SC000000", 1, "*A", [(c, "A", "*", "*") for c in gaps[4]]),
            ("1GCFA0000SC000000", 2, "F", [("F", "*", "*", "*")]),
        )
        for vin, wid, keys, want in cases:
            truth = vpic.Truth([self.record(keys, Gvwr="Class 3", Brake="Air")])
            counts = collections.Counter()
            extract_vpic.record(Catalog(), truth, vin, wid, 1995, 1.0, counts, gaps)
            for group in ("4", "4B"):
                got = sorted(tuple(ctx) for (g, _, _, _, *ctx, _) in counts if g == group)
                self.assertEqual(got, sorted(want), (vin, group))

    def test_an_early_truck_engine_told_by_position_5_holds_for_each_position_4(self):
        # 1983: vPIC tells GM's medium-duty engines by the digit of position 5 with position 4
        # free ("*6**N"): an engine (key position 8) holds in the context of each weight class.
        # A truck line (key position 5) of such a pattern still holds for the maker as a whole.
        gaps = {4: "BCDEFGHJK", 5: "1236"}
        vin = "1GBB6D1N1DV100001"
        self.assertEqual(extract_vpic.contexts(vin, vpic.Record("*6**N"), gaps, True, True),
                         [(c, "6", "*", "*") for c in gaps[4]])
        self.assertEqual(extract_vpic.contexts(vin, vpic.Record("*6**N"), gaps, True),
                         [("*",) * 4])

    def test_a_car_line_holds_with_the_series_of_each_context(self):
        # 1981: the Rally of "[C-H]G*[59]" leaves position 6 free, where vPIC's series pattern
        # names the tonnage: the context of each position 6 gets its own series, not the VIN's.
        class Catalog:
            wmis = {1: ("1G5", {"GMC"})}

            def make_of_model(self, model, wid):
                return "GMC"
        truth = vpic.Truth([self.record("[C-H]G*[59]", Model="Rally"),
                            self.record("**1", Series="1/2 Ton"), self.record("**2", Series="3/4 Ton")])
        extract_vpic._long_models = {}
        counts = collections.Counter()
        extract_vpic.record(Catalog(), truth, "1G5DG19U3BC695703", 1, 1981, 1.0, counts,
                            {4: "CDEFGH", 5: "G", 6: "12"})
        lines = {(tuple(ctx), value) for (group, _, _, _, *ctx, value) in counts if group == "45"}
        self.assertEqual(lines, {(("D", "G", "1", "9"), "GMC;Rally;1/2 Ton"),
                                 (("D", "G", "2", "9"), "GMC;Rally;3/4 Ton")})

    def test_the_most_specific_pattern_then_the_newest_decides(self):
        general = self.record("****X", Litres="5.3")
        general.newest = 9
        special = self.record("*[CK]**X", Litres="6.0")
        newer = self.record("****X", Litres="4.8")
        newer.newest = 10
        truth = vpic.Truth([general, special, newer])
        self.assertEqual(truth.decode(vpic.descriptor("1GCEK14X0TZ228585"))["Litres"], "6.0")
        self.assertEqual(truth.decode(vpic.descriptor("1GCEE14X0TZ228585"))["Litres"], "4.8")

    def test_vins_made_from_patterns_fit_them_and_tell_their_year(self):
        model = self.record("E[CK]1[38]", Model="Tahoe")
        rng = random.Random(3)
        for year in (1996, 2016):
            vin = vpic.make_vin("1GC", year, [[model]], model, rng)
            self.assertTrue(model.regex.match(vpic.descriptor(vin)), vin)
            self.assertEqual(vin[9], vin_rules.year_character(year))
            self.assertEqual(vin_rules.check_character(vin), vin[8])
        free = self.record("****X", Litres="5.3")
        for year, kind in ((2005, str.isdigit), (2015, str.isalpha)):
            vin = vpic.make_vin("1GC", year, [[free]], free, rng)
            self.assertTrue(kind(vin[6]), vin)
        self.assertEqual(len(vpic.contexts_of(model, rng, 40)), 4)  # E, C or K, 1, 3 or 8
        self.assertEqual(len(vpic.contexts_of(self.record("[A-Z][A-Z]", Model="x"), rng, 40)), 40)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
