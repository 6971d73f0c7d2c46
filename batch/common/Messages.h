#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// gmvin-batch's messages (usage, errors, warnings, hints) in the user's language: each is
// written in English in the code, marked with tr(), and found in the one catalogue of messages,
// batch/messages/ja.po (gettext's format), which the build compiles into the program. The
// record's column names and values are never messages: they stay the same in every language.
namespace gmvin::Messages {

enum class Language { kEnglish, kJapanese };

// Chooses the language of every message from now on (English until it is called). Call it before
// any thread that shows messages starts.
void use(Language language);

// The language chosen.
Language language();

// The language that gettext would choose on a POSIX system from the environment that `get`
// reads (getenv): the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the
// locale; none, "C" or "POSIX" is English; otherwise the languages listed in LANGUAGE (colon
// separated), or else the locale's, the first that has a catalogue (Japanese, or English, whose
// texts are the messages themselves). Whether the locale is installed does not matter.
Language fromEnvironment(const char* (*get)(const char* name));

// The message `english` in the chosen language: its translation from the catalogue, or
// `english` itself when the language is English or the catalogue has none. The text lives as
// long as the program (or as `english`).
std::string_view tr(std::string_view english);

// `pattern` (a message from tr()) with its conversions replaced by `args`: each "%s" by the next
// argument, "%N$s" by the Nth (from 1), so that a translation may put them in another order;
// "%%" is a "%". A conversion without its argument is left out.
std::string format(std::string_view pattern, std::initializer_list<std::string_view> args);

// Marks `english` as a message for the catalogue where it is defined, for a tr() elsewhere
// (xgettext's keyword N_).
constexpr const char* N_(const char* english) {
  return english;
}

// tr() and format() at once: the message `english` in the chosen language, filled with `args`.
std::string text(std::string_view english, std::initializer_list<std::string_view> args);

// The system's reason for the errno value `error`, in the chosen language (the catalogue holds
// the reasons gmvin-batch meets: a missing file, no permission, a full disk, ...).
std::string systemReason(int error);

}  // namespace gmvin::Messages
