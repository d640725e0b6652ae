// Process-wide settings and the small global scalars that both the core and the
// GTK layer read. They live as long as the process; nothing is saved.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A text value that the program stores (a section name, the settings of
// Edit > "OPTION", the matrix directory, the print command, an imported cell)
// holds at most 254 characters, the most that one read of an engine input
// file's value line gives; a longer value is cut to this length where it is
// stored.
inline constexpr std::size_t kTextLimit = 254;

extern std::string KOLVAR_EXE;        // engine executable
extern std::string KOLVAR_DATA;       // data directory, ending in "/"
extern std::string KOLVAR_filename;   // work-file base name
extern std::string KOLVAR_default_inputfile;   // current project file
extern std::string KOLVAR_default_importfile;  // engine input file being imported

// One magnetic-rigidity section: reference particle and its Brho.
struct section_data {
  std::string name;
  int q = 0;          // charge state
  double a = 0.0;     // mass in u
  double e = 0.0;     // kinetic energy in MeV/u
  double brho = 0.0;  // Tm
};
inline constexpr int kSections = 30;

// Environment as start-up reads it (nullptr: variable not set).
struct environment_values {
  const char* kolvar_data = nullptr;
  const char* kolvar_dir = nullptr;
  const char* kolvar_exe = nullptr;
};

struct resolved_paths {
  std::string data;  // ends in "/"
  std::string exe;
};

// KOLVAR_DATA ("%s/") before KOLVAR_DIR ("%s/data/") before the default for
// the data directory; KOLVAR_EXE before KOLVAR_DIR ("%s/exe/kolvarR") before
// the default for the engine. Paths of any length are kept whole: cutting one
// would only name another file.
resolved_paths resolve_paths(const environment_values& env);

// Cuts text to kTextLimit characters.
std::string clip_text(std::string s);

// The matrix directory that a "matrixfile" row's column 4 names: the first
// word of the text (first_word), cut to kTextLimit characters; nothing when
// the text holds no word. The project reader, the importer, the editor's
// setter and the walks of the calculation, the tuning and the total length
// all take the directory by this one rule and hand it back to their caller;
// the toolkit layer stores it with the same rule.
std::optional<std::string> matrix_directory_in(std::string_view text);

