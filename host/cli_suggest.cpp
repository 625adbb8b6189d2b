/*
 * Compares a mistyped word with known ones by counting edits, and turns the closest into a hint
 * for an error message. did_you_mean wraps nearest_word, which scores candidates with edits; an
 * empty result becomes an empty hint. Letters are compared through fold, so case costs nothing.
 */
#include "host/cli_suggest.h"

#include <algorithm>
#include <cctype>

namespace {

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from a to b: insertions, deletions, changes and swaps of neighbours.
size_t edits(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  // Three rows suffice: prev2, prev and cur are rows i-2, i-1 and i. A swap reaches back two rows:
  // "ab" to "ba" costs prev2[0] + 1 = 1, where two changes would cost 2.
  std::vector<size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
  for (size_t j = 0; j <= m; ++j) prev[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const bool same = fold(a[i - 1]) == fold(b[j - 1]);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1]))
        cur[j] = std::min(cur[j], prev2[j - 2] + 1);
    }
    prev2.swap(prev);
    prev.swap(cur);
  }
  return prev[m];
}

}  // namespace

std::string nearest_word(std::string_view typed, const std::vector<std::string>& candidates) {
  // Words longer than any candidate by far are not mistypings of one.
  if (typed.empty() || typed.size() > 64) return "";
  const size_t letters = typed.size();
  const size_t allowed = letters <= 4 ? 1 : letters <= 8 ? 2 : 3;
  std::string best;
  size_t best_edits = allowed + 1;
  bool best_same_start = false;
  for (const std::string& c : candidates) {
    if (c == typed || c.empty()) continue;
    size_t d = edits(typed, c);
    // At this cost nothing typed need have survived: "x" against "a" costs 1 and is dropped.
    if (d >= letters) continue;
    const bool same_start = fold(c[0]) == fold(typed[0]);
    if (d < best_edits || (d == best_edits && same_start && !best_same_start)) {
      best = c;
      best_edits = d;
      best_same_start = same_start;
    }
  }
  return best;
}

std::string did_you_mean(std::string_view typed, const std::vector<std::string>& candidates) {
  std::string w = nearest_word(typed, candidates);
  return w.empty() ? "" : " (did you mean \"" + w + "\"?)";
}

std::string lower_case(std::string s) {
  for (char& c : s) c = fold(c);
  return s;
}
