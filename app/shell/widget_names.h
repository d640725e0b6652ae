// Names that widgets get with gtk_widget_set_name, so that they can be found
// by what they are rather than by their place, size or label text: the tests
// look them up by these names, and a GTK resource file could style them.
// Windows, the element list and the panel slots are reachable from the state
// record (app/shell/rirerav.h) and need none.
#pragma once

#include <string>
#include <string_view>

namespace widget_names {

// Main window: the text entry of "Find:".
inline constexpr const char* kFindEntry = "find-entry";

// Field window of one section: the three "set" buttons, top to bottom.
inline constexpr const char* kFieldSetName = "field-set-name";
inline constexpr const char* kFieldSetEnergy = "field-set-energy";
inline constexpr const char* kFieldSetBrho = "field-set-brho";

// HBOOK window: the list of the file's histogram IDs.
inline constexpr const char* kHbookIdList = "hbook-id-list";

// Window of an engine output file: its text view.
inline constexpr const char* kOutputText = "output-text";

// Command window: the insert button of an element keyword.
inline std::string insert_button(std::string_view keyword) {
  return "insert-button:" + std::string(keyword);
}

}  // namespace widget_names
