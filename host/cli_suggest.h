// "Did you mean": the known word nearest to a mistyped one, for refusals of a
// verb, option, gauge, scenario command or token.
//
//   throw HostError("unknown gauge \"" + name + "\"" + did_you_mean(name, gauge_names));
//   // unknown gauge "ASl" (did you mean "ASI"?)
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The candidate nearest to `typed` by edits (a letter added, dropped, changed
// or two swapped; case does not count), or empty when none is near enough to
// be what was meant: at most one edit for words of up to four letters, two up
// to eight, three beyond, and fewer edits than the word has letters. Of
// equally near candidates, the first that starts with the same letter wins,
// else the first.
std::string nearest_word(std::string_view typed, const std::vector<std::string>& candidates);

// " (did you mean "WORD"?)" for the nearest word, or "".
std::string did_you_mean(std::string_view typed, const std::vector<std::string>& candidates);

// `s` with its ASCII letters in lower case, for words whose case does not
// count (a file's extension, a panel.cfg key or library name).
std::string lower_case(std::string s);
