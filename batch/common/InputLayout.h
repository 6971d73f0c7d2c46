#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gmvin {

// What gmvin-batch knows of one input while its records are decoded, shared by its chunks: its
// name, and for a sheet (--vin-column) where the VIN is and what the other columns are called.
struct InputLayout {
  // Which column of a sheet holds the VIN: by the name its header gives it, or by its number.
  struct VinColumn {
    std::string name;        // matched blanks aside, first exactly, then in any letter case
    std::size_t number = 0;  // from 1; 0 when it goes by name
  };

  // How a sheet's first record was taken.
  enum class First { kHeader, kRecord, kRefused };

  std::string name;     // as given on the command line ("-" for standard input), as shown
  bool typed = false;   // whether a person types it at a terminal: each record is wanted at once
  char separator = 0;   // ',' or '\t' for a sheet; 0 for a list of VINs, one a line
  std::size_t vin = 0;  // the VIN's column in a sheet, from 0
  // The names of a sheet's columns in JSON: its header's texts as shown, blanks around them
  // dropped; "column_N" for one without a name, and "_N" after a name that came before.
  std::vector<std::string> keys;
  // The same in a TSV or CSV header beside gmvin-batch's own columns: "input_" before a key that
  // is also the name of one of them in any letter case (the input's "VIN" is "input_VIN").
  std::vector<std::string> columns;

  // Makes this the layout of a sheet whose first record is `first`: CSV, or TSV when it holds a
  // tab. The first record is its header unless the VIN column goes by number and the cell there
  // is a VIN (17 letters and digits), and then the columns are named "column_1" on. kRefused with
  // `problem` set to the message when there is no such column.
  First readFirst(std::string_view first, const VinColumn& column, std::string& problem);

  // Whether the records of `other` can be written under this layout's header: a sheet with the
  // same column names in the same order, or both lists of VINs.
  bool sameColumns(const InputLayout& other) const { return columns == other.columns; }
};

}  // namespace gmvin
