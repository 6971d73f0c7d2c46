#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "KeyQualifiers.h"
#include "Vin.h"

namespace gmvin {

class TableLookup;

// What qualifies the keys of one VIN in the decode table (see KeyForm): its model year and how
// the VIN begins, its first seven to three characters (maker, positions 1 to 3, then the car line
// and series or the GVWR, truck line, series and body type after it):
//
//   Y@2009/1G6=4.6 L            engine code Y of a model-year 2009 VIN that begins with 1G6
//   C@1988-1998/1GCEC14=...     truck line C of a 1988 to 1998 VIN that begins with 1GCEC14
//   Y=4.6 L                     every other VIN
//
// A lookup takes the key KeyForm prefers among those that reach the VIN; a key with years never
// answers another model year. A table without qualified keys answers exactly its plain lookups.
//
// The model year comes from positions 10 and 7 (ModelYear::resolve). Where position 7 does not
// tell the cycle (GM's medium-duty trucks over 10,000 lbs.), the table lists the VIN starts in
// section kBothYearsSection. For those VINs the table's model year section may still tell the
// year: where a key of one year's is preferred to the other's for the VIN (K@1989/4KD=1989
// against K@2019=2019), the VIN is of that year, and every lookup tries that year alone, as the
// model year field shows it. Otherwise both years of position 10 are tried: where each year has a
// key of the same tier with years, both texts are given, the earlier year's first.
class KeyContext {
 public:
  // The section of the VIN starts whose VINs stand for both years of position 10.
  static constexpr std::string_view kBothYearsSection = "BOTH_YEARS";
  // The section of the model year, keyed by position 10.
  static constexpr std::string_view kModelYearSection = "10";
  // What joins the texts of the two years.
  static constexpr std::string_view kYearsJoiner = " / ";

  // The context of `vin`; `table` tells whether position 7 tells its model year.
  KeyContext(const Vin& vin, const TableLookup& table);

  // The text of `key` in `section` for this VIN (see above), or nothing when no key of the
  // section reaches it.
  std::optional<std::string> find(const TableLookup& table, std::string_view section,
                                  std::string_view key) const;

  // find(), the text as a view: of the table's own texts where it keeps them (TableLookup::
  // findQualifiedText), else of `scratch`. The view holds while the table lives and `scratch` is
  // left alone.
  std::optional<std::string_view> findText(const TableLookup& table, std::string_view section,
                                           std::string_view key, std::string& scratch) const;

  // find(), with TableLookup::kUnknown when nothing is there.
  std::string lookup(const TableLookup& table, std::string_view section,
                     std::string_view key) const;

  // The model years a lookup for `vin` tries, the earlier first: one (the second empty) where
  // positions 10 and 7 tell it, or, for a VIN whose start `table` lists in kBothYearsSection or
  // whose position 7 does not tell, where `table`'s kModelYearSection prefers one year's key for
  // it; otherwise both years of position 10; none where position 10 names no year. The lookups of
  // kModelYearSection made here are those of the model year field for that year.
  struct Years {
    std::optional<int> year[2];
  };
  static Years yearsOf(const Vin& vin, const TableLookup& table);

  // The model years tried (yearsOf()).
  const std::optional<int>* years() const { return years_.year; }
  const KeyQualifiers& qualifiers() const { return qualifiers_; }

 private:
  static Years yearsOf(const Vin& vin, const KeyQualifiers& qualifiers, const TableLookup& table);

  KeyQualifiers qualifiers_;
  Years years_;
};

}  // namespace gmvin
