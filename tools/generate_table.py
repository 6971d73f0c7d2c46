#!/usr/bin/env python3
"""Writes gmvin's decode table, data/gmvin.ini, from vPIC's GM facts and our hand-written facts.

    python3 tools/generate_table.py [--out data/gmvin.ini] [--check]

Inputs, both in tools/: vpic-gm.tsv (written from NHTSA's vPIC database by extract_vpic.py) and
gm-facts.ini (our own facts where vPIC has little or nothing). Same inputs, same file, byte for
byte.

Every fact of vPIC holds for a VIN character in a context: a model year, a maker (VIN positions 1
to 3) and, where vPIC's pattern fixes them, positions 4 to 7. For each key the table gets few
entries that answer every context as the facts do, given how a lookup takes a key (vin/KeyForm.h:
one with years over one without, the longer start of the VIN first, then the shorter span of
years): an entry for the years and VIN start that most contexts share, and more specific ones
only where a year or a VIN start means something else. Every entry made from vPIC names the
years it holds for, so that no text answers a model year it was not true for. Where even the
context has several meanings they are joined by " / ", the most common first.
"""
import argparse
import collections
import os
import re
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vin_rules  # noqa: E402

# The first model year of GM's later VIN layout: position 7 a letter (restraints, and for trucks
# the body type moves to position 6).
LATER_LAYOUT = 2010
MAX_VALUE_BYTES = 2047
UNKNOWN = "不明"
FUEL_TYPES = {"Diesel": "Diesel", "Flexible Fuel Vehicle (FFV)": "Flex fuel", "Gasoline": "Gasoline",
              "Compressed Natural Gas (CNG)": "CNG", "Electric": "Electric"}
SECTIONS = ["1", "2", "3", "VIN_SYSTEM", "45", "6", "7", "8_1", "8_2", "8_3", "8_4", "8_6",
            "4_1", "4_2", "5", "6B", "7B", "8B_1", "8B_2", "8B_3", "8B_4", "8B_6", "10", "11",
            "BOTH_YEARS"]
# A meaning of a context is written beside its most common one only where it weighs at least
# this share of it (rare and stray patterns of vPIC stay out of the text).
MIN_SHARE = 0.25
# The weight of our truck cab texts of position 7 before 2010 (a cab without its body) in each
# context of vPIC's: they answer where vPIC names no body and stand beside none of vPIC's, however
# few VINs these weigh.
CAB_WEIGHT = 0.001
# At most this many meanings are joined in one text.
MAX_MEANINGS = 4


def read_facts(path):
    """Our facts file: sections of "key = value" lines (comment sections kept line by line)."""
    facts = collections.OrderedDict()
    section = None
    with open(path, encoding="utf-8") as f:
        for raw in f.read().split("\n"):
            line = raw.rstrip()
            m = re.fullmatch(r"\[(.+)\]", line)
            if m:
                section = m.group(1)
                facts[section] = []
            elif section is None:
                continue
            elif section.startswith("comment"):
                facts[section].append(line)
            elif line.strip() and not line.lstrip().startswith(";"):
                key, value = line.split("=", 1)
                facts[section].append((key.strip(), value.strip()))
    for section in facts:
        if section.startswith("comment"):
            while facts[section] and facts[section][-1] == "":
                facts[section].pop()
    return facts


def title(words):
    small = {"of", "and"}
    out = []
    for w in words.lower().split(" "):
        out.append(w if w in small else "-".join(p[:1].upper() + p[1:] for p in w.split("-")))
    return " ".join(out)


def plant_text(value, facts):
    city, state, country = value.split(";")
    aliases = dict(facts["plant"])
    if city in aliases:
        return aliases[city]
    region = dict(facts["region"]).get(state)
    if not region:
        region = title(re.sub(r"\s*\(.*\)", "", country)) if country else title(state)
    return f"{title(city)}, {region}" if region else title(city)


def gvwr_text(name):
    m = re.search(r"([\d,]+) - ([\d,]+) lb", name)
    if m:
        return f"{m.group(1)}-{m.group(2)} lbs."
    m = re.search(r"([\d,]+) lb or less", name)
    if m:
        return f"Up to {m.group(1)} lbs."
    m = re.search(r"([\d,]+) lb and above", name)
    if m:
        return f"{m.group(1)} lbs. and above"
    return ""


def cylinders_text(count, layout):
    if not count:
        return ""
    if layout.startswith("V"):
        return f"V{count}"
    if layout.startswith("In-Line"):
        return f"{count} in line"
    if layout.startswith("Horizontally"):
        return f"flat {count}"
    return f"{count} cylinders"


def render(table, facts):
    out = list(facts.get("comment", []))
    for section, entries in table.items():
        out.append("")
        out += facts.get(f"comment {section}", [])
        out.append(f"[{section}]")
        for key, value in entries:
            value = value.encode("utf-8")[:MAX_VALUE_BYTES].decode("utf-8", "ignore")
            out.append(f"{key}={value}")
    return "\n".join(out) + "\n"


def read_vpic(path):
    """The rows of vpic-gm.tsv by group: (key, year, wmi, (p4, p5, p6, p7), value, weight); rows
    of positions 4 and 5 only have "*" for 6 and 7."""
    rows = collections.defaultdict(list)
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            group, key, year, wmi, *ctx, value, weight = fields
            ctx = tuple(ctx) + ("*",) * (4 - len(ctx))
            rows[group].append((key, int(year), wmi, ctx, value, int(weight)))
    return rows


class Context(collections.namedtuple("Context", "year wmi p4 p5 p6 p7", defaults=("*",) * 4)):
    """Where a fact holds: a model year, a maker and positions 4 to 7 ("*" where any)."""

    def start(self, length):
        """The VIN start of `length` characters (0, or 3 to 7) that this context fixes, or None
        where it fixes fewer."""
        if length == 0:
            return ""
        text = self.wmi
        for c in (self.p4, self.p5, self.p6, self.p7)[:length - 3]:
            if c == "*":
                return None
            text += c
        return text

    def prefixes(self):
        """The VIN starts of a lookup that reach this context, longest first (not the empty one)."""
        return [p for p in (self.start(n) for n in (7, 6, 5, 4, 3)) if p]

    def longest(self):
        return len(self.prefixes()[0])


def joined(meanings):
    """The text of a context from the weights of its meanings: the most common, and beside it
    those that weigh at least MIN_SHARE of it; UNKNOWN (a fact vPIC lacks) only alone."""
    ranked = sorted(meanings.items(), key=lambda tw: (-tw[1], tw[0]))
    top = ranked[0][1]
    texts = [t for t, w in ranked if w >= MIN_SHARE * top and t != UNKNOWN][:MAX_MEANINGS]
    return " / ".join(texts) if texts else UNKNOWN


# The lengths of the VIN start a key may name, the least specific first (vin/KeyForm.h).
START_LENGTHS = (0, 3, 4, 5, 6, 7)
# The levels of keys, from the least preferred to the most: for each length of the VIN start, the
# span of the years of all the contexts that the start reaches, then each year alone.
LEVELS = [(kind, length) for length in START_LENGTHS for kind in ("span", "year")]
FIRST_YEAR, LAST_YEAR = 1981, 2027
# The first model year of GM's layout of 1987 on: before it, a car's position 4 is its restraint
# system and positions 6 and 7 its body style.
EARLY_LAYOUT_END = 1987


# A start of 5 to 7 characters may hold "?" as its 4th: any character in VIN position 4.
ANY_4 = "?"
# The shapes of start in the order a lookup prefers them (vin/KeyForm.h): (length, whether its
# position 4 is ANY_4). Keys with years come before all keys without, in the same order.
TIERS = ((7, False), (7, True), (6, False), (6, True), (5, False), (5, True), (4, False),
         (3, False), (0, False))


def starts_of(vin_start):
    """The starts of keys that reach a VIN beginning with `vin_start` (3 to 7 characters), in the
    order of TIERS."""
    out = []
    for length, any_4 in TIERS:
        if length <= len(vin_start):
            start = vin_start[:length]
            out.append(start[:3] + ANY_4 + start[4:] if any_4 else start)
    return out


def index_of(entries):
    """{start: [(years or None, text)]} of entries {((first, last) or None, start): text}."""
    index = collections.defaultdict(list)
    for (years, start), text in entries.items():
        index[start].append((years, text))
    return index


def ranked_answer(index, vin_start, year):
    """(text, tier) of what a lookup answers from `index` (index_of) for a VIN beginning with
    `vin_start` of model year `year`: of the entries whose start reaches the VIN and whose years
    hold its year, one with years before one without, then the first shape of start in TIERS,
    then the shorter span. The tier counts from 0, the most preferred; (UNKNOWN, None) where no
    entry reaches the VIN."""
    starts = starts_of(vin_start)
    for with_years in (True, False):
        for start in starts:
            found = [(y[1] - y[0] if y else 0, text) for y, text in index.get(start, ())
                     if (y is not None) == with_years and (not y or y[0] <= year <= y[1])]
            if found:
                tier = TIERS.index((len(start), ANY_4 in start))
                return min(found, key=lambda f: f[0])[1], tier + (0 if with_years else len(TIERS))
    return UNKNOWN, None


def answer(index, vin_start, year):
    """The text of ranked_answer()."""
    return ranked_answer(index, vin_start, year)[0]


def both_years_answer(index, vin_start, year):
    """What a lookup shows for a VIN whose position 7 does not tell `year` from the year of the
    other cycle of position 10 (the starts of [BOTH_YEARS]): the answer of the year whose key is
    of the preferred tier, or both where they are of one tier."""
    early = year if year < LATER_LAYOUT else year - 30
    answers = [ranked_answer(index, vin_start, y) for y in (early, early + 30)]
    (_, a), (_, b) = answers
    if a is not None and (b is None or a < b):
        return answers[0][0]
    if b is not None and (a is None or b < a):
        return answers[1][0]
    return tuple(text for text, _ in answers)


def lookup(entries, context):
    """What a lookup answers for a context (the VIN start it fixes, its model year) from entries
    {((first, last) or None, start): text} (see answer())."""
    return answer(index_of(entries), context.prefixes()[0], context.year)


def compress(points):
    """The entries of one key: {((first, last) or None, start): text} such that a lookup (see
    lookup()) gives each context of `points` ({Context: (text, weight)}) its own text. Levels are
    filled from the least preferred up. A group of contexts that one entry of a level reaches gets
    that entry where it answers more weight right than the entries below it do, or where a
    context of the group has no more specific level left (its model year and the longest start it
    fixes): then its text. Runs of years of one start and text become one span at the end."""
    texts = {text for text, _ in points.values()}
    years = [c.year for c in points]
    if len(texts) == 1:
        text = next(iter(texts))
        if text == UNKNOWN:
            return {}
        if (min(years), max(years)) == (FIRST_YEAR, LAST_YEAR):
            return {(None, ""): text}
        runs = year_runs({(None, ""): list(points)})
        return {((min(c.year for c in cs), max(c.year for c in cs)), ""): text
                for cs in runs.values()}
    entries = {}
    answer = {c: UNKNOWN for c in points}  # what a lookup gives each context so far
    starts = {c: {n: c.start(n) for n in START_LENGTHS} for c in points}  # asked at each level
    # The most specific level of each.
    last = {c: ("year", max(n for n, s in starts[c].items() if s)) for c in points}
    for index, level in enumerate(LEVELS):
        groups = collections.defaultdict(list)
        kind, length = level
        for c in points:
            start = starts[c][length]  # None where the level does not reach the context
            if start is not None:
                groups[(c.year, start) if kind == "year" else (None, start)].append(c)
        if level[0] == "span":
            groups = year_runs(groups)
        for q in sorted(groups, key=lambda q: (q[0] or 0, q[1])):
            contexts = groups[q]
            final = [c for c in contexts if last[c] == level]
            if final:
                text = points[final[0]][0]  # one context ends here: it has the last word
                if answer[final[0]] == text:
                    continue
            else:
                weights = collections.Counter()
                for c in contexts:
                    weights[points[c][0]] += points[c][1]
                text, best = min(weights.items(), key=lambda tw: (-tw[1], tw[0]))
                if index == 0 and text == UNKNOWN:
                    continue  # a missing key answers UNKNOWN already
                if best <= sum(points[c][1] for c in contexts if answer[c] == points[c][0]):
                    continue
            year, start = q
            span = (year, year) if year and year > 0 else (min(c.year for c in contexts),
                                              max(c.year for c in contexts))
            entries[(span, start)] = text
            for c in contexts:
                answer[c] = text
    return spans(entries)


def year_runs(groups):
    """Groups of one start split into runs of consecutive model years, each keyed by its first
    year: a span never bridges years that no context of its start has."""
    out = {}
    for (_, start), contexts in groups.items():
        years = sorted({c.year for c in contexts})
        first = previous = years[0]
        runs = {}
        for year in years:
            if year > previous + 1:
                first = year
            runs[year] = first
            previous = year
        for c in contexts:
            out.setdefault((-runs[c.year], start), []).append(c)
    return out


def spans(entries):
    """The entries with each run of single years of one start and one text as one span: a run of
    consecutive years, each with its own entry, answers the same as the span of them."""
    out = {k: v for k, v in entries.items() if k[0][0] != k[0][1]}
    singles = collections.defaultdict(dict)
    for ((first, last), start), text in entries.items():
        if first == last:
            singles[start][first] = text
    for start, by_year in singles.items():
        run = []
        for year in sorted(by_year) + [None]:
            if run and (year is None or year != run[-1] + 1 or by_year[year] != by_year[run[0]]):
                out[((run[0], run[-1]), start)] = by_year[run[0]]
                run = []
            if year is not None:
                run.append(year)
    return out


def runs_of(by_year):
    """{year: text} as [((first, last), text)]: each run of consecutive years of one text."""
    out, run = [], []
    for year in sorted(by_year) + [None]:
        if run and (year is None or year != run[-1] + 1 or by_year[year] != by_year[run[0]]):
            out.append(((run[0], run[-1]), by_year[run[0]]))
            run = []
        if year is not None:
            run.append(year)
    return out


def named_characters(points):
    """{(wmi, year): the characters of position 4 that the contexts of `points` fix}."""
    named = collections.defaultdict(set)
    for c in points:
        if c.p4 != "*":
            named[(c.wmi, c.year)].add(c.p4)
    return named


def fold_position_4(entries, named, both_years=()):
    """The entries of one key (compress()) with each family of starts that differ only in
    position 4 written as one start with ANY_4 there, where that answers as they did: a lookup
    prefers a start of the family's length to it, so the members whose text differs stay as they
    are, and it answers the characters no fact of the key names.

    For each model year, a family's "?" takes the text most of its members give, where that
    leaves fewer entries than the members themselves. A character that the key's facts name in
    that year and maker (`named`: {(wmi, year): characters}, named_characters()) keeps what it
    was answered: where it was no member, the text of the shorter starts, written as an entry of
    its own where the "?" says another. The longest starts are folded first; the result is checked with answer() for every
    VIN start of those characters that an entry tells apart, and the entries are kept as they
    were where it does not hold."""
    named = collections.defaultdict(set, named)
    # The starts of one maker reach its VINs only: each maker is folded and checked on its own,
    # with the entries of no start and of the maker alone.
    by_start = collections.defaultdict(dict)
    for k, v in entries.items():
        by_start[k[1][:3]][k] = v
    out = {**by_start[""]}
    for wmi, own in sorted(by_start.items()):
        if len(wmi) == 3:
            after = fold_maker({**by_start[""], **own}, named, wmi in both_years)
            out.update(own if after is None else {k: v for k, v in after.items() if k[1]})
    return out


def fold_maker(entries, named, both_years):
    """fold_position_4() of the entries of one maker (and those of no start or of the maker
    alone), or None where nothing folds or the fold does not answer as they did."""
    out, folded = dict(entries), False
    for length in (7, 6, 5):
        index = index_of({k: v for k, v in out.items() if len(k[1]) < length})
        families = collections.defaultdict(lambda: collections.defaultdict(list))
        for (years, start), text in out.items():
            if years and len(start) == length and ANY_4 not in start:
                families[start[:3] + ANY_4 + start[4:]][start[3]].append((years, text))
        for pattern, members in sorted(families.items()):
            if len(members) > 1:
                folded = fold_family(out, pattern, members, named, index) or folded
    return out if folded and same_answers(entries, out, named, both_years) else None


def fold_family(out, pattern, members, named, index):
    """fold_position_4() for one family: `members` {character: [(years, text)]} of `pattern`."""
    wmi = pattern[:3]
    exact = {}  # (character, year): what the member's entries answer
    for c, spans_of in members.items():
        for (first, last), text in sorted(spans_of, key=lambda e: e[0][0] - e[0][1]):
            for year in range(first, last + 1):
                exact[(c, year)] = text  # the shortest span last: it wins
    years = sorted({year for _, year in exact})
    any_4, kept = {}, {}  # {year: text} of the "?"; {(character, year): text} of the members
    for year in years:
        have = {c: exact[(c, y)] for c, y in exact if y == year}
        shorter = {c: ranked_answer(index, pattern.replace(ANY_4, c), year)
                   for c in named[(wmi, year)] if c not in have}
        best = None
        # A named character that no entry answers would be answered by the "?", and no entry
        # can say "no entry": no "?" that year.
        texts = set(have.values()) - {UNKNOWN}
        if any(tier is None for _, tier in shorter.values()):
            texts = ()
        for text in sorted(texts):
            own = {c: t for c, t in have.items() if t != text}
            own.update({c: t for c, (t, _) in shorter.items() if t != text})
            if len(own) + 1 < len(have) and (best is None or len(own) < len(best[1])):
                best = (text, own)
        if best:
            any_4[year] = best[0]
            kept.update({(c, year): t for c, t in best[1].items()})
        else:
            kept.update({(c, year): t for c, t in have.items()})
    if not any_4:
        return False
    for c in members:
        for years_of in [y for y, _ in members[c]]:
            del out[(years_of, pattern.replace(ANY_4, c))]
    for span, text in runs_of(any_4):
        out[(span, pattern)] = text
    for c in sorted({c for c, _ in kept}):
        for span, text in runs_of({y: t for (k, y), t in kept.items() if k == c}):
            out[(span, pattern.replace(ANY_4, c))] = text
    return True


def same_answers(before, after, named, both_years=False):
    """Whether `after` answers as `before` every VIN of each model year whose position 4 holds a
    character that the key's facts name in that year and maker: at the starts of either's entries
    (a "?" as each such character), which tell apart all the VINs that the entries do. For the
    maker of `both_years` (whose VINs may be read for two years at once), what both years' keys
    show together (both_years_answer())."""
    years_of = collections.defaultdict(list)  # (wmi, character): the years that name it
    for (wmi, year), cs in sorted(named.items()):
        for c in cs:
            years_of[(wmi, c)].append(year)
    chars = collections.defaultdict(set)
    for wmi, c in years_of:
        chars[wmi].add(c)
    probes = set()
    for _, start in list(before) + list(after):
        if len(start) > 3:
            probes |= ({start.replace(ANY_4, c) for c in chars[start[:3]]} if start[3] == ANY_4
                       else {start})
    old, new = index_of(before), index_of(after)
    shown = both_years_answer if both_years else answer
    for probe in probes:
        for year in years_of.get((probe[:3], probe[3]), ()):
            if shown(old, probe, year) != shown(new, probe, year):
                return False
    return True


def key_text(key, years, start):
    if years and years[0] != years[1]:
        key += f"@{years[0]}-{years[1]}"
    elif years:
        key += f"@{years[0]}"
    return key + (f"/{start}" if start else "")


def write_entries(table_section, key, entries):
    def order(entry):
        (years, start), _ = entry
        return (len(start), start, years or (0, 0))
    for (years, start), text in sorted(entries.items(), key=order):
        table_section.append((key_text(key, years, start), text))


# The VIN positions that the key of a section is, where they lie within the start of the VIN that
# a key may name (positions 4 to 7).
KEY_POSITIONS = {"45": (4, 5), "4_1": (4,), "4_2": (4,), "5": (5,), "6": (6,), "6B": (6,),
                 "7": (7,), "7B": (7,)}


def reaches_position_4(section, year):
    """Whether a fact of `section` (a group of the extract) that a pattern tells by positions 5
    to 7 with position 4 free holds in the context of each character of position 4: a truck's
    line; its body type before 1987 (position 7), which vPIC tells for GM's medium-duty trucks by
    their line and series in positions 5 and 6 under any weight class; and from 2010 its series
    and body type (position 6), which vPIC tells for GM's vans, pickups and chassis cabs by
    positions 5 and 6 together; the GVWR and brake system (position 4), which vPIC tells for
    Spartan's chassis by position 5 under any model in position 4; and before 1987 its engine
    (position 8), which vPIC tells for GM's medium-duty trucks by the digit of position 5 under
    any weight class."""
    return (section in ("5", "4", "4B") or (section in ("7B", "8B") and year < EARLY_LAYOUT_END)
            or (section == "6B" and year >= LATER_LAYOUT))


def keyed_context(section, key, context):
    """The context of a fact of `key` in `section` with the key's own characters in it (its
    positions hold them in every VIN it answers), or None where the context holds others."""
    positions = KEY_POSITIONS.get(section)
    if section == "6" and len(key) == 2:
        positions = (6, 7)
    ctx = [context.p4, context.p5, context.p6, context.p7]
    for position, c in zip(positions or (), key):
        have = ctx[position - 4]
        if have not in ("*", c):
            return None
        if have == "*" and any(x != "*" for x in ctx[position - 3:]):
            ctx[position - 4] = c  # a start that names later positions names this one too
    return Context(context.year, context.wmi, *ctx)


def seen(context):
    """The context as a lookup sees it: the VIN start it fixes, "*" after it. Contexts that share
    every start are one to a lookup, so their meanings are weighed together (not the one that
    happens to come first)."""
    ctx = [context.p4, context.p5, context.p6, context.p7]
    if "*" in ctx:
        ctx[ctx.index("*"):] = ["*"] * (4 - ctx.index("*"))
    return Context(context.year, context.wmi, *ctx)


class Facts:
    """Meanings by section, key and context: {section: {key: {Context: Counter(text: weight)}}}."""

    def __init__(self):
        self.data = collections.defaultdict(
            lambda: collections.defaultdict(lambda: collections.defaultdict(collections.Counter)))

    def add(self, section, key, context, text, weight):
        context = keyed_context(section, key, context)
        if context is not None:
            self.data[section][key][seen(context)][text or UNKNOWN] += weight

    def spread_over_position_4(self, section):
        """Moves each fact of `section` that holds for a maker as a whole, in the years where the
        section's facts reach position 4 (reaches_position_4), into the context of each
        character of position 4 that the maker's other facts of that key and year name, weight
        shared: where some VIN starts of a maker tell a meaning of their own, the maker's
        general meaning is weighed against it at those starts too, not only at the maker's."""
        for contexts in self.data[section].values():
            named = collections.defaultdict(set)
            for c in contexts:
                if c.p4 != "*" and reaches_position_4(section.split("_")[0], c.year):
                    named[(c.year, c.wmi)].add(c.p4)
            for (year, wmi), chars in named.items():
                meanings = contexts.pop(Context(year, wmi), None)
                for c in sorted(chars) if meanings else ():
                    for text, weight in meanings.items():
                        contexts[Context(year, wmi, c)][text] += weight / len(chars)

    def points(self, section, key):
        return {c: (joined(m), sum(m.values())) for c, m in self.data[section][key].items()}


def expanded_keys(key, year, early_letters):
    """The keys a vPIC key stands for: "*" (any character there) becomes each character that
    position may hold; a car line of 1981-86 keyed on position 5 alone ("*P") holds for each
    restraint letter of position 4."""
    if "*" not in key:
        return [key]
    if len(key) == 2 and key[0] == "*" and year < 1987 and early_letters:
        return [letter + key[1] for letter in early_letters if key[1] != "*"]
    options = [vin_rules.VIN_CHARACTERS if c == "*" else c for c in key]
    out = [""]
    for chars in options:
        out = [o + c for o in out for c in chars]
    return out


def rpo_rules(facts):
    rules = []
    for fact, rpo in facts["rpo"]:
        g, key, years, litres = fact.split()
        first, _, last = years.partition("-")
        span = (0, 9999) if years == "*" else (int(first), int(last or first))
        rules.append((g, key, span, litres, rpo))
    return rules


def corrected_engines(rows, group, facts):
    """vPIC's engine rows of one system with our corrections in the place of vPIC's."""
    corrections = {}
    for fact, value in facts.get("engine corrections", []):
        g, key, year, wmi = fact.split()
        if g == group:
            corrections[(key, int(year), wmi)] = value + ";" * (9 - value.count(";"))
    out = [r for r in rows if (r[0], r[1], r[2]) not in corrections]
    out += [(key, year, wmi, ("*",) * 4, value, 1000)
            for (key, year, wmi), value in sorted(corrections.items())]
    return out


def engine_facts(out, rows, group, facts):
    """Position 8 of one system: RPO code, litres, cylinders, fuel system, engine source. An
    engine that vPIC tells by other positions than 8 (AM General's Hummer by position 4) holds for
    every character of position 8 in its context."""
    def add_any(section, key, context, text, weight):
        keys = expanded_keys(key, context.year, [])
        for k in keys:
            out.add(section, k, context, text, weight / len(keys))

    rows = corrected_engines(rows, group, facts)
    rules = rpo_rules(facts)
    fuel = dict(facts["fuel"])
    sources = dict(facts["engine source"])
    suffix = "" if group == "8" else "B"
    by_key_year = collections.defaultdict(list)
    for key, year, wmi, ctx, value, weight in rows:
        fields = value.split(";")
        fields += [""] * (10 - len(fields))  # rows written before the electric facts
        by_key_year[(key, year)].append((Context(year, wmi, *ctx), fields, weight))
    for (key, year), engines in sorted(by_key_year.items()):
        # An RPO code that vPIC gives for one pattern holds for its twins of the same size,
        # unless our facts name the code for that size and year.
        known = collections.defaultdict(set)
        for _, (model, litres, cyl, *_rest), _ in engines:
            first = model.split(" ")[0]
            if re.fullmatch(r"L[A-Z0-9]{2}", first) and litres:
                known[(f"{float(litres):.1f}", cyl)].add(first)
        for context, (model, litres, cyl, layout, fueltype, turbo, maker, delivery, drive_unit,
                      electrification), weight in engines:
            if fueltype == "Electric" and not litres:
                # A battery-electric vehicle: position 8 names its drive, not an engine.
                drive = f", {drive_unit.lower()}" if drive_unit else ""
                texts = [ELECTRIC["rpo"].format(drive=drive), ELECTRIC["litres"],
                         ELECTRIC["cylinders"], ELECTRIC["fuel"].format(drive=drive), ""]
                for n, text in zip((1, 2, 3, 4, 6), texts):
                    add_any(f"8{suffix}_{n}", key, context, text, weight)
                continue
            litres = f"{float(litres):.1f}" if litres else ""
            first = model.split(" ")[0]
            rpo = first if re.fullmatch(r"L[A-Z0-9]{2}", first) else ""
            if not rpo:
                for g, k, (a, b), l, code in rules:
                    if g == group and k == key and a <= year <= b and l == litres:
                        rpo = code
            if not rpo and len(known[(litres, cyl)]) == 1:
                rpo = next(iter(known[(litres, cyl)]))
            carb = re.fullmatch(r"(\d)\s?BBL", model)
            if rpo in fuel:
                fuel_text = fuel[rpo]
            elif carb:
                fuel_text = f"{carb.group(1)}-barrel carburettor"
            elif fueltype in FUEL_TYPES:
                fuel_text = FUEL_TYPES[fueltype]  # the fuel, where the system is not on record
            else:
                fuel_text = ""
            if fuel_text and turbo == "Yes" and "turbo" not in fuel_text:
                fuel_text += ", turbocharged"
            if fuel_text and "HEV" in electrification:
                fuel_text += ", hybrid (" + electrification.split(" (")[0] + ")"
            texts = [rpo, f"{litres} L" if litres else "", cylinders_text(cyl, layout), fuel_text,
                     sources.get(maker, "")]
            for n, text in zip((1, 2, 3, 4, 6), texts):
                add_any(f"8{suffix}_{n}", key, context, text, weight)


# The engine fields of a battery-electric vehicle: no litres and no cylinders (short enough for
# the window's one-line fields).
ELECTRIC = {"rpo": "None (EV{drive})", "litres": "None (electric)", "cylinders": "None (EV)",
            "fuel": "Battery electric{drive}"}


def short_body(name):
    """vPIC's body class in a few words."""
    return BODY_TEXTS.get(name, name)


BODY_TEXTS = {
    "Sport Utility Vehicle (SUV)/Multi-Purpose Vehicle (MPV)": "SUV/MPV",
    "Sport Utility Truck (SUT)": "Sport utility truck",
    "Sedan/Saloon": "Sedan",
    "Hatchback/Liftback/Notchback": "Hatchback",
    "Coupe": "Coupe",
    "Convertible/Cabriolet": "Convertible",
    "Wagon": "Wagon",
    "Minivan": "Minivan",
    "Van": "Van",
    "Cargo Van": "Cargo van",
    "Pickup": "Pickup",
    "Truck": "Truck",
    "Truck-Tractor": "Tractor",
    "Bus": "Bus",
    "Motorhome": "Motor home",
    "Step Van / Walk-in Van": "Step van",
    "Incomplete": "Incomplete vehicle",
    "Incomplete - Cutaway": "Cutaway (incomplete)",
    "Incomplete - Chassis Cab (Single Cab)": "Chassis cab, single cab (incomplete)",
    "Incomplete - Chassis Cab (Double Cab)": "Chassis cab, double cab (incomplete)",
    "Incomplete - Chassis Cab (Number of Cab Unknown)": "Chassis cab (incomplete)",
    "Incomplete - Motor Home Chassis": "Motor home chassis (incomplete)",
    "Incomplete - Bus Chassis": "Bus chassis (incomplete)",
    "Incomplete - Commercial Bus Chassis": "Bus chassis (incomplete)",
    "Incomplete - Glider": "Glider (incomplete)",
    "Incomplete - Stripped Chassis": "Stripped chassis (incomplete)",
    "Incomplete - Trailer Chassis": "Trailer chassis (incomplete)",
    "Incomplete - School Bus Chassis": "School bus chassis (incomplete)",
    "Incomplete - Transit Bus Chassis": "Transit bus chassis (incomplete)",
}


def drive_text(name):
    """vPIC's drive type in its short form ("4WD/4-Wheel Drive/4x4" -> "4WD")."""
    return name.split("/")[0].strip() if name else ""


def model_text(make, model, extra=""):
    text = f"{make} {model}" if make and not model.startswith(make) else model
    return f"{text} {extra}" if extra else text


def build(vpic, facts):
    table = collections.OrderedDict((s, []) for s in SECTIONS)
    hand = {s: collections.OrderedDict(facts.get(f"table {s}", [])) for s in SECTIONS}
    early_letters = [letter for letter, _ in facts.get("position 4 before 1987", [])]
    out = Facts()
    # The makers and years of each system, for the hand-written texts of the earlier layout.
    maker_years = {True: set(), False: set()}
    for rows in vpic.values():
        for key, year, wmi, ctx, value, weight in rows:
            maker_years[wmi[2] in "12345678"].add((year, wmi))

    def add_expanded(section, key, context, text, weight):
        keys = expanded_keys(key, context.year, early_letters)
        for k in keys:
            out.add(section, k, context, text, weight / len(keys))

    def hand_points(section, car, years, texts=None, weight=1):
        """Our text of each key of `section` (or of `texts`) for every maker of the system and year
        of `years`, for the contexts where vPIC says nothing: it weighs next to nothing beside
        vPIC's."""
        for year, wmi in maker_years[car]:
            if years[0] <= year <= years[1]:
                for key, text in (texts or hand[section]).items():
                    out.add(section, key, Context(year, wmi), text, weight)

    names = dict(facts.get("model names", []))
    make_corrections = []
    for fact, make in facts.get("make corrections", []):
        wmi_of, years = fact.split()
        first, _, last = years.partition("-")
        make_corrections.append((wmi_of, int(first), int(last or first), make))
    def corrected_make(wmi, year, make):
        for wmi_of, first, last, right in make_corrections:
            if wmi == wmi_of and first <= year <= last:
                return right
        return make
    model_corrections = []
    for fact, model in facts.get("model corrections", []):
        wmi_of, years, wrong = fact.split()
        first, _, last = years.partition("-")
        model_corrections.append((wmi_of, int(first), int(last or first), wrong, model))

    def corrected_model(wmi, year, model):
        for wmi_of, first, last, wrong, right in model_corrections:
            if wmi == wmi_of and first <= year <= last and model == wrong:
                return right
        return names.get(model, model)

    for key, year, wmi, ctx, value, weight in vpic["3"]:
        value = corrected_make(wmi, year, value)
        wording = hand["3"].get(key, "")
        text = wording if wording.startswith(value) else value
        out.add("3", key, Context(year, wmi, *ctx), text, weight)
    for key, year, wmi, ctx, value, weight in vpic["45"]:
        make, model, series = value.split(";")
        make, model = corrected_make(wmi, year, make), corrected_model(wmi, year, model)
        add_expanded("45", key, Context(year, wmi, *ctx), model_text(make, model, series), weight)
    chassis_years = {}
    for key, years in facts.get("chassis years", []):
        first, _, last = years.partition("-")
        chassis_years[key] = (int(first), int(last or first))
    for key, year, wmi, ctx, value, weight in vpic["5"]:
        make, model, drive = value.split(";")
        make, model = corrected_make(wmi, year, make), corrected_model(wmi, year, model)
        text = model_text(make, model)
        chassis = hand["5"].get(key) if year < LATER_LAYOUT else drive_text(drive)
        # Our chassis text of a character GM wrote for other vehicles in other years holds for
        # its own years only.
        first, last = chassis_years.get(key, (year, year))
        if year < LATER_LAYOUT and not first <= year <= last:
            chassis = None
        # A model whose pattern leaves position 5 free (Spartan's chassis, by position 4) holds
        # for every character there.
        add_expanded("5", key, Context(year, wmi, *ctx), f"{text}, {chassis}" if chassis else text,
                     weight)
    for key, year, wmi, ctx, value, weight in vpic["6"]:
        # Before 2010 our texts of GM's body styles, vPIC's where we have none.
        if year >= LATER_LAYOUT or (year >= EARLY_LAYOUT_END and key not in hand["6"]):
            body, doors = value.split(";")
            text = short_body(body) + (f", {doors}-door" if doors else "")
            add_expanded("6", key, Context(year, wmi, *ctx), text, weight)
    # Before 1987 GM wrote a car's body style in positions 6 and 7 together (its body style
    # number): keys of both characters, which the decoder asks for before position 6 alone.
    for key, year, wmi, ctx, value, weight in vpic["67"]:
        if year < EARLY_LAYOUT_END:
            body, doors = value.split(";")
            text = short_body(body) + (f", {doors}-door" if doors else "")
            # A body class of position 6 or 7 alone (GM's trucks of the car system) holds for
            # every digit of the other.
            keys = [k for k in expanded_keys(key, LATER_LAYOUT, []) if k.isdigit()]
            for k in keys:
                style = f" (GM body style {k})" if key.isdigit() else ""
                out.add("6", k, Context(year, wmi, *ctx), text + style, weight / len(keys))
    hand_points("6", True, (EARLY_LAYOUT_END, LATER_LAYOUT - 1))
    for key, year, wmi, ctx, value, weight in vpic["7"]:
        if year >= LATER_LAYOUT:
            add_expanded("7", key, Context(year, wmi, *ctx), value, weight)
    hand_points("7", True, (EARLY_LAYOUT_END, LATER_LAYOUT - 1))
    # No restraint code before 1987: position 7 is the second character of the body style.
    none = dict(facts.get("restraint before 1987", [])).get("text", UNKNOWN)
    early_none = {str(d): none for d in range(10)}
    hand_points("7", True, (0, EARLY_LAYOUT_END - 1), early_none)
    for key, year, wmi, ctx, value, weight in vpic["6B"]:
        series, body, cab = value.split(";")
        text = series
        if year >= LATER_LAYOUT and body:
            text = f"{series}, {short_body(body)}" if series else short_body(body)
        if text:
            add_expanded("6B", key, Context(year, wmi, *ctx), text, weight)
    for key, year, wmi, ctx, value, weight in vpic["7B"]:
        if year < LATER_LAYOUT:
            body, cab = value.split(";")
            # A body class whose pattern leaves position 7 free is spread over its digits, as
            # add_expanded does, each in the context of its digit: one that names the digit
            # outweighs it there.
            # Where position 7 does not tell the year's cycle (the starts of [BOTH_YEARS]), it
            # may hold any character, and such a body class holds for each.
            keys = [k for k in expanded_keys(key, year, [])
                    if k.isdigit() or any(wmi.startswith(b) for b in hand["BOTH_YEARS"])]
            for k in keys:
                cab_text = hand["7B"].get(k)
                text = f"{short_body(body)}, {cab_text}" if cab_text else short_body(body)
                context = Context(year, wmi, *ctx[:3], k if ctx[3] == "*" else ctx[3])
                out.add("7B", k, context, text, weight / len(keys))
    for key, year, wmi, ctx, value, weight in vpic["7B7"]:
        if year >= LATER_LAYOUT:
            add_expanded("7B", key, Context(year, wmi, *ctx), value, weight)
    hand_points("7B", False, (0, LATER_LAYOUT - 1), weight=CAB_WEIGHT)
    out.spread_over_position_4("7B")
    out.spread_over_position_4("6B")
    engine_facts(out, vpic["8"], "8", facts)
    engine_facts(out, vpic["8B"], "8B", facts)
    for n in (1, 2, 3, 4, 6):
        out.spread_over_position_4(f"8B_{n}")
    # A GVWR or brake system whose pattern leaves position 4 free holds, in the context of each
    # character of position 4 (reaches_position_4), for that character.
    for key, year, wmi, ctx, value, weight in vpic["4"]:
        key = ctx[0] if key == "*" else key
        out.add("4_1", key, Context(year, wmi, *ctx), gvwr_text(value), weight)
    for key, year, wmi, ctx, value, weight in vpic["4B"]:
        key = ctx[0] if key == "*" else key
        out.add("4_2", key, Context(year, wmi, *ctx), value, weight)
    for key, year, wmi, ctx, value, weight in vpic["11"]:
        out.add("11", key, Context(year, wmi, *ctx), plant_text(value, facts), weight)

    for section in SECTIONS:
        if section == "10":
            table[section] = year_entries(hand[section]) + single_years(vpic, hand["BOTH_YEARS"])
            continue
        keys = sorted(set(out.data[section]) | set(hand[section]))
        for key in keys:
            if "*" in key:
                continue  # vPIC's "any character" where no character holds: no VIN has it
            points = out.points(section, key)
            entries = compress(points) if points else {}
            entries = fold_position_4(entries, named_characters(points), hand["BOTH_YEARS"])
            if not points and key in hand[section]:
                entries = {(None, ""): hand[section][key]}
            write_entries(table[section], key, entries)
    return table


def single_years(vpic, both_years):
    """[10] for the VINs whose position 7 does not tell the model year (the starts of
    [BOTH_YEARS]): for each character of position 10, the one year of each VIN start whose
    positions 4 to 7 hold characters that vPIC gives a meaning in that year only (YearPlan), as
    few entries as tell them. Where vPIC knows the maker in one of the two years only, that year
    holds for the whole maker."""
    known = year_characters(vpic, both_years)
    entries = []
    for wmi in sorted({w for w, _ in known}):
        for character in vin_rules.YEAR_CHARACTERS:
            early, late = vin_rules.years_of(character)
            years = [y for y in (early, late) if (wmi, y) in known]
            if len(years) == 1:
                entries.append((f"{character}@{years[0]}/{wmi}", str(years[0])))
            elif years:
                plan = YearPlan(known[(wmi, early)], known[(wmi, late)])
                for start, told in plan.entries(wmi):
                    for year in ((early,) if told == "early" else (late,) if told == "late"
                                 else (early, late)):
                        entries.append((f"{character}@{year}/{start}", str(year)))
    return entries


# The facts keyed on VIN positions 4 to 7: the positions of their keys.
KEYED_POSITIONS = {"45": (4, 5), "4": (4,), "4B": (4,), "5": (5,), "6": (6,), "67": (6, 7),
                   "6B": (6,), "7": (7,), "7B": (7,), "7B7": (7,)}


def year_characters(vpic, both_years):
    """{(wmi, year): the characters vPIC gives a meaning at each of positions 4 to 7 (a set, or
    None where a fact holds for any character there or none is keyed on it)} for the makers of
    [BOTH_YEARS]."""
    found = collections.defaultdict(lambda: [set() for _ in range(4)])
    for group, rows in vpic.items():
        positions = KEYED_POSITIONS.get(group, ())
        for key, year, wmi, ctx, value, weight in rows:
            if not any(wmi.startswith(b) or b.startswith(wmi) for b in both_years):
                continue
            chars = found[(wmi, year)]
            for position, c in zip(positions, key):
                if chars[position - 4] is not None:
                    chars[position - 4] = None if c == "*" else chars[position - 4] | {c}
    return {k: [c or None for c in chars] for k, chars in found.items()}


class YearPlan:
    """The entries of one character of position 10 and one maker that give each VIN start (its
    positions 4 to 7) the year whose characters it holds where only one of the two years has them
    all, and both years where both have them. A start that neither year has answers what its
    neighbours do. Each entry holds for the starts it begins (the longer start first), so the
    fewest are found position by position: an entry of one year costs one, both years two."""

    COST = {None: 0, "early": 1, "late": 1, "both": 2}

    def __init__(self, early, late):
        self.chars = [[(c, early[i] is None or c in early[i], late[i] is None or c in late[i])
                       for c in vin_rules.VIN_CHARACTERS] for i in range(4)]
        self.memo = {}

    def best(self, depth, early, late, above):
        """(cost, entry) of the starts below a start of 3 + depth characters that has the
        characters of the early year (`early`) and of the late year (`late`) so far, where the
        entries above it answer `above`."""
        if not early and not late:
            return 0, None
        state = (depth, early, late, above)
        if state not in self.memo:
            options = []
            for entry in (None, "early", "late", "both"):
                if entry is not None and entry == above:
                    continue
                answer = entry or above
                cost = self.COST[entry]
                if depth == 4:
                    need = "both" if early and late else "early" if early else "late"
                    if need != answer:
                        continue
                else:
                    cost += sum(self.best(depth + 1, early and e, late and l, answer)[0]
                                for _, e, l in self.chars[depth])
                options.append((cost, entry))
            self.memo[state] = min(options, key=lambda o: (o[0], self.COST[o[1]]))
        return self.memo[state]

    def entries(self, wmi):
        """[(VIN start, "early", "late" or "both")], the shorter starts first."""
        out = []

        def walk(depth, start, early, late, above):
            cost, entry = self.best(depth, early, late, above)
            if not cost:
                return
            if entry:
                out.append((start, entry))
            if depth < 4:
                for c, e, l in self.chars[depth]:
                    walk(depth + 1, start + c, early and e, late and l, entry or above)

        walk(0, wmi, True, True, "both")
        return out


def year_entries(texts):
    """[10]: the text of both years of a character, for VINs that do not tell them apart, and each
    year on its own for those that do."""
    entries = []
    for key, text in texts.items():
        entries.append((key, text))
        entries += [(f"{key}@{year}", str(year)) for year in vin_rules.years_of(key)]
    return entries


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vpic", default=os.path.join(here, "vpic-gm.tsv"))
    parser.add_argument("--facts", default=os.path.join(here, "gm-facts.ini"))
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "gmvin.ini"))
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail unless --out holds exactly what would be written")
    args = parser.parse_args()
    facts = read_facts(args.facts)
    text = render(build(read_vpic(args.vpic), facts), facts).encode("utf-8")
    if args.check:
        with open(args.out, "rb") as f:
            have = f.read()
        if have != text:
            old, new = have.decode("utf-8", "replace").split("\n"), text.decode("utf-8").split("\n")
            line = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b),
                        min(len(old), len(new)))
            sys.exit(f"{args.out} is not what tools/generate_table.py writes (first difference at "
                     f"line {line + 1}); run python3 tools/generate_table.py")
        return
    with open(args.out, "wb") as f:
        f.write(text)


if __name__ == "__main__":
    main()
