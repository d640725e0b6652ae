// File > Open and File > Save through the real file choosers, the overwrite
// question, the messages and the log.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <sstream>

#include "ground/document/project_file.h"
#include "app/shell/element_list.h"
#include "app/shell/file_chooser.h"
#include "app/shell/project_file.h"
#include "app/shell/sections.h"
#include "editors/gui/gui_helpers.h"
#include "engine/gui/import.h"
#include "support/chooser_fixture.h"
#include "support/fifo.h"

namespace {

struct ProjectGuiTest : ChooserTest {
  temp_dir dir{"kolvar-gui-project"};
  void TearDown() override {
    close_field_window();
    close_section_window();
    ChooserTest::TearDown();
  }
  void save_as(const std::string& file) {
    answer.file = file;
    button_saveinputfile_clicked(rirerav.clist);
    pump();
  }
  void open(const std::string& file) {
    answer.file = file;
    button_loadinputfile_clicked(rirerav.clist);
    pump();
  }
};

// Appends a row of 50 cells (the given ones, " " after them) as an insert would.
void add_row(std::vector<std::string> cells) {
  cells.resize(kColumns, " ");
  cells[COL_ID] = std::to_string(++KOLVAR_element_id);
  row_table& t = element_list();
  t.insert_row(t.size(), make_row(cells));
}

std::string cell(int row, int col) {
  const char* s = element_list().text(row, col);
  return s ? s : "<none>";
}

section_array sections_now() {
  section_array s;
  for (int k = 0; k < kSections; ++k) s[k] = rirerav.field[k];
  return s;
}

GdkColor background(int row) {
  auto* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r->background;
}

int selected_row() {
  GList* s = GTK_CLIST(rirerav.clist)->selection;
  return s ? GPOINTER_TO_INT(s->data) : -1;
}

}  // namespace

TEST_F(ProjectGuiTest, SaveToANewFileWritesAtOnce) {
  add_row({"beam", "b", "0", "yes"});
  rirerav.field[0].a = 12;
  const std::string f = dir.file("new.zub");
  save_as(f);
  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(answer.title, "Save file");
  EXPECT_EQ(answer.action, GTK_FILE_CHOOSER_ACTION_SAVE);
  EXPECT_EQ(answer.filter, "*.zub");
  EXPECT_EQ(answer.buttons, (std::vector<std::string>{"gtk-cancel", "gtk-save"}));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  // The header row with its run title.
  EXPECT_NE(read_file(f).find("KOLVAR\tKOLVAR\t"), std::string::npos) << read_file(f);
  EXPECT_EQ(log_text(), "save to " + f + "\n");
  EXPECT_EQ(KOLVAR_default_inputfile, f);
  // The next Save proposes that name.
  save_as("");
  EXPECT_EQ(answer.proposed, f);
}

TEST_F(ProjectGuiTest, SaveProposesTheDefaultNameInTheWorkingDirectory) {
  KOLVAR_default_inputfile = "kolvar.zub";
  answer.response = GTK_RESPONSE_CANCEL;
  save_as("");
  gchar* cwd = g_get_current_dir();
  EXPECT_EQ(answer.proposed, std::string(cwd) + "/kolvar.zub");
  g_free(cwd);
}

TEST_F(ProjectGuiTest, SaveOverAnExistingFileAsksFirst) {
  const std::string f = dir.file("old.zub");
  write_file(f, "previous\n");
  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?");
  EXPECT_TRUE(press_dialog_button("No"));
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_EQ(read_file(f), "previous\n");
  EXPECT_EQ(log_text(), "");

  save_as(f);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  EXPECT_EQ(log_text(), "save to " + f + "\n");
}

TEST_F(ProjectGuiTest, AnOldQuestionSavesUnderItsOwnName) {
  const std::string a = dir.file("a.zub"), b = dir.file("b.zub");
  write_file(a, "A\n");
  save_as(a);
  GtkWidget* question = rirerav.dialog_window;
  ASSERT_NE(question, nullptr);
  // A second Save answers the chooser with another name before "Yes".
  save_as(b);
  EXPECT_EQ(rirerav.dialog_window, question);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_NE(read_file(a), "A\n");
  EXPECT_EQ(read_file(a), read_file(b));
}

TEST_F(ProjectGuiTest, SaveCanceled) {
  const std::string before = KOLVAR_default_inputfile;
  answer.response = GTK_RESPONSE_CANCEL;
  save_as(dir.file("x.zub"));
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_EQ(KOLVAR_default_inputfile, before);
  EXPECT_EQ(access(dir.file("x.zub").c_str(), F_OK), -1);
  answer.response = GTK_RESPONSE_DELETE_EVENT;  // the chooser closed
  close_dialog_window();
  save_as(dir.file("x.zub"));
  EXPECT_EQ(dialog_text(), "canceled");
}

TEST_F(ProjectGuiTest, SaveThatCannotOpenOnlyLogs) {
  const std::string f = dir.file("missing/dir.zub");
  save_inputfile_data(nullptr, const_cast<char*>(f.c_str()));
  pump();
  EXPECT_EQ(log_text(), "RIRERAV: save:cannot open file: " + f + "\n");
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(KOLVAR_default_inputfile, f);
}

TEST_F(ProjectGuiTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  for (int i = 0; i < 200; ++i) add_row({"drift", "d" + std::to_string(i), "10.000000", "yes"});
  const std::string f = dir.file("keep.zub");
  write_file(f, "previous\n");
  save_as(f);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool pressed = press_dialog_button("Yes");
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(pressed);
  const std::string msg = "RIRERAV: save:cannot write file: " + f + ": File too large\n";
  EXPECT_EQ(log_text(), "save to " + f + "\n" + msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(read_file(f), "previous\n");
}

// A file with a second name (a hard link) keeps it: both names show what was
// saved.
TEST_F(ProjectGuiTest, SaveOverAHardLinkedFileKeepsItsOtherName) {
  add_row({"beam", "b", "0", "yes"});
  const std::string f = dir.file("linked.zub"), other = dir.file("other-name.zub");
  write_file(f, "previous\n");
  ASSERT_EQ(link(f.c_str(), other.c_str()), 0);
  save_as(f);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(log_text(), "save to " + f + "\n");
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  EXPECT_EQ(read_file(other), read_file(f));
}

TEST_F(ProjectGuiTest, OpenCanceledChangesNothing) {
  add_row({"beam", "b", "0", "yes"});
  answer.response = GTK_RESPONSE_CANCEL;
  open(dir.file("x.zub"));
  EXPECT_EQ(answer.title, "Open RIRERAV input file");
  EXPECT_EQ(answer.action, GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_EQ(answer.filter, "*.zub");
  EXPECT_EQ(answer.buttons, (std::vector<std::string>{"gtk-cancel", "gtk-open"}));
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(log_text(), "");
}

TEST_F(ProjectGuiTest, OpenAFileThatCannotBeOpened) {
  add_row({"beam", "b", "0", "yes"});
  rirerav.field[3].name = "mine";
  const std::string f = dir.file("gone.zub");
  write_file(f, "x\n");
  // The chooser saw the file; it is gone when Open reads it.
  answer.remove_file = true;
  open(f);
  const std::string msg = "cannot open file: " + f + "\n";
  EXPECT_EQ(log_text(), "load from " + f + "\n" + msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(rirerav.field[3].name, "mine");
  EXPECT_EQ(KOLVAR_default_inputfile, f);
}

// A named pipe chosen in Open or Save: refused with the reason in the log
// and the dialog, the list and the sections as they were, and nothing waits
// for another process to open the pipe.
TEST_F(ProjectGuiTest, ANamedPipeIsRefusedWithoutWaiting) {
  add_row({"beam", "b", "0", "yes"});
  rirerav.field[3].name = "mine";
  const std::string f = dir.file("pipe.zub");
  ASSERT_TRUE(make_fifo(f));
  const fifo_watchdog watchdog(f);
  const std::string why = ": a named pipe, not a regular file\n";

  open(f);
  EXPECT_EQ(log_text(), "load from " + f + "\n" + "cannot open file: " + f + why);
  EXPECT_EQ(dialog_text(), "cannot open file: " + f + why);
  EXPECT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(rirerav.field[3].name, "mine");
  close_dialog_window();

  const std::string before = log_text();
  save_as(f);
  // It exists, so Save asks first; "Yes" tries it.
  ASSERT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(log_text(), before + "RIRERAV: save:cannot open file: " + f + why);
  EXPECT_EQ(dialog_text(), "RIRERAV: save:cannot open file: " + f + why);
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(watchdog.fired()) << "Open or Save waited on the pipe";
}

TEST_F(ProjectGuiTest, SaveNewOpenGivesEverythingBack) {
  element_list().set_text(0, COL_NAME, "my run");
  add_row({"beam", "primary", "0", "yes", "", "", "", "", "", "", "12", "6", "400.00000"});
  add_row({"matrixfile", "maps", "0", "yes", "/data/maps", " ", " ", " ", " ", "", "0"});
  add_row({"matrix", "D1", "250.000000", "yes", "d1.gio", " ", " ", " ", " ", "", "7"});
  add_row({"*", "note", "0", "no", " ", " ", " ", " ", " ", "", "first line", "second line"});
  add_row({"end", " ", "0", "yes"});
  // A row of the editors with cells that hold no text.
  {
    row_cells r;
    r[0] = "drift";
    r[1] = "d";
    r[2] = "1.000000";
    r[3] = "yes";
    r[COL_ID] = std::to_string(++KOLVAR_element_id);
    element_list().insert_row(element_list().size(), r);
  }
  for (int k = 0; k < kSections; ++k) {
    rirerav.field[k].a = 12 + k * 0.123456789;
    rirerav.field[k].q = 6 + k;
    rirerav.field[k].e = 400 - k;
    rirerav.field[k].brho = brho_from_energy(400 - k, 12 + k * 0.123456789, 6 + k);
    rirerav.field[k].name = "S" + std::to_string(k);
  }
  rirerav.field[9].name = "";
  const section_array before_sections = sections_now();
  const int rows = element_row_count(element_list());
  std::vector<std::vector<std::string>> before(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) before[r].push_back(cell(r, c));

  const std::string f = dir.file("project.zub");
  save_as(f);
  clear_clist_entry(nullptr, rirerav.clist);
  matrix_dirname.clear();
  pump();
  ASSERT_EQ(element_row_count(element_list()), 1);
  ASSERT_EQ(rirerav.field[9].name, "section09");

  open(f);
  EXPECT_EQ(log_text(), "save to " + f + "\nload from " + f + "\n");
  EXPECT_EQ(KOLVAR_default_inputfile, f);
  ASSERT_EQ(element_row_count(element_list()), rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      std::string want = before[r][c];
      if (want == "" || want == "<none>") want = " ";
      if (c == COL_ID) want = std::to_string(r + 1);
      EXPECT_EQ(cell(r, c), want) << r << " " << c;
    }
  for (int k = 0; k < kSections; ++k) {
    const field_format& s = rirerav.field[k];
    EXPECT_EQ(s.name, before_sections[k].name);
    EXPECT_EQ(s.q, before_sections[k].q);
    EXPECT_EQ(real_text(s.a), real_text(before_sections[k].a));
    EXPECT_EQ(real_text(s.e), real_text(before_sections[k].e));
    EXPECT_EQ(real_text(s.brho), real_text(before_sections[k].brho));
  }
  EXPECT_EQ(KOLVAR_element_id, rows);
  EXPECT_EQ(KOLVAR_select_row, 0);
  EXPECT_EQ(selected_row(), 0);
  EXPECT_EQ(matrix_dirname, "/data/maps");
  // Rows are coloured: the enabled matrix row has section 7's colour.
  GdkColor c = background(3);
  EXPECT_TRUE(gdk_color_equal(&c, &rirerav.color[7]));
  c = background(0);
  EXPECT_TRUE(gdk_color_equal(&c, &rirerav.color_gray));
}

TEST_F(ProjectGuiTest, AFileWithoutElementLinesLeavesTheListEmpty) {
  add_row({"beam", "b", "0", "yes"});
  rirerav.field[2].a = 5;
  const std::string f = dir.file("sections.zub");
  write_file(f, "section-name\tfirst\t\n");
  open(f);
  EXPECT_EQ(element_list().size(), 0);
  EXPECT_EQ(selected_row(), -1);
  EXPECT_EQ(KOLVAR_element_id, 0);
  EXPECT_EQ(rirerav.field[0].name, "first");
  EXPECT_EQ(rirerav.field[1].name, "section01");
  EXPECT_EQ(rirerav.field[2].a, 5.0);  // no "section" line: values stay
}

TEST_F(ProjectGuiTest, OpenRefreshesAnOpenSectionWindow) {
  rirerav.field[1].name = "mine";
  open_section_window(nullptr);
  pump();
  const std::string f = dir.file("s.zub");
  write_file(f, "section\t1\t1\t1\t2.5\t\nsection-name\tA0\t\nKOLVAR\tt\t\n");
  open(f);
  EXPECT_EQ(widget_label(rirerav.field[0].button), "A0");
  EXPECT_EQ(widget_label(rirerav.field[1].button), "section01");
  EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(rirerav.field[0].entry))), " 2.500000");
}

TEST_F(ProjectGuiTest, LinesBeyondTheLimitAreNotReadAndTheLogSaysSo) {
  std::string text = "section\t\nsection-name\t\n";
  for (int i = 0; i < 2048; ++i) text += "drift\td" + std::to_string(i) + "\t\n";
  const std::string f = dir.file("long.zub");
  write_file(f, text);
  open(f);
  EXPECT_EQ(element_row_count(element_list()), 2046);
  EXPECT_EQ(cell(2045, 1), "d2045");
  EXPECT_EQ(log_text(), "load from " + f + "\n" + f +
                            ": more than 2048 lines, the rest of the file was not read\n");
}

// A project file of more lines than are read: the sections and 2998 rows.
std::string long_project() {
  std::string text = "section\t\nsection-name\t\n";
  for (int i = 0; i < 2998; ++i) text += "drift\td" + std::to_string(i) + "\t\n";
  return text;
}

std::string focused_label() {
  GtkWidget* w = gtk_window_get_focus(GTK_WINDOW(rirerav.dialog_window));
  return w ? widget_label(w) : "<none>";
}

// Open says when a file was read in part, and saving over that file, by any
// of its names, says what is lost; Enter and "No" keep the file.
TEST_F(ProjectGuiTest, SavingOverAFileReadInPartSaysWhatIsLost) {
  const std::string f = dir.file("long.zub"), alias = dir.file("alias.zub");
  const std::string text = long_project();
  write_file(f, text);
  ASSERT_EQ(symlink("long.zub", alias.c_str()), 0);
  open(f);
  EXPECT_EQ(dialog_text(), f + " was read only in part: it has more than 2048 lines, and the rest was "
                               "not read.\nSaving the list over this file would lose the rest of it.\n");
  close_dialog_window();

  const std::string lost =
      "\nIt was read only in part (its first 2048 lines): replacing it loses the rest of the file.";
  for (const std::string& name : {f, alias}) {
    save_as(name);
    EXPECT_EQ(dialog_text(), "A file named " + name + " exists. Do you want to replace it?" + lost);
    EXPECT_EQ(focused_label(), "No");
    EXPECT_TRUE(press_dialog_button("No"));
    EXPECT_EQ(dialog_text(), "canceled");
    EXPECT_EQ(read_file(f), text);
  }
  // Saved under another name, the file read in part is still what it was.
  close_dialog_window();
  save_as(dir.file("copy.zub"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);

  save_as(f);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  // Replaced, it holds the whole list: the next save asks the usual question.
  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?");
}

// A line longer than a piece: Open names the file and the line in the log
// and a dialog, and saving over that file says so first; Enter and "No"
// keep the file.
TEST_F(ProjectGuiTest, AFileWithALineReadInPiecesIsToldAndSaveOverItAsksFirst) {
  const std::string f = dir.file("comment.zub");
  // Six lines, the fourth a comment row of 12000 characters.
  const std::string text = "section\t\nsection-name\t\nKOLVAR\tt\t\n*\t" + std::string(12000, 'C') +
                           "\t\ndrift\td\t\nend\t\n";
  write_file(f, text);
  open(f);
  ASSERT_EQ(element_row_count(element_list()), 5);
  EXPECT_EQ(cell(2, 0).substr(0, 4), "CCCC");
  EXPECT_EQ(log_text(), "load from " + f + "\n" + f +
                            ": line 4 is longer than 9999 characters: it was read in pieces, as 2 lines\n");
  EXPECT_EQ(dialog_text(), "In " + f + ", line 4 is longer than 9999 characters and was read in pieces, "
                                       "each piece as a line of its own.\n"
                                       "Saving the list over this file would write the pieces as separate lines.\n");
  close_dialog_window();

  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?\nIts line 4 is longer "
                           "than 9999 characters and was read in pieces, each piece as a line of its own: "
                           "replacing it writes the pieces as separate lines.");
  EXPECT_EQ(focused_label(), "No");
  EXPECT_TRUE(press_dialog_button("No"));
  EXPECT_EQ(read_file(f), text);

  save_as(f);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  // Replaced, the file holds the list as it is: the usual question.
  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?");
}

// Both at once, and many long lines: the dialog names the first few.
TEST_F(ProjectGuiTest, ManyLinesReadInPiecesAndARestNotRead) {
  std::string text = "section\t\nsection-name\t\n";
  for (int i = 0; i < 7; ++i) text += "drift\t" + std::string(10000, 'x') + "\t\n";
  for (int i = 0; i < 2100; ++i) text += "drift\td\t\n";
  const std::string f = dir.file("both.zub");
  write_file(f, text);
  open(f);
  EXPECT_EQ(dialog_text(), f + " was read only in part: it has more than 2048 lines, and the rest was not read.\n"
                               "Saving the list over this file would lose the rest of it.\n"
                               "In " + f + ", lines 3, 4, 5, 6, 7 and 2 more are longer than 9999 characters and "
                               "were read in pieces, each piece as a line of its own.\n"
                               "Saving the list over this file would write the pieces as separate lines.\n");
  close_dialog_window();
  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?"
                           "\nIt was read only in part (its first 2048 lines): replacing it loses the rest of the file."
                           "\nIts lines 3, 4, 5, 6, 7 and 2 more are longer than 9999 characters and were read in "
                           "pieces, each piece as a line of its own: replacing it writes the pieces as separate lines.");
}

// The file read in part is forgotten once the list comes from elsewhere.
TEST_F(ProjectGuiTest, NewOpenAndImportForgetTheFileReadInPart) {
  const std::string whole = dir.file("whole.zub"), in = dir.file("run.in");
  write_file(whole, "KOLVAR\tw\t\n");
  write_file(in, "*KOLVAR: imported\n");
  // A file of too many lines, and one with a line read in pieces.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"long.zub", long_project()}, {"wide.zub", "KOLVAR\t" + std::string(10000, 'w') + "\t\n"}};
  const std::vector<std::function<void()>> replace_the_list = {
      [] { clear_clist_entry(nullptr, rirerav.clist); }, [&] { open(whole); },
      [&] { import_inputfile_data(in); }};
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const std::string f = dir.file(name);
    write_file(f, text);
    const std::string plain = "A file named " + f + " exists. Do you want to replace it?";
    for (const auto& replace : replace_the_list) {
      open(f);
      EXPECT_NE(dialog_text().find(f), std::string::npos) << dialog_text();
      replace();
      pump();
      close_dialog_window();
      save_as(f);
      EXPECT_EQ(dialog_text(), plain);
      close_dialog_window();
    }
  }
}

// A list longer than Save walks: the question says how many rows stay out,
// "No" writes nothing, and after "Yes" the log says it again.
TEST_F(ProjectGuiTest, SavingALongerListThanTheLimitSaysHowManyRowsStayOut) {
  for (int i = 0; i < 2052; ++i) add_row({"drift", "d" + std::to_string(i), "1.000000", "yes"});
  const std::string f = dir.file("long.zub");
  const std::string lost =
      "\nOnly the first 2048 rows of the element list are saved: the last 5 rows will not be in the file."
      "\nOpen reads only the first 2048 lines of a file: the last 2 rows saved will not be read back.";
  save_as(f);
  EXPECT_EQ(dialog_text(), "Do you want to save the element list to " + f + "?" + lost);
  EXPECT_EQ(focused_label(), "No");
  EXPECT_TRUE(press_dialog_button("No"));
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_EQ(access(f.c_str(), F_OK), -1);

  save_as(f);
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(log_text(),
            "save to " + f + "\n5 rows after the first 2048 of the element list were not saved\n");
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));

  save_as(f);
  EXPECT_EQ(dialog_text(), "A file named " + f + " exists. Do you want to replace it?" + lost);
}

// The section lines count against Open's limit of 2048 lines: a list of
// 2047 or 2048 rows is saved whole, but Open would not read its last rows
// back, and Save says so before writing.
TEST_F(ProjectGuiTest, SaveSaysWhichRowsOpenWouldNotReadBack) {
  const std::vector<std::pair<int, std::string>> cases = {
      {2046, ""},
      {2047, "\nOpen reads only the first 2048 lines of a file: the last 1 row saved will not be read back."},
      {2048, "\nOpen reads only the first 2048 lines of a file: the last 2 rows saved will not be read back."},
  };
  for (const auto& [rows, lost] : cases) {
    SCOPED_TRACE(rows);
    clear_clist_entry(nullptr, rirerav.clist);
    while (element_row_count(element_list()) < rows) add_row({"drift", "d", "1.000000", "yes"});
    const std::string f = dir.file("rows" + std::to_string(rows) + ".zub");
    save_as(f);
    if (lost.empty()) {
      EXPECT_EQ(rirerav.dialog_window, nullptr);
    } else {
      EXPECT_EQ(dialog_text(), "Do you want to save the element list to " + f + "?" + lost);
      EXPECT_TRUE(press_dialog_button("Yes"));
    }
    EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  }
}

TEST_F(ProjectGuiTest, ABlankLineBecomesARowWhoseKeywordIsALineBreak) {
  const std::string f = dir.file("blank.zub");
  write_file(f, "KOLVAR\tt\t\n\nbeam\tb\t\n");
  open(f);
  ASSERT_EQ(element_row_count(element_list()), 3);
  EXPECT_EQ(cell(1, 0), "\n");
  EXPECT_EQ(cell(1, 1), "<none>");
  EXPECT_EQ(cell(1, COL_ID), "2");
  EXPECT_EQ(cell(2, 2), "\n");
  // Saved again, the row stays one row.
  const std::string g = dir.file("again.zub");
  save_as(g);
  open(g);
  ASSERT_EQ(element_row_count(element_list()), 3);
  EXPECT_EQ(cell(1, 0), " ");
  EXPECT_EQ(cell(1, 1), " ");
  EXPECT_EQ(cell(2, 0), "beam");
}

// New and Open number their rows from 1 again. An editor panel left open on
// a row of the old list (Open's row 0 here has no editor to replace it)
// writes into no row of the new one, whichever got its row's id.
TEST_F(ProjectGuiTest, AnEditorOfTheOldListWritesNoRowOfTheNewOne) {
  const std::string f = dir.file("no-header.zub");
  std::string targets = "\n";
  for (int k = 1; k <= 5; ++k) targets += "target\tT" + std::to_string(k) + "\t0\tyes\t\n";
  write_file(f, targets);
  const std::vector<std::pair<const char*, std::function<void()>>> replacements = {
      {"Open", [&] { open(f); }},
      {"New", [] { clear_clist_entry(nullptr, rirerav.clist); }},
  };
  for (const auto& [how, replace] : replacements) {
    SCOPED_TRACE(how);
    clear_clist_entry(nullptr, rirerav.clist);
    for (int k = 0; k < 3; ++k) add_row({"drift", "d", "1", "yes"});
    edtest::activate("Insert", "beam");
    ASSERT_EQ(edtest::title(), "BEAM");
    const int id = rirerav.edit.element_id;
    ASSERT_EQ(id, 5);
    replace();
    // Rows with the beam's id, as inserts after New give them.
    while (element_row_count(element_list()) < id) add_row({"drift", "new", "1", "yes"});
    const std::vector<std::vector<std::string>> before = [] {
      std::vector<std::vector<std::string>> rows;
      for (int r = 0; r < element_row_count(element_list()); ++r) {
        rows.emplace_back();
        for (int c = 0; c < kColumns; ++c) rows.back().push_back(cell(r, c));
      }
      return rows;
    }();
    ASSERT_NE(find_row_by_id(element_list(), id), -1);
    ASSERT_EQ(edtest::title(), "BEAM");
    edtest::type_into(rirerav.edit.p[0], "mybeam");
    edtest::press_set();
    for (int r = 0; r < element_row_count(element_list()); ++r)
      for (int c = 0; c < kColumns; ++c) EXPECT_EQ(cell(r, c), before[r][c]) << r << "," << c;
    // The panel works again once a row of the new list is chosen.
    edtest::select(element_row_count(element_list()) - 1);
    edtest::type_into(rirerav.edit.p[0], "chosen");
    edtest::press_set();
    EXPECT_EQ(cell(element_row_count(element_list()) - 1, COL_NAME), "chosen");
  }
}

// The choosers themselves, answered through their own widgets while
// gtk_dialog_run waits.
TEST_F(ProjectGuiTest, TheRealChoosersSaveAndOpen) {
  add_row({"beam", "real", "0", "yes"});
  const std::string f = dir.file("real.zub");
  real_chooser_answer save{f};
  with_real_chooser(save, button_saveinputfile_clicked);
  EXPECT_LE(save.ticks, 500);
  ASSERT_EQ(access(f.c_str(), F_OK), 0);
  clear_clist_entry(nullptr, rirerav.clist);
  real_chooser_answer load{f};
  with_real_chooser(load, button_loadinputfile_clicked);
  ASSERT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(cell(1, 1), "real");
  EXPECT_EQ(log_text(), "save to " + f + "\nload from " + f + "\n");
}

namespace {

// The chooser's inside, held past the answer as the toolkit's background
// work holds it.
struct held_chooser {
  std::string folder;
  GObject* inner = nullptr;
};
held_chooser held;

gint hold_and_cancel(GtkWidget* c) {
  GtkFileChooser* fc = GTK_FILE_CHOOSER(c);
  gtk_file_chooser_set_current_folder(fc, held.folder.c_str());
  // The folder becomes current when its load starts; the load ends in later
  // turns of the main loop.
  const gint64 end = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  auto current = [&] {
    gchar* f = gtk_file_chooser_get_current_folder(fc);
    const std::string r = f ? f : "";
    g_free(f);
    return r;
  };
  while (current() != held.folder && g_get_monotonic_time() < end) {
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(1000);
  }
  EXPECT_EQ(current(), held.folder);
  held.inner = G_OBJECT(g_object_ref(inner_chooser(c)));
  return GTK_RESPONSE_CANCEL;
}

}  // namespace

// The toolkit's chooser reads its folder and the details of the places it
// lists in the background, and that work holds the chooser until it ends. A
// chooser closed while held, with its folder still loading, must not be
// reached into once its widgets are gone (a warning would end this binary),
// and goes once let go.
TEST_F(ProjectGuiTest, AChooserClosedWhileItsFolderLoadsGoesQuietly) {
  write_file(dir.file("a.zub"), "");
  const std::vector<std::pair<const char*, void (*)(gpointer)>> commands = {
      {"Open", button_loadinputfile_clicked},
      {"Save", button_saveinputfile_clicked},
      {"Import", button_importinputfile_clicked}};
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    held = held_chooser{dir.path};
    file_chooser_hook = hold_and_cancel;
    command(rirerav.clist);
    ASSERT_NE(held.inner, nullptr);
    EXPECT_EQ(open_choosers(), 0);
    EXPECT_EQ(dialog_text(), "canceled");
    // Long enough for the load to end, or for the chooser's half-second
    // wait before it shows a list still loading.
    const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC * 6 / 10;
    EXPECT_TRUE(wait_for([&] { return g_get_monotonic_time() > until; }));
    GObject* inner = held.inner;
    g_object_add_weak_pointer(inner, reinterpret_cast<gpointer*>(&held.inner));
    g_object_unref(inner);
    EXPECT_TRUE(wait_for([] { return held.inner == nullptr; }));
    close_dialog_window();
  }
}

namespace {

// Accepts with no file chosen: nothing selected in an open chooser, the
// name entry emptied in a save chooser.
gint accept_with_nothing_chosen(GtkWidget* c) {
  GtkFileChooser* fc = GTK_FILE_CHOOSER(c);
  if (gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_SAVE)
    gtk_file_chooser_set_current_name(fc, "");
  else
    gtk_file_chooser_unselect_all(fc);
  pump();
  return GTK_RESPONSE_ACCEPT;
}

}  // namespace

// Open, Save and Import accepted with no file chosen say so and change
// nothing: no file is read or written, and the names stay.
TEST_F(ProjectGuiTest, AnAcceptWithNoFileChosenSaysSoAndChangesNothing) {
  add_row({"beam", "b", "0", "yes"});
  KOLVAR_default_inputfile = dir.file("kept.zub");
  KOLVAR_default_importfile = dir.file("kept.in");
  const std::vector<std::pair<const char*, void (*)(gpointer)>> commands = {
      {"Open", button_loadinputfile_clicked},
      {"Save", button_saveinputfile_clicked},
      {"Import", button_importinputfile_clicked}};
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    file_chooser_hook = accept_with_nothing_chosen;
    command(rirerav.clist);
    pump();
    EXPECT_EQ(dialog_text(), "no file was chosen");
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(open_choosers(), 0);
    EXPECT_EQ(element_row_count(element_list()), 2);
    EXPECT_EQ(cell(1, 1), "b");
    EXPECT_EQ(KOLVAR_default_inputfile, dir.file("kept.zub"));
    EXPECT_EQ(KOLVAR_default_importfile, dir.file("kept.in"));
    close_dialog_window();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(ProjectGuiTest, FileMenuSaveAndOpen) {
  add_row({"beam", "menu", "0", "yes"});
  const std::string f = dir.file("menu.zub");
  answer.file = f;
  GtkWidget* save = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "Save");
  GtkWidget* openitem = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "Open");
  ASSERT_NE(save, nullptr);
  ASSERT_NE(openitem, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(save));
  pump();
  EXPECT_EQ(answer.title, "Save file");
  clear_clist_entry(nullptr, rirerav.clist);
  gtk_menu_item_activate(GTK_MENU_ITEM(openitem));
  pump();
  EXPECT_EQ(answer.title, "Open RIRERAV input file");
  ASSERT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(cell(1, 1), "menu");
}

TEST_F(ProjectGuiTest, NamesThatAreNoUtf8ShowWithoutWarnings) {
  open_section_window(nullptr);
  pump();
  const std::string f = dir.file("bytes.zub");
  write_file(f, "section-name\t\xff\xfe name\t\nKOLVAR\t\xe9t\xe9\t\n");
  open(f);
  EXPECT_EQ(rirerav.field[0].name, "\xff\xfe name");
  EXPECT_TRUE(g_utf8_validate(widget_label(rirerav.field[0].button).c_str(), -1, nullptr));
  gtk_button_clicked(GTK_BUTTON(rirerav.field[0].button));
  pump();
  ASSERT_NE(rirerav.field_window, nullptr);
  EXPECT_TRUE(g_utf8_validate(gtk_entry_get_text(GTK_ENTRY(rirerav.set.p[4])), -1, nullptr));
}

// A project opened under a name in Latin-1 bytes (as the program's own
// locale writes names) is proposed again by Save: left as shown, the name is
// the opened file's, so Save asks before replacing it and writes it, not a
// new file named with the mended bytes.
TEST_F(ProjectGuiTest, SaveLeftAsProposedKeepsANameThatIsNoUtf8) {
  const std::string f = dir.file("caf\xe9.zub");
  write_file(f, "KOLVAR\tlatin\t\n");
  open(f);
  ASSERT_EQ(KOLVAR_default_inputfile, f);
  add_row({"drift", "added", "1", "yes"});
  save_as("");
  // The question shows the name mended.
  EXPECT_EQ(dialog_text(), utf8_safe("A file named " + f + " exists. Do you want to replace it?"));
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(read_file(f), project_text(sections_now(), element_list()));
  EXPECT_EQ(KOLVAR_default_inputfile, f);
  // Nothing else was written beside it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}
