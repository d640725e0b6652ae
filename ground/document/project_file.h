// The project file: the 30 sections and every element row as tab-separated
// text. A line "section" holds 30 groups of mass, charge, energy and Brho, a
// line "section-name" the 30 names, every other line one element row of 50
// cells; every field is followed by a tab, every line by a line break.
//
// The reader is a pure function over the file's text; the GTK layer applies
// its result to the list and the sections and prints the diagnostics.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/document/rowtable.h"
#include "ground/document/sections.h"
#include "ground/text/text_file.h"

// Lines read at most, the two section lines included.
inline constexpr int kProjectLineLimit = 2048;
// A longer line is read in pieces of this many bytes, each taken as a line.
inline constexpr std::size_t kProjectPieceLimit = 9999;

// An empty section name is written as " " and listed in one more field after
// the 30 names, "empty:" with the section numbers ("empty:3,17"). Earlier
// writers wrote an empty name as nothing, which a reader cannot tell from a
// run of tabs; they never wrote a field after the 30th name other than the
// line break, so the list is never found in their files.
inline constexpr std::string_view kEmptyNamesTag = "empty:";

struct project_data {
  section_array sections;           // values after reading; names reset first
  std::vector<row_cells> rows;      // in file order; column 9 holds 1, 2, 3 ...
  // The matrix directory (matrix_directory_in) named by the last
  // "matrixfile" row that names one; the caller stores it.
  std::optional<std::string> matrix_dirname;
  int lines = 0;                    // lines (pieces) read
  bool rest_not_read = false;       // the text went on after kProjectLineLimit lines
  // Lines of the file (numbered from 1) longer than a piece: each was read
  // as several lines, its rest giving rows of their own.
  std::vector<int> split_lines;
  std::vector<std::string> diagnostics;  // lines for the log, ending in "\n"
};

// Reads a project file's text. The sections start as `current` with every
// name reset to "section%02d"; a "section" line sets values in order until
// its fields run out, a "section-name" line sets names. Fields are split at
// runs of tabs, so empty fields vanish. Element rows take up to 50 fields;
// columns the line does not reach have no text. The diagnostics name each
// line read in pieces and the rest left unread.
project_data read_project_text(std::string_view text, const section_array& current);

// The file's text: the section line, the name line, then rows 0.. of the
// table as far as the walk goes. A cell without text or with empty text is
// written " "; tabs and line breaks inside a field become blanks, since they
// would split the field or the line.
std::string project_text(const section_array& sections, const row_table& rows);

// Reads at most kProjectLineLimit lines of the file (and one byte beyond, if
// there is one, so that read_project_text notes the rest). False when the
// file cannot be opened or is no regular file (status says why); read_error
// is set when reading failed part way.
bool read_project_file(const std::string& path, std::string& text, bool& read_error,
                       file_status* status = nullptr);

enum class save_status { ok, cannot_open, cannot_write };
// Why an existing file was written over its own bytes instead of being
// replaced by a new file.
enum class in_place_reason {
  none,       // replaced whole (or a new file)
  directory,  // no new file may be made in its directory, or none renamed over it
  links,      // it has other names (hard links), which a new file would leave behind
  owner,      // a new file could not be given its owner and group
};
struct save_result {
  save_status status = save_status::ok;
  int error = 0;  // errno of the failure
  in_place_reason in_place = in_place_reason::none;
  // Written in place and failed part way: the old text could not be put
  // back, so the file may be incomplete.
  bool damaged = false;
  const char* refused = nullptr;  // cannot_open: the kind of a refused file ("a named pipe")
};

// Writes text as the file `path` without ever leaving a half-written file:
// into a new file in the same directory, flushed to disk, then renamed over
// the target. On any failure the temporary file is removed and an existing
// target is left as it was. A target that exists but cannot be opened for
// writing is refused (cannot_open), as is a directory where no file can be
// created for a new target. An existing target's permissions are kept; a
// symbolic link is followed, so the file it names is replaced. A device is
// written as it is; a named pipe is refused (cannot_open), since writing
// would wait for a reader.
//
// An existing file that a new one cannot stand in for (see in_place_reason)
// is written in place instead: the space for the new text is claimed first,
// so a full disk or a size limit leaves the file as it was; a write that
// fails after that puts the old text back where it can. The text is flushed
// to disk before the call returns.
save_result save_project_file(const std::string& path, std::string_view text);

// Test seam: the write(2) through which saves write their bytes.
extern ssize_t (*project_file_write)(int fd, const void* bytes, std::size_t n);

// Canonical text of what the reader read, for golden tests.
std::string dump_project(const project_data& p);
