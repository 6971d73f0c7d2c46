#include "common/Messages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace gmvin::Messages {
namespace {

// A message and its translation.
struct Entry {
  std::string_view english;
  std::string_view translation;
};

// kJapanese: the catalogue's entries, sorted by their English text byte by byte (generated from
// batch/messages/ja.po by batch/messages/catalogue.py).
#include "MessageCatalogue.inc"

std::atomic<Language> chosen{Language::kEnglish};

// The language a name such as "ja_JP.UTF-8", "ja" or "en_US@euro" stands for, when it has a
// catalogue; false for any other.
bool catalogueOf(std::string_view name, Language& language) {
  const std::string_view code = name.substr(0, name.find_first_of("_.@"));
  if (code == "ja") {
    language = Language::kJapanese;
    return true;
  }
  if (code == "en") {
    language = Language::kEnglish;
    return true;
  }
  return false;
}

// The system's reasons that the catalogue translates, as strerror() gives them in English (the
// program never sets a locale, so that is the text it gets on every system).
[[maybe_unused]] constexpr const char* kSystemReasons[] = {
    N_("No such file or directory"), N_("Permission denied"),       N_("Is a directory"),
    N_("Not a directory"),           N_("No space left on device"), N_("Read-only file system"),
    N_("Too many open files"),       N_("Input/output error"),      N_("File too large"),
    N_("Disk quota exceeded"),       N_("Cannot allocate memory"),  N_("Invalid argument"),
    N_("not a regular file"),
};

// What platform::tryReadFile says of a file that another program shortens while it is read.
[[maybe_unused]] constexpr const char* kReadingReasons[] = {
    N_("the file became shorter while it was read"),
};

}  // namespace

void use(Language language) {
  chosen.store(language, std::memory_order_relaxed);
}

Language language() {
  return chosen.load(std::memory_order_relaxed);
}

Language fromEnvironment(const char* (*get)(const char* name)) {
  const auto variable = [get](const char* name) {
    const char* value = get(name);
    return std::string_view(value ? value : "");
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variable(name);
    if (!locale.empty()) break;
  }
  // The C locale speaks the messages as written, whatever LANGUAGE lists.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
    return Language::kEnglish;
  Language language = Language::kEnglish;
  std::string_view list = variable("LANGUAGE");
  if (list.empty()) {
    catalogueOf(locale, language);
    return language;
  }
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(':'), list.size());
    if (catalogueOf(list.substr(0, end), language)) return language;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return Language::kEnglish;
}

std::string_view tr(std::string_view english) {
  if (language() == Language::kEnglish) return english;
  const auto* end = std::end(kJapanese);
  const auto* found =
      std::lower_bound(std::begin(kJapanese), end, english,
                       [](const Entry& e, std::string_view text) { return e.english < text; });
  return found != end && found->english == english ? found->translation : english;
}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // "%s", or "%N$s" for the Nth argument.
    std::size_t j = i + 1;
    std::size_t number = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
      number = number * 10 + static_cast<std::size_t>(pattern[j++] - '0');
    const bool positional = number > 0 && j < pattern.size() && pattern[j] == '$';
    if (positional)
      ++j;
    else
      j = i + 1;
    if (j == pattern.size() || pattern[j] != 's') {
      out += '%';  // not a conversion: the "%" as it is
      continue;
    }
    const std::size_t index = positional ? number - 1 : next++;
    if (index < args.size()) out += *(args.begin() + index);
    i = j;
  }
  return out;
}

std::string text(std::string_view english, std::initializer_list<std::string_view> args) {
  return format(tr(english), args);
}

std::string systemReason(int error) {
  return std::string(tr(std::strerror(error)));
}

}  // namespace gmvin::Messages
