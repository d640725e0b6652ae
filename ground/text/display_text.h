// Text as the widgets show it. The document keeps the bytes it was given (a
// project written in a Latin-1 locale holds "é" as the byte 0xE9); the toolkit
// needs UTF-8, so what it shows is a readable form of those bytes, and an
// input the user leaves as it was shown gives the original bytes back.
#pragma once

#include <string>

// Text as valid UTF-8: a byte sequence that is not UTF-8 (a title in Latin-1,
// a damaged file) is read as Latin-1; control characters become blanks.
std::string printable_utf8(const std::string& s);

// What an input shown as printable_utf8(original) gives back: the original
// bytes when the user left the text as it was shown, else the typed text.
std::string kept_unless_edited(const std::string& typed, const std::string& original);
