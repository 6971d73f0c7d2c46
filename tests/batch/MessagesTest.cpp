#include "common/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

namespace gmvin {
namespace {

using Messages::Language;

// The environment of one case, read through a plain function as getenv is.
std::map<std::string, std::string> environment;
const char* fromTheCase(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.c_str();
}

TEST(MessagesTest, LanguageFromTheEnvironmentAsGettextChoosesIt) {
  const struct {
    std::map<std::string, std::string> env;
    Language language;
  } cases[] = {
      {{}, Language::kEnglish},
      {{{"LANG", "ja_JP.UTF-8"}}, Language::kJapanese},
      {{{"LANG", "ja_JP.eucJP"}}, Language::kJapanese},  // any locale of Japanese, installed or not
      {{{"LANG", "ja"}}, Language::kJapanese},
      {{{"LANG", "en_US.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "de_DE.UTF-8"}}, Language::kEnglish},  // no catalogue: the messages as written
      {{{"LANG", "C"}}, Language::kEnglish},
      {{{"LANG", "C.UTF-8"}}, Language::kEnglish},
      // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, Language::kEnglish},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}}, Language::kJapanese},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, Language::kEnglish},
      // LANGUAGE lists the languages in order of choice, the first with a catalogue winning...
      {{{"LANGUAGE", "fr:ja"}, {"LANG", "en_US.UTF-8"}}, Language::kJapanese},
      {{{"LANGUAGE", "en:ja"}, {"LANG", "ja_JP.UTF-8"}}, Language::kEnglish},
      {{{"LANGUAGE", "de"}, {"LANG", "ja_JP.UTF-8"}}, Language::kEnglish},
      {{{"LANGUAGE", ":ja_JP:"}, {"LANG", "de_DE.UTF-8"}}, Language::kJapanese},
      {{{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, Language::kJapanese},
      // ... but not in the C locale.
      {{{"LANGUAGE", "ja"}, {"LANG", "C"}}, Language::kEnglish},
      {{{"LANGUAGE", "ja"}}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    environment = c.env;
    std::string shown;
    for (const auto& [name, value] : c.env)
      shown += name + "=" + value + " ";
    EXPECT_EQ(Messages::fromEnvironment(fromTheCase), c.language) << shown;
  }
}

TEST(MessagesTest, FormatPutsTheArgumentsInByNumberOrInTurn) {
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"cannot read %s: %s", "cannot read a.txt: gone"},
      {"%2$s と %1$s", "gone と a.txt"},
      {"%1$s, %1$s", "a.txt, a.txt"},
      {"100%% %s", "100% a.txt"},
      {"%d %s %", "%d a.txt %"},    // not a conversion: as it is
      {"%s %s %s", "a.txt gone "},  // no third argument: left out
      {"%3$s.", "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Messages::format(c.pattern, {"a.txt", "gone"}), c.text) << c.pattern;
}

TEST(MessagesTest, EveryMessageInTheChosenLanguage) {
  Messages::use(Language::kJapanese);
  EXPECT_EQ(Messages::text("cannot read %s: %s", {"一覧.txt", Messages::systemReason(ENOENT)}),
            "一覧.txt を読めません: ファイルまたはフォルダーがありません");
  EXPECT_EQ(Messages::text("%s has no column '%s' (its header: %s)", {"a.csv", "VIN", "x, y"}),
            "a.csv には「VIN」という列がありません(見出し: x, y)");
  EXPECT_EQ(Messages::tr("a text the catalogue does not have"),
            "a text the catalogue does not have");
  EXPECT_EQ(Messages::tr(""), "");
  Messages::use(Language::kEnglish);
  EXPECT_EQ(Messages::text("cannot read %s: %s", {"一覧.txt", Messages::systemReason(ENOENT)}),
            "cannot read 一覧.txt: No such file or directory");
}

}  // namespace
}  // namespace gmvin
