// Text as the widgets show it. The document keeps the bytes it was given (a
// project written in a Latin-1 locale holds "é" as the byte 0xE9); the toolkit
// needs UTF-8, so what it shows is a readable form of those bytes (an entry
// left as shown gives the original bytes back: show_in_entry).
#pragma once

#include <string>

// Text as valid UTF-8: a byte sequence that is not UTF-8 (a title in Latin-1,
// a damaged file) is read as Latin-1; control characters become blanks.
std::string printable_utf8(const std::string& s);
