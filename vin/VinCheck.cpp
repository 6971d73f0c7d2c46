#include "VinCheck.h"

#include <algorithm>
#include <array>

#include "VinWindow.h"

namespace gmvin::VinCheck {
namespace {

constexpr std::array<int, 17> kWeights = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

constexpr std::array<unsigned char, 256> makeValues() {
  std::array<unsigned char, 256> v{};
  for (int d = 0; d <= 9; ++d)
    v['0' + d] = static_cast<unsigned char>(d);
  constexpr std::string_view letters = "ABCDEFGHJKLMNPRSTUVWXYZ";
  constexpr std::string_view values = "12345678123457923456789";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    v[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(values[i] - '0');
  }
  v['O'] = 6;  // O is not read as the digit 0, nor dropped like I and Q.
  return v;
}

constexpr std::array<unsigned char, 256> kValues = makeValues();

// Value times weight for every position and byte: a plain loop over it is as fast as the sum
// written out by hand, and faster than multiplying in the loop (bench/README.md).
constexpr std::array<std::array<unsigned char, 256>, 17> makeWeighted() {
  std::array<std::array<unsigned char, 256>, 17> table{};
  for (std::size_t i = 0; i < 17; ++i) {
    for (std::size_t c = 0; c < 256; ++c) {
      table[i][c] = static_cast<unsigned char>(kValues[c] * kWeights[i]);
    }
  }
  return table;
}

constexpr auto kWeighted = makeWeighted();

// The weighted sum over positions 1 to 17 (position 9 weighs nothing) of a text of at least 17
// bytes.
unsigned checkSum(std::string_view vin) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < Vin::kLength; ++i)
    sum += kWeighted[i][static_cast<unsigned char>(vin[i])];
  return sum;
}

// The check character for a text of at least 17 bytes.
char expectedFor(std::string_view vin) {
  const unsigned remainder = checkSum(vin) % 11;
  return remainder == 10 ? 'X' : static_cast<char>('0' + remainder);
}

// (value x weight) mod 11 for every position and byte: whether a change keeps the check is then
// a comparison, with no division for each of the some 500 changes tried.
constexpr std::array<std::array<unsigned char, 256>, 17> makeWeightedMod11() {
  std::array<std::array<unsigned char, 256>, 17> table{};
  for (std::size_t i = 0; i < 17; ++i) {
    for (std::size_t c = 0; c < 256; ++c) {
      table[i][c] = static_cast<unsigned char>(kWeighted[i][c] % 11);
    }
  }
  return table;
}

constexpr auto kWeightedMod11 = makeWeightedMod11();

// The single changes other than position 9 that make `vin` pass with position 9 as it stands:
// look-alikes first, then every VIN character, left to right; calls add(position, character)
// while `found` is below `max`.
template <typename Add>
void findOtherCorrections(std::string_view vin, std::size_t max, const std::size_t& found,
                          const Add& add) {
  // What the sum must come to, modulo 11, for position 9 as it stands; none for a character that
  // no remainder gives.
  const char check = vin[8];
  if (!((check >= '0' && check <= '9') || check == 'X')) return;
  const int target = check == 'X' ? 10 : check - '0';
  const int need = ((target - static_cast<int>(checkSum(vin) % 11)) + 11) % 11;

  const auto tryChange = [&](std::size_t i, char to) {
    if (found >= max || to == vin[i]) return;
    int change = kWeightedMod11[i][static_cast<unsigned char>(to)] -
                 kWeightedMod11[i][static_cast<unsigned char>(vin[i])];
    if (change < 0) change += 11;
    if (change == need) add(i, to);
  };
  // Pairs of characters that are easily taken for each other, and the letters VINs never use.
  constexpr std::string_view kLookAlikes[] = {"O0", "Q0", "I1", "0D", "1L", "2Z",
                                              "5S", "6G", "8B", "UV", "MN", "1J"};
  for (std::size_t i = 0; i < 17; ++i) {
    if (i == 8) continue;
    for (std::string_view pair : kLookAlikes) {
      if (vin[i] == pair[0] && isVinCharacter(pair[1])) tryChange(i, pair[1]);
      if (vin[i] == pair[1] && isVinCharacter(pair[0])) tryChange(i, pair[0]);
    }
  }
  for (std::size_t i = 0; i < 17 && found < max; ++i) {
    if (i == 8) continue;
    for (char c : kVinCharacters)
      tryChange(i, c);
  }
}

}  // namespace

const std::string& errorMessage() {
  static const std::string message =
      "VINが間違っています。下記を参考にもう一度入力してください。\r\n\n"
      "・桁数は17桁ですか？\r\n"
      "・VINで使用されるアルファベットに\"I\"と\"Q\"は存在しません。\r\n"
      "・アルファベットの\"O\"と数字の\"0\"を間違ってませんか？";
  return message;
}

int characterValue(unsigned char c) {
  return kValues[c];
}

char expectedCheckCharacter(const Vin& vin) {
  return expectedFor(vin.view());
}

bool passes(std::string_view text) {
  return text.size() >= Vin::kLength && text[8] == expectedFor(text);
}

bool check(std::string_view text, VinWindow& window) {
  if (passes(text)) return true;
  window.showMessage(errorMessage());
  return false;
}

void corrections(const Vin& checked, std::size_t max, std::vector<std::string>& out) {
  // The strings already in `out` are overwritten in place, so that a caller that asks again and
  // again with the same vector allocates nothing after the first time.
  std::size_t found = 0;
  const std::string_view vin = checked.view();
  const auto add = [&](std::size_t position, char to) {
    if (found == out.size()) out.emplace_back();
    std::string& candidate = out[found];
    candidate.assign(vin);
    candidate[position] = to;
    if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(found), candidate) ==
        out.begin() + static_cast<std::ptrdiff_t>(found)) {
      ++found;
    }
  };
  const char expected = expectedCheckCharacter(checked);
  if (max > 0 && vin[8] != expected) {
    add(8, expected);
    findOtherCorrections(vin, max, found, add);
  }
  out.resize(found);
}

std::vector<std::string> corrections(const Vin& vin, std::size_t max) {
  std::vector<std::string> found;
  corrections(vin, max, found);
  return found;
}

}  // namespace gmvin::VinCheck
