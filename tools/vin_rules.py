"""The VIN rules that the tools share: the characters, the check digit and the model years."""

# The characters a VIN may hold (no I, O or Q).
VIN_CHARACTERS = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ"
# The characters of position 10 for the model years 1980 to 2009; each also stands for the year
# 30 later (A: 1980 and 2010).
YEAR_CHARACTERS = "ABCDEFGHJKLMNPRSTVWXY123456789"
FIRST_CYCLE_YEAR = 1980
CYCLE = 30

_WEIGHTS = [8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2]
# As the program's check counts them: the letter O 6 (between N and P), I, Q and every other
# character 0.
_VALUES = {c: int(c) for c in "0123456789"}
_VALUES.update(zip("ABCDEFGH", range(1, 9)))
_VALUES.update(zip("JKLMNOP", range(1, 8)))
_VALUES.update({"R": 9})
_VALUES.update(zip("STUVWXYZ", range(2, 10)))


def check_character(vin):
    """The North American check character (position 9) for a 17-character VIN."""
    total = sum(_VALUES.get(c, 0) * w for c, w in zip(vin, _WEIGHTS))
    return "X" if total % 11 == 10 else str(total % 11)


def with_check_character(vin):
    return vin[:8] + check_character(vin) + vin[9:]


def year_character(year):
    """The character of position 10 for a model year."""
    return YEAR_CHARACTERS[(year - FIRST_CYCLE_YEAR) % CYCLE]


def years_of(character):
    """The two model years that a position-10 character stands for, the earlier first."""
    first = FIRST_CYCLE_YEAR + YEAR_CHARACTERS.index(character)
    return first, first + CYCLE


def position7_characters(year):
    """What position 7 holds for a model year up to 10,000 lbs. GVWR: a digit before 2010, a
    letter from 2010 (that is how the year's cycle is told)."""
    if year < FIRST_CYCLE_YEAR + CYCLE:
        return "0123456789"
    return "".join(c for c in VIN_CHARACTERS if c.isalpha())
