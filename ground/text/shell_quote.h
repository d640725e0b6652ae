// Words for /bin/sh: names that come from the user or from files reach the
// shell as one word each, never as syntax.
#pragma once

#include <string>
#include <string_view>

enum class shell_quoting {
  when_needed,  // text of only safe characters as it is
  always,       // every word in single quotes
};

// The word in single quotes ("'" written as '\''), or, when_needed, as it is
// if it is not empty and holds only letters, digits and "@%+=:,./_-".
std::string shell_quote(std::string_view word, shell_quoting how = shell_quoting::when_needed);
