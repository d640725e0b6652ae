/*
 * A word is returned bare when the mode allows it and each character passes safe(), otherwise in
 * single quotes.
 */
#include "ground/text/shell_quote.h"

#include <cstring>

namespace {

bool safe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("@%+=:,./_-", c) != nullptr);
}

}  // namespace

std::string shell_quote(std::string_view word, shell_quoting how) {
  if (how == shell_quoting::when_needed) {
    // An empty word has to be quoted, since bare it would vanish from the command line.
    bool plain = !word.empty();
    for (char c : word) plain = plain && safe(c);
    if (plain) return std::string(word);
  }
  std::string q = "'";
  for (char c : word) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}
