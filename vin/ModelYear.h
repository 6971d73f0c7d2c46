#pragma once

#include <optional>

// The model year that VIN position 10 gives. Its character names a year of a 30-year cycle (A is
// 1980 and 2010, 9 is 2009 and 2039); for vehicles up to 10,000 lbs. GVWR, position 7 tells the
// cycle: a digit there means 1980 to 2009, a letter 2010 to 2039.
namespace gmvin::ModelYear {

// The years between the two years that one character of position 10 stands for.
inline constexpr int kCycle = 30;

// The first of the two years that `position10` stands for (1980 to 2009), or nothing for a
// character that names no year (I, O, Q, U, Z, 0 and everything that is no letter or digit).
std::optional<int> firstCycleYear(char position10);

// The model year of a VIN with `position10` and `position7`: the first cycle's year for a digit
// in position 7, the second's (30 years later) for a letter; nothing when position 10 names no
// year or position 7 holds neither. Letters count in either case.
std::optional<int> resolve(char position10, char position7);

}  // namespace gmvin::ModelYear
