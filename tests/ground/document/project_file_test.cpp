// The project file: reader, writer, the round trip, the line limit, the
// golden dumps of the fixtures, and saving without losing the old file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "ground/document/project_file.h"
#include "support/fifo.h"
#include "support/files.h"

namespace {

// A row of 50 cells: the given ones, " " for the rest.
row_cells full_row(std::vector<std::string> cells) {
  cells.resize(kColumns, " ");
  return make_row(cells);
}

// Names in a directory, "." and ".." left out, sorted.
std::vector<std::string> dir_entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr uid_t kNobody = 65534;

// Saves as a user who owns neither the file nor its folder. Root passes
// every permission check, so as root the save runs in a child process that
// has become "nobody" first; any other user is such a user already. A file
// size limit (bytes, 0 for none) applies to the save alone.
save_result save_as_other_user(const std::string& path, const std::string& text, rlim_t size_limit = 0) {
  auto limited_save = [&] {
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    if (size_limit) {
      rlimit small = old_limit;
      small.rlim_cur = size_limit;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    const save_result r = save_project_file(path, text);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    return r;
  };
  if (geteuid() != 0) return limited_save();
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const save_result r = limited_save();
    _exit(write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r) ? 0 : 3);
  }
  close(fds[1]);
  save_result r{save_status::cannot_open, -1};
  const bool got = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return r;
}

// A folder that the saving user may read but not write, holding a file that
// they may write. Undone at the end of the scope, so that it can be removed.
struct shared_folder {
  temp_dir d{"kolvar-shared"};
  std::string file = d.file("shared.zub");
  explicit shared_folder(const std::string& text) {
    write_file(file, text);
    chmod(file.c_str(), 0666);
    chmod(d.path.c_str(), 0555);
  }
  ~shared_folder() { chmod(d.path.c_str(), 0700); }
};

}  // namespace

TEST(ProjectFile, WriterFormat) {
  section_array s = default_sections();
  s[0].a = 12;
  s[0].q = 6;
  s[0].e = 400;
  s[0].brho = brho_from_energy(400, 12, 6);
  memory_table t;
  t.insert_row(0, full_row({"KOLVAR", "run title", "0", "no", " ", " ", " ", " ", " ", "1"}));
  row_cells partial;
  partial[0] = "drift";
  partial[1] = "";
  partial[2] = "12.000000";
  t.insert_row(1, partial);
  const std::string text = project_text(s, t);

  std::string expect = "section\t12.000000\t6\t400.00000\t6.3471762\t";
  for (int i = 1; i < kSections; ++i) expect += "0.0000000\t0\t0.0000000\t0.0000000\t";
  expect += "\nsection-name\t";
  for (int i = 0; i < kSections; ++i) expect += default_section_name(i) + "\t";
  expect += "\nKOLVAR\trun title\t0\tno\t \t \t \t \t \t1\t";
  for (int c = 10; c < kColumns; ++c) expect += " \t";
  expect += "\ndrift\t \t12.000000\t";
  for (int c = 3; c < kColumns; ++c) expect += " \t";
  expect += "\n";
  EXPECT_EQ(text, expect);
}

TEST(ProjectFile, WriterWalksRowsUpToTheFirstRowWithoutKeyword) {
  memory_table t;
  t.insert_row(0, full_row({"KOLVAR"}));
  t.insert_row(1, full_row({"beam"}));
  row_cells no_keyword = full_row({"x"});
  no_keyword[0].reset();
  t.insert_row(2, no_keyword);
  t.insert_row(3, full_row({"drift"}));
  const std::string text = project_text(default_sections(), t);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_EQ(text.find("drift"), std::string::npos);
}

TEST(ProjectFile, TabsAndLineBreaksInsideFieldsBecomeBlanks) {
  section_array s = default_sections();
  s[2].name = "a\tb\nc";
  s[3].name = "\rx";
  memory_table t;
  t.insert_row(0, full_row({"*", "one\ttwo", "line\n"}));
  const project_data p = read_project_text(project_text(s, t), default_sections());
  EXPECT_EQ(p.sections[2].name, "a b c");
  EXPECT_EQ(p.sections[3].name, " x");
  EXPECT_EQ(p.sections[4].name, "section04");
  ASSERT_EQ(p.rows.size(), 1u);
  EXPECT_EQ(*p.rows[0][1], "one two");
  EXPECT_EQ(*p.rows[0][2], "line ");
  EXPECT_EQ(*p.rows[0][3], " ");
}

TEST(ProjectFile, SaveThenOpenGivesTheSameRowsAndSections) {
  section_array s = default_sections();
  for (int i = 0; i < kSections; ++i) {
    s[i].a = 1.0 + i * 3.14159265358979;
    s[i].q = i - 3;
    s[i].e = 100.0 / (i + 1);
    s[i].brho = brho_from_energy(s[i].e, s[i].a, s[i].q == 0 ? 1 : s[i].q);
    s[i].name = "name " + std::to_string(i);
  }
  s[7].name = "";
  s[8].name = " ";
  memory_table t;
  t.insert_row(0, full_row({"KOLVAR", "title", "0", "no", " ", " ", " ", " ", " ", "17"}));
  t.insert_row(1, full_row({"beam", "b1", "0", "yes", "", "", "", "", "", "23", "12", "6"}));
  row_cells sparse;
  sparse[0] = "matrix";
  sparse[10] = "3";
  t.insert_row(2, sparse);
  t.insert_row(3, full_row({"matrixfile", "m", "0", "yes", "/data/maps  extra", " ", " ", " ", " ", "9"}));

  const project_data p = read_project_text(project_text(s, t), default_sections());
  EXPECT_EQ(p.lines, 6);
  EXPECT_FALSE(p.rest_not_read);
  EXPECT_TRUE(p.diagnostics.empty());
  for (int i = 0; i < kSections; ++i) {
    EXPECT_EQ(p.sections[i].q, s[i].q);
    EXPECT_EQ(real_text(p.sections[i].a), real_text(s[i].a));
    EXPECT_EQ(real_text(p.sections[i].e), real_text(s[i].e));
    EXPECT_EQ(real_text(p.sections[i].brho), real_text(s[i].brho));
    EXPECT_EQ(p.sections[i].name, s[i].name) << i;
  }
  ASSERT_EQ(p.rows.size(), 4u);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      ASSERT_TRUE(p.rows[r][c].has_value()) << r << " " << c;
      const char* before = t.text(r, c);
      std::string want = (before && *before) ? before : " ";
      if (c == COL_ID) want = std::to_string(r + 1);  // renumbered in file order
      EXPECT_EQ(*p.rows[r][c], want) << r << " " << c;
    }
  }
  ASSERT_TRUE(p.matrix_dirname.has_value());
  EXPECT_EQ(*p.matrix_dirname, "/data/maps");
}

// What earlier versions wrote for an empty name: nothing between two tabs.
TEST(ProjectFile, OldFilesWithAnEmptyNameReadAsBefore) {
  std::string names = "section-name\t";
  for (int i = 0; i < kSections; ++i) names += (i == 5 ? std::string() : "n" + std::to_string(i)) + "\t";
  const project_data p = read_project_text(names + "\n", default_sections());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.sections[i].name, "n" + std::to_string(i));
  // Every following name moves one section up; the line break names nothing.
  for (int i = 5; i < 29; ++i) EXPECT_EQ(p.sections[i].name, "n" + std::to_string(i + 1));
  EXPECT_EQ(p.sections[29].name, "section29");
}

TEST(ProjectFile, EmptyNamesSurviveTheRoundTrip) {
  section_array s = default_sections();
  s[0].name = "";
  s[17].name = "";
  s[29].name = "";
  s[3].name = "empty:4";  // a name that looks like the list is just a name
  memory_table t;
  const std::string text = project_text(s, t);
  EXPECT_NE(text.find("\t \tempty:0,17,29\t\n"), std::string::npos);
  const project_data p = read_project_text(text, default_sections());
  for (int i = 0; i < kSections; ++i) EXPECT_EQ(p.sections[i].name, s[i].name) << i;
  // Without empty names the line is as it always was.
  EXPECT_EQ(project_text(default_sections(), t).find("empty:"), std::string::npos);
}

TEST(ProjectFile, ReaderCases) {
  struct Case {
    const char* what;
    std::string text;
    int rows;
    std::vector<std::string> row0;  // cells of row 0 ("-" for no text)
  };
  const Case cases[] = {
      {"blank line", "\n", 1, {"\n", "-", "-", "-", "-", "-", "-", "-", "-", "1"}},
      {"short line", "beam\tb\t\n", 1, {"beam", "b", "\n", "-", "-", "-", "-", "-", "-", "1"}},
      {"no tab at the end", "beam\tb\n", 1, {"beam", "b\n", "-", "-", "-", "-", "-", "-", "-", "1"}},
      {"runs of tabs", "\t\tbeam\t\t\tb\t\n", 1, {"beam", "b", "\n", "-", "-", "-", "-", "-", "-", "1"}},
      {"id replaced", "beam\t1\t2\t3\t4\t5\t6\t7\t8\t999\t10\t\n", 1,
       {"beam", "1", "2", "3", "4", "5", "6", "7", "8", "1", "10", "\n"}},
      {"no line break at the end", "drift\tx", 1, {"drift", "x", "-", "-", "-", "-", "-", "-", "-", "1"}},
      {"only tabs", "\t\t\t", 0, {}},
      {"a NUL ends the line", std::string("beam\tb\0c\td\t\n", 13), 1,
       {"beam", "b", "-", "-", "-", "-", "-", "-", "-", "1"}},
      {"section without tab is a row", "section\n", 1, {"section\n", "-", "-", "-", "-", "-", "-", "-", "-", "1"}},
      {"empty text", "", 0, {}},
  };
  for (const auto& c : cases) {
    const project_data p = read_project_text(c.text, default_sections());
    ASSERT_EQ(static_cast<int>(p.rows.size()), c.rows) << c.what;
    if (c.rows == 0) continue;
    for (int col = 0; col < kColumns; ++col) {
      const std::string want = col < static_cast<int>(c.row0.size()) ? c.row0[col] : "-";
      const auto& cell = p.rows[0][col];
      EXPECT_EQ(cell ? *cell : std::string("-"), want) << c.what << " column " << col;
    }
  }
}

TEST(ProjectFile, MoreThanFiftyFieldsAreIgnored) {
  std::string line;
  for (int i = 0; i < 70; ++i) line += "f" + std::to_string(i) + "\t";
  const project_data p = read_project_text(line + "\n", default_sections());
  ASSERT_EQ(p.rows.size(), 1u);
  EXPECT_EQ(*p.rows[0][49], "f49");
}

TEST(ProjectFile, SectionLine) {
  section_array start = default_sections();
  start[1].q = 77;
  start[1].e = 5.5;
  start[3].name = "kept?";
  // Five values, then the line break counts as a sixth field.
  const project_data p = read_project_text("section\t12.5\t6.9\t400\t6.3\t4.0\t\n", start);
  EXPECT_EQ(p.sections[0].a, 12.5);
  EXPECT_EQ(p.sections[0].q, 6);
  EXPECT_EQ(p.sections[0].e, 400.0);
  EXPECT_EQ(p.sections[0].brho, 6.3);
  EXPECT_EQ(p.sections[1].a, 4.0);
  EXPECT_EQ(p.sections[1].q, 0);    // from the line break
  EXPECT_EQ(p.sections[1].e, 5.5);  // no field left: kept
  EXPECT_EQ(p.sections[3].name, "section03");  // names are reset on every load
  EXPECT_TRUE(p.rows.empty());
}

TEST(ProjectFile, WithoutSectionLineTheValuesStayAndNamesAreReset) {
  section_array start = default_sections();
  start[4].a = 40;
  start[4].q = 18;
  start[4].name = "mine";
  const project_data p = read_project_text("KOLVAR\tt\t\n", start);
  EXPECT_EQ(p.sections[4].a, 40.0);
  EXPECT_EQ(p.sections[4].q, 18);
  EXPECT_EQ(p.sections[4].name, "section04");
  EXPECT_EQ(p.rows.size(), 1u);
}

TEST(ProjectFile, NamesAreCutTo254Characters) {
  const std::string longname(300, 'n');
  const project_data p = read_project_text("section-name\t" + longname + "\tb\t\n", default_sections());
  EXPECT_EQ(p.sections[0].name, std::string(254, 'n'));
  EXPECT_EQ(p.sections[1].name, "b");
}

// Names and matrix directories cut to 254 characters are told, each at its
// line; a name or directory of 254 is not.
TEST(ProjectFile, CutNamesAndDirectoriesAreTold) {
  const std::string n254(254, 'n'), n255(255, 'n');
  struct test_case {
    std::string text;
    std::vector<std::string> told;
  };
  const std::vector<test_case> cases = {
      {"section-name\t" + n254 + "\t\nmatrixfile\tm\t0\tyes\t/" + std::string(253, 'd') + "\t\n", {}},
      {"KOLVAR\tt\t\nsection-name\ta\t" + n255 + "\t" + n255 + "\t\n",
       {"line 2: section name longer than 254 characters, cut to 254\n"}},
      {"KOLVAR\tt\t\n\nmatrixfile\tm\t0\tyes\t/" + std::string(254, 'd') + " x\t\n",
       {"line 3: matrix directory longer than 254 characters, cut to 254\n"}},
  };
  for (const auto& c : cases) {
    const project_data p = read_project_text(c.text, default_sections());
    EXPECT_EQ(p.diagnostics, c.told) << c.text.substr(0, 40);
  }
}

TEST(ProjectFile, MatrixDirectory) {
  struct Case {
    std::string text;
    std::optional<std::string> dir;
  };
  const Case cases[] = {
      {"matrixfile\tm\t0\tyes\t  /maps/a b\t\n", "/maps/a"},
      {"matrixfile\tm\t0\tyes\t \t\n", std::nullopt},
      {"matrixfile\tm\t0\n", std::nullopt},
      {"matrixfile\tm\t0\tyes\t/one\t\nmatrixfile\tm\t0\tyes\t/two\t\n", "/two"},
      {"matrixfile\tm\t0\tyes\t/one\t\nmatrixfile\tm\t0\tyes\t \t\n", "/one"},
      {"matrix\tm\t0\tyes\t/x\t\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_project_text(c.text, default_sections()).matrix_dirname, c.dir) << c.text;
}

TEST(ProjectFile, LongLinesComeInPieces) {
  const std::string longcell(12000, 'x');
  const project_data p = read_project_text("beam\t" + longcell + "\t\n", default_sections());
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[0][1]->size(), kProjectPieceLimit - 5);
  EXPECT_EQ(*p.rows[1][0], std::string(12000 - (kProjectPieceLimit - 5), 'x'));
  EXPECT_EQ(p.lines, 2);
}

// A line read in pieces is named, with the number of lines it gave; the
// reading itself stays as it is.
TEST(ProjectFile, LinesReadInPiecesAreNamed) {
  const auto line = [](std::size_t chars) { return "c" + std::string(chars - 1, 'x') + "\n"; };
  const auto said = [](int line_no, int pieces) {
    return "line " + std::to_string(line_no) + " is longer than 9999 characters: it was read in pieces, as " +
           std::to_string(pieces) + " lines\n";
  };
  struct test_case {
    std::string what, text;
    int lines;
    std::vector<int> split;
    std::vector<std::string> diagnostics;
  };
  const std::vector<test_case> cases = {
      {"fits with its line break", "KOLVAR\t\n" + line(9998), 2, {}, {}},
      {"the line break is a piece of its own", "KOLVAR\t\n" + line(9999), 3, {2}, {said(2, 2)}},
      {"a comment of 12000 characters", "KOLVAR\t\n" + line(12000) + "end\t\n", 4, {2}, {said(2, 2)}},
      {"three pieces", line(20000) + "end\t\n", 4, {1}, {said(1, 3)}},
      {"last line without a break, fits", "KOLVAR\t\n" + std::string(9999, 'x'), 2, {}, {}},
      {"last line without a break, too long", std::string(10000, 'x'), 2, {1}, {said(1, 2)}},
      {"two long lines", line(10000) + "a\t\n" + line(30000), 7, {1, 3}, {said(1, 2), said(3, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const project_data p = read_project_text(c.text, default_sections());
    EXPECT_EQ(p.lines, c.lines);
    EXPECT_EQ(p.split_lines, c.split);
    EXPECT_EQ(p.diagnostics, c.diagnostics);
    EXPECT_FALSE(p.rest_not_read);
  }

  // The line limit reached at the first piece of a long line: only the
  // rest is told; reached at its second piece: both.
  for (const int before : {kProjectLineLimit - 1, kProjectLineLimit - 2}) {
    SCOPED_TRACE(before);
    std::string text;
    for (int i = 0; i < before; ++i) text += "drift\t\n";
    text += line(3 * kProjectPieceLimit);
    const project_data p = read_project_text(text, default_sections());
    EXPECT_EQ(p.lines, kProjectLineLimit);
    EXPECT_TRUE(p.rest_not_read);
    std::vector<std::string> told = {"more than 2048 lines, the rest of the file was not read\n"};
    if (before == kProjectLineLimit - 2) {
      EXPECT_EQ(p.split_lines, std::vector<int>{before + 1});
      told.insert(told.begin(), said(before + 1, 2));
    } else {
      EXPECT_EQ(p.split_lines, std::vector<int>{});
    }
    EXPECT_EQ(p.diagnostics, told);
  }
}

// Two section lines and 2048 element lines: 2046 rows, and the log is told.
TEST(ProjectFile, LineLimit) {
  memory_table t;
  for (int r = 0; r < 2048; ++r) t.insert_row(r, full_row({"drift", "d" + std::to_string(r)}));
  const std::string text = project_text(default_sections(), t);
  project_data p = read_project_text(text, default_sections());
  EXPECT_EQ(p.lines, 2048);
  ASSERT_EQ(p.rows.size(), 2046u);
  EXPECT_EQ(*p.rows[2045][1], "d2045");
  EXPECT_TRUE(p.rest_not_read);
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0], "more than 2048 lines, the rest of the file was not read\n");

  // Exactly 2048 lines: all read, nothing to say.
  memory_table fits;
  for (int r = 0; r < 2046; ++r) fits.insert_row(r, full_row({"drift"}));
  p = read_project_text(project_text(default_sections(), fits), default_sections());
  EXPECT_EQ(p.rows.size(), 2046u);
  EXPECT_FALSE(p.rest_not_read);
  EXPECT_TRUE(p.diagnostics.empty());
}

TEST(ProjectFile, ReadingAFileStopsAfterTheLineLimit) {
  temp_dir d{"kolvar-project"};
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "drift\t" + std::to_string(i) + "\t\n";
  write_file(d.file("big.zub"), text);
  std::string read;
  bool error = true;
  ASSERT_TRUE(read_project_file(d.file("big.zub"), read, error));
  EXPECT_FALSE(error);
  const project_data p = read_project_text(read, default_sections());
  EXPECT_EQ(p.rows.size(), 2048u);
  EXPECT_TRUE(p.rest_not_read);

  // A file of exactly 2048 lines is read whole and says nothing.
  text.clear();
  for (int i = 0; i < 2048; ++i) text += "drift\t\n";
  write_file(d.file("fits.zub"), text);
  ASSERT_TRUE(read_project_file(d.file("fits.zub"), read, error));
  EXPECT_EQ(read, text);
  EXPECT_FALSE(read_project_text(read, default_sections()).rest_not_read);

  EXPECT_FALSE(read_project_file(d.file("missing.zub"), read, error));
}

// ---- golden dumps of the fixtures ----

TEST(ProjectFile, Fixtures) {
  const std::string dir = test_area_dir("ground/document").string() + "/";
  const std::vector<std::string> names = fixture_names(dir, ".zub");
  ASSERT_GE(names.size(), 8u);
  const bool regenerate = regenerate_golden();
  for (const auto& n : names) {
    std::string text;
    bool error = false;
    ASSERT_TRUE(read_project_file(dir + n, text, error)) << n;
    const project_data p = read_project_text(text, default_sections());
    // y_ files are read whole; n_ files are not, and the log is told why.
    if (n[0] == 'y')
      EXPECT_TRUE(p.diagnostics.empty()) << n;
    else
      EXPECT_FALSE(p.diagnostics.empty()) << n;
    const std::string dump = dump_project(p);
    const std::string golden = dir + n + ".golden";
    if (regenerate) write_file(golden, dump);
    if (read_file(golden) != dump)
      ADD_FAILURE() << n << ": dump differs from " << golden << " (KOLVAR_REGENERATE=1 rewrites it)\n"
                    << golden_diff(golden, dump);
    // Whatever was read saves and reads back to the same file text, as long
    // as no saved line is longer than a piece.
    memory_table t;
    for (const auto& r : p.rows) t.insert_row(t.size(), r);
    const std::string saved = project_text(p.sections, t);
    std::size_t longest = 0;
    for (std::size_t a = 0, b; a < saved.size(); a = b + 1) {
      b = saved.find('\n', a);
      longest = std::max(longest, b - a + 1);
    }
    if (longest > kProjectPieceLimit) continue;
    const project_data again = read_project_text(saved, default_sections());
    memory_table t2;
    for (const auto& r : again.rows) t2.insert_row(t2.size(), r);
    EXPECT_EQ(project_text(again.sections, t2), saved) << n;
  }
}

// ---- saving ----

TEST(ProjectFile, SaveWritesTheTextAndKeepsNoTemporaryFile) {
  temp_dir d{"kolvar-project"};
  const std::string f = d.file("p.zub");
  save_result r = save_project_file(f, "one\n");
  EXPECT_EQ(r.status, save_status::ok);
  EXPECT_EQ(read_file(f), "one\n");
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  chmod(f.c_str(), 0640);
  r = save_project_file(f, "two\n");
  EXPECT_EQ(r.status, save_status::ok);
  EXPECT_EQ(read_file(f), "two\n");
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // permissions kept

  DIR* dp = opendir(d.path.c_str());
  int entries = 0;
  while (dirent* e = readdir(dp))
    if (e->d_name[0] != '.' || std::string(e->d_name).size() > 2) ++entries;
  closedir(dp);
  EXPECT_EQ(entries, 1);
}

TEST(ProjectFile, SaveFollowsASymbolicLink) {
  temp_dir d{"kolvar-project"};
  write_file(d.file("real.zub"), "old\n");
  ASSERT_EQ(symlink("real.zub", d.file("link.zub").c_str()), 0);
  EXPECT_EQ(save_project_file(d.file("link.zub"), "new\n").status, save_status::ok);
  EXPECT_EQ(read_file(d.file("real.zub")), "new\n");
  struct stat st {};
  ASSERT_EQ(lstat(d.file("link.zub").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(ProjectFile, SaveThatCannotOpenWritesNothing) {
  temp_dir d{"kolvar-project"};
  EXPECT_EQ(save_project_file(d.file("no/such/dir.zub"), "x").status, save_status::cannot_open);
  mkdir(d.file("adir").c_str(), 0755);
  const save_result r = save_project_file(d.file("adir"), "x");
  EXPECT_EQ(r.status, save_status::cannot_open);
  EXPECT_EQ(r.error, EISDIR);
}

// A write that fails half way (here: the file size limit, as a full disk
// would) leaves the old file as it was and no temporary file behind.
TEST(ProjectFile, FailedWriteKeepsTheOldFile) {
  temp_dir d{"kolvar-project"};
  const std::string f = d.file("keep.zub");
  write_file(f, "the user's previous project\n");
  const std::string big(1 << 20, 'x');

  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const save_result r = save_project_file(f, big);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(r.status, save_status::cannot_write);
  EXPECT_EQ(r.error, EFBIG);
  EXPECT_EQ(read_file(f), "the user's previous project\n");
  DIR* dp = opendir(d.path.c_str());
  std::vector<std::string> left;
  while (dirent* e = readdir(dp)) left.push_back(e->d_name);
  closedir(dp);
  EXPECT_EQ(left.size(), 3u);  // ".", ".." and keep.zub
}

// A named pipe would make the open wait for a reader: it is refused, as a
// reader of it would be. A socket cannot be opened: it is refused as what it
// is too.
TEST(ProjectFile, ANamedPipeOrASocketIsNeitherReadNorWritten) {
  temp_dir d{"kolvar-project"};
  const std::string pipe = d.file("pipe.zub"), socket = d.file("socket.zub");
  ASSERT_TRUE(make_fifo(pipe));
  ASSERT_TRUE(make_socket_file(socket));
  const fifo_watchdog watchdog(pipe);
  for (const auto& [f, kind] : {std::pair{pipe, "a named pipe"}, std::pair{socket, "a socket"}}) {
    SCOPED_TRACE(kind);
    const save_result r = save_project_file(f, "x\n");
    EXPECT_EQ(r.status, save_status::cannot_open);
    EXPECT_STREQ(r.refused, kind);
    std::string text;
    bool read_error = false;
    file_status s;
    EXPECT_FALSE(read_project_file(f, text, read_error, &s));
    EXPECT_STREQ(s.kind, kind);
  }
  EXPECT_FALSE(watchdog.fired()) << "the project file waited on the pipe";
}

TEST(ProjectFile, DevicesAreWrittenInPlace) {
  const save_result r = save_project_file("/dev/full", "x\n");
  EXPECT_EQ(r.status, save_status::cannot_write);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(save_project_file("/dev/null", "x\n").status, save_status::ok);
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A file with other names is written in place: every name sees the new text.
TEST(ProjectFile, SaveKeepsTheOtherNamesOfAHardLinkedFile) {
  temp_dir d{"kolvar-project"};
  const std::string a = d.file("a.zub"), b = d.file("b.zub");
  write_file(a, "a longer old text\n");
  ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(stat(a.c_str(), &before), 0);
  const save_result r = save_project_file(b, "new\n");
  EXPECT_EQ(r.status, save_status::ok);
  EXPECT_EQ(r.in_place, in_place_reason::links);
  EXPECT_EQ(read_file(a), "new\n");
  EXPECT_EQ(read_file(b), "new\n");
  struct stat after {};
  ASSERT_EQ(stat(a.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(dir_entries(d.path), (std::vector<std::string>{"a.zub", "b.zub"}));
}

// A file that the user may write, in a folder that they may not: written in
// place, longer and shorter than before, with nothing else left in the folder.
TEST(ProjectFile, SaveInAFolderThatMayNotBeWritten) {
  shared_folder f("the old text of the shared project\n");
  struct stat before {};
  ASSERT_EQ(stat(f.file.c_str(), &before), 0);
  for (const std::string& text : {std::string(100000, 'x') + "\n", std::string("short\n")}) {
    const save_result r = save_as_other_user(f.file, text);
    EXPECT_EQ(r.status, save_status::ok) << std::strerror(r.error);
    EXPECT_EQ(r.in_place, in_place_reason::directory);
    EXPECT_TRUE(read_file(f.file) == text) << "not the text of " << text.size() << " bytes";
  }
  struct stat after {};
  ASSERT_EQ(stat(f.file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(dir_entries(f.d.path), std::vector<std::string>{"shared.zub"});

  // A new file cannot be made there: refused as before.
  EXPECT_EQ(save_as_other_user(f.d.file("new.zub"), "x\n").status, save_status::cannot_open);
}

// Written in place, a save that cannot get the space for the new text (here
// the file size limit, as a full disk would) leaves the file as it was.
TEST(ProjectFile, AFailedSaveInPlaceKeepsTheOldFile) {
  shared_folder f("the user's previous project\n");
  const save_result r = save_as_other_user(f.file, std::string(1 << 20, 'x'), 4096);
  EXPECT_EQ(r.status, save_status::cannot_write);
  EXPECT_EQ(r.error, EFBIG);
  EXPECT_EQ(r.in_place, in_place_reason::directory);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(read_file(f.file), "the user's previous project\n");
}

// Writes of the save through its seam: the next `good` bytes are written (in
// short writes of at most 7 bytes), then `failures` writes fail with EIO,
// then writes go through.
struct failing_writes {
  static inline std::size_t good = 0;
  static inline int failures = 0;
  static ssize_t write(int fd, const void* bytes, std::size_t n) {
    if (good == 0 && failures > 0) {
      --failures;
      errno = EIO;
      return -1;
    }
    if (good > 0) n = std::min({n, good, std::size_t{7}});
    const ssize_t w = ::write(fd, bytes, n);
    if (w > 0 && good > 0) good -= static_cast<std::size_t>(w);
    return w;
  }
  failing_writes(std::size_t g, int f) {
    good = g;
    failures = f;
    project_file_write = write;
  }
  ~failing_writes() { project_file_write = ::write; }
};

// Written in place, a write that fails after the space was claimed and part
// of the new text is on the file puts the old text back, at its old length;
// where putting it back fails too, the save says the file may be damaged.
TEST(ProjectFile, AWriteThatFailsPartWayInPlacePutsTheOldTextBack) {
  const std::string old = "the user's previous project\n";
  struct fault_case {
    std::string text;  // one longer than the old text has its space claimed first
    std::size_t good;
    int failures;
    bool damaged;
  };
  const fault_case cases[] = {
      {std::string(100000, 'x') + "\n", 20, 1, false},
      {std::string(100000, 'x') + "\n", 0, 1, false},
      {"new\n", 2, 1, false},
      {std::string(100000, 'x') + "\n", 20, INT_MAX, true},
      {"new\n", 2, INT_MAX, true},
  };
  for (const fault_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.size()) + " bytes, " + std::to_string(c.good) +
                 " good, " + std::to_string(c.failures) + " failing");
    temp_dir d{"kolvar-project"};
    const std::string a = d.file("a.zub"), b = d.file("b.zub");
    write_file(a, old);
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    save_result r;
    {
      const failing_writes fault(c.good, c.failures);
      r = save_project_file(b, c.text);
    }
    EXPECT_EQ(r.status, save_status::cannot_write);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(r.in_place, in_place_reason::links);
    EXPECT_EQ(r.damaged, c.damaged);
    if (!c.damaged) {
      // Not printed whole: the text may be the new one, 100000 bytes long.
      for (const std::string& name : {a, b}) {
        const std::string now = read_file(name);
        EXPECT_TRUE(now == old) << now.size() << " bytes, starting " << now.substr(0, 40);
      }
    }
    EXPECT_EQ(dir_entries(d.path), (std::vector<std::string>{"a.zub", "b.zub"}));
  }
  // The seam is back: a save writes again.
  temp_dir d{"kolvar-project"};
  EXPECT_EQ(save_project_file(d.file("c.zub"), "new\n").status, save_status::ok);
  EXPECT_EQ(read_file(d.file("c.zub")), "new\n");
}

// Another user's file that the saving user may write, in a folder where they
// may make files: it stays the other user's. Needs root to make such a file.
TEST(ProjectFile, SaveKeepsTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  for (const mode_t folder : {0777, 01777}) {
    temp_dir d{"kolvar-project"};
    chmod(d.path.c_str(), folder);
    const std::string f = d.file("theirs.zub");
    write_file(f, "old\n");
    chmod(f.c_str(), 0666);
    const save_result r = save_as_other_user(f, "new\n");
    EXPECT_EQ(r.status, save_status::ok) << std::strerror(r.error);
    EXPECT_EQ(r.in_place, in_place_reason::owner);
    EXPECT_EQ(read_file(f), "new\n");
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << std::oct << folder;
    EXPECT_EQ(dir_entries(d.path), std::vector<std::string>{"theirs.zub"});
  }
}
