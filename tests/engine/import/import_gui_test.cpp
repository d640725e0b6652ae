// File > Import through the file chooser: the list replaced, the log, the
// messages, the header row's editor, and the chooser closed on every way out.
#include <sys/stat.h>

#include "app/shell/element_list.h"
#include "editors/core/element_columns.h"
#include "engine/core/import.h"
#include "engine/gui/import.h"
#include "support/chooser_fixture.h"
#include "support/fifo.h"

namespace {

std::string cell(int row, int col) {
  const char* s = element_list().text(row, col);
  return s ? s : "<none>";
}

// One string for the whole list, so a single comparison checks the number, order and keywords of
// the rows.
std::string keywords() {
  std::string s;
  const int n = element_list().size();
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + cell(i, 0);
  return s;
}

// GtkCList keeps the selected row numbers packed as pointers in its selection list; the first one
// is returned, or -1 when nothing is selected.
int selected_row() {
  GList* s = GTK_CLIST(rirerav.clist)->selection;
  return s ? GPOINTER_TO_INT(s->data) : -1;
}

bool same_colour(int row, const GdkColor& c) {
  // g_list_nth_data gives null past the last row, so a missing row counts as a different colour
  // and is not dereferenced.
  auto* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r && r->background.red == c.red && r->background.green == c.green &&
         r->background.blue == c.blue;
}

struct ImportGuiTest : ChooserTest {
  temp_dir dir{"kolvar-gui-import"};
  void SetUp() override {
    ChooserTest::SetUp();
    // These globals outlive a test, so a directory or file name from an earlier one would show up
    // in the next.
    matrix_dirname.clear();
    KOLVAR_default_importfile = "kolvar.in";
  }
  void TearDown() override {
    matrix_dirname.clear();
    ChooserTest::TearDown();
  }
  void import(const std::string& file) {
    answer.file = file;
    button_importinputfile_clicked(rirerav.clist);
    pump();
  }
};

// Gives eight rows, numbered 0 to 7. FOO is an option that is not defined, and the DRIFT after END
// checks that rows behind the end are still taken into the list.
const char* const kFile =
    "*KOLVAR: imported run\n"
    "BEAM \"b\"\n1\n2 3 4 5 6\n7\n8\n9\n10\n11\n12\n"
    "* a note\n"
    "MATRIXFILE \"d\"\n/mats/\n"
    "MATRIX\nq.mat\n12 6 100\n1 1\n"
    "OPTION FOO\n"
    "END\n"
    "DRIFT 5\n";

}  // namespace

TEST_F(ImportGuiTest, ImportReplacesTheList) {
  // Rows that the import replaces.
  for (int i = 0; i < 3; ++i) {
    row_cells r;
    r.fill(" ");
    r[0] = "drift";
    // Column 9 holds the element id, taken from the same counter that the import has to start
    // afresh.
    r[9] = std::to_string(++KOLVAR_element_id);
    element_list().insert_row(element_list().size(), r);
  }
  // Another row's editor is open before.
  select_element_row(2);
  pump();
  ASSERT_EQ(widget_label(rirerav.edit.l[0]), "DRIFT");
  const std::string f = dir.file("run.in");
  write_file(f, kFile);
  import(f);

  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(keywords(), "KOLVAR beam * matrixfile matrix option end drift");
  EXPECT_EQ(cell(0, 1), "*KOLVAR: imported run");
  // Ids start again at 1 for row 0. The counter stays at the last one given, 8, so a row added
  // with the next increment gets 9.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cell(i, 9), std::to_string(i + 1)) << i;
  EXPECT_EQ(cell(4, 4), "q.mat");
  EXPECT_EQ(cell(4, cols::matrix::section), "-1");
  EXPECT_EQ(cell(7, 2), "5");
  EXPECT_EQ(KOLVAR_element_id, 8);
  EXPECT_EQ(KOLVAR_select_row, 0);
  EXPECT_EQ(matrix_dirname, "/mats/");
  EXPECT_EQ(KOLVAR_default_importfile, f);
  EXPECT_EQ(log_text(),
            "read KOLVAR file from " + f + "\n\n****** option:FOO is not defined! *******\n");
  // The undefined option still becomes a row and is only logged; no dialog opens for it.
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  // Row 0 is selected and its editor open.
  EXPECT_EQ(selected_row(), 0);
  EXPECT_EQ(rirerav.edit.element_id, 1);
  EXPECT_EQ(widget_label(rirerav.edit.l[0]), "KOLVAR");
  EXPECT_EQ(entry_text(rirerav.edit.p[0]), "*KOLVAR: imported run");
  // Recoloured: the header row gray, enabled rows white, rows after END gray.
  EXPECT_TRUE(same_colour(0, rirerav.color_gray));
  EXPECT_TRUE(same_colour(1, rirerav.color_white));
  EXPECT_TRUE(same_colour(2, rirerav.color_gray));
  EXPECT_TRUE(same_colour(4, rirerav.color_white));
  EXPECT_TRUE(same_colour(6, rirerav.color_white));
  EXPECT_TRUE(same_colour(7, rirerav.color_gray));
  EXPECT_EQ(open_choosers(), 0);
}

// A file that gives more rows than the walks reach: the user learns at once
// how many will be left out; the list holds them all.
// The replacement that Open and Import share, over any table.
TEST_F(ImportGuiTest, ReplacingTheRowsSetsTheGlobals) {
  memory_table t;
  t.insert_row(0, make_row({"KOLVAR", "old"}));
  t.insert_row(1, make_row({"drift", "old"}));
  t.insert_row(2, make_row({"drift", "old"}));
  KOLVAR_select_row = 2;
  KOLVAR_element_id = 17;
  matrix_dirname = "/old/";
  const import_result r = import_engine_text("*KOLVAR: t\nEND\nSAVE\n");
  replace_element_rows(t, r.rows, r.matrix_dirname);
  ASSERT_EQ(t.size(), 3);
  EXPECT_STREQ(t.text(0, 0), "KOLVAR");
  EXPECT_STREQ(t.text(2, 0), "save");
  EXPECT_STREQ(t.text(2, 9), "3");
  EXPECT_EQ(KOLVAR_select_row, 0);
  EXPECT_EQ(KOLVAR_element_id, 3);
  EXPECT_EQ(matrix_dirname, "/old/");  // no matrixfile line

  const import_result m = import_engine_text("*KOLVAR: t\nMATRIXFILE\n/new/\n");
  replace_element_rows(t, m.rows, m.matrix_dirname);
  EXPECT_EQ(matrix_dirname, "/new/");
  EXPECT_EQ(KOLVAR_element_id, 2);

  // std::nullopt means that no directory was given and leaves the old one, while an empty list of
  // rows still clears the table and sets the id counter to 0.
  replace_element_rows(t, {}, std::nullopt);
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(KOLVAR_element_id, 0);
  EXPECT_EQ(matrix_dirname, "/new/");
}

TEST_F(ImportGuiTest, MoreRowsThanTheLimitAreReported) {
  std::string text = "*KOLVAR: long\n";
  // With the header this makes 2053 rows, 5 more than the limit of 2048.
  for (int i = 0; i < 2052; ++i) text += "DRIFT 1\n";
  const std::string f = dir.file("long.in");
  write_file(f, text);
  import(f);
  EXPECT_EQ(element_list().size(), 2053);
  const std::string msg = f +
                          " gave 2053 rows; Save, the calculation and the tuning use only the first 2048, so "
                          "the last 5 rows would be left out.\n";
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n" + msg);
}

TEST_F(ImportGuiTest, TheChooser) {
  const std::string f = dir.file("a.in");
  write_file(f, "*KOLVAR: a\n");
  import(f);
  EXPECT_EQ(answer.title, "Read KOLVAR input file");
  EXPECT_EQ(answer.action, GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_EQ(answer.filter, "*.in");
  EXPECT_FALSE(answer.has_parent);
  EXPECT_TRUE(answer.modal);
  EXPECT_EQ(answer.buttons, (std::vector<std::string>{"gtk-cancel", "gtk-open"}));
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(open_choosers(), 0);
}

TEST_F(ImportGuiTest, CancelChangesNothing) {
  // The Cancel button and closing the window arrive as separate responses and must end alike.
  for (gint response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT}) {
    answer.response = response;
    import(dir.file("never.in"));
    EXPECT_EQ(dialog_text(), "canceled");
    EXPECT_EQ(keywords(), "KOLVAR");
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(KOLVAR_default_importfile, "kolvar.in");
    EXPECT_EQ(open_choosers(), 0);
    // Otherwise the "canceled" of the first round could satisfy the check in the second.
    close_dialog_window();
  }
}

TEST_F(ImportGuiTest, FileThatCannotBeOpened) {
  // Chosen, then gone before it is opened.
  const std::string f = dir.file("gone.in");
  write_file(f, "*KOLVAR: gone\n");
  answer.remove_file = true;
  import(f);
  const std::string msg = "cannot open file: " + f + "\n";
  // The reading line is logged before the file is opened, so it is there even though opening
  // fails.
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n" + msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(KOLVAR_element_id, 1);
  EXPECT_EQ(open_choosers(), 0);
}

// A directory or a named pipe chosen as the file: refused with the reason,
// the list as it was, and nothing waits for a writer to the pipe.
TEST_F(ImportGuiTest, FileThatIsNoRegularFileLeavesTheList) {
  const std::string d = dir.file("folder.in");
  ASSERT_EQ(mkdir(d.c_str(), 0700), 0);
  const std::string p = dir.file("pipe.in");
  ASSERT_TRUE(make_fifo(p));
  // Opening a pipe for reading normally blocks until somebody opens it for writing; the watchdog
  // tells at the end whether the import got into such a wait.
  const fifo_watchdog watchdog(p);
  for (const auto& [f, kind] : {std::pair{d, "a directory"}, std::pair{p, "a named pipe"}}) {
    SCOPED_TRACE(f);
    // The log grows over both rounds, so each one compares with the text it started from.
    const std::string before = log_text();
    import(f);
    const std::string msg = "cannot open file: " + f + ": " + kind + ", not a regular file\n";
    EXPECT_EQ(log_text(), before + "read KOLVAR file from " + f + "\n" + msg);
    EXPECT_EQ(dialog_text(), msg);
    EXPECT_EQ(keywords(), "KOLVAR");
    EXPECT_EQ(KOLVAR_element_id, 1);
    EXPECT_EQ(open_choosers(), 0);
    close_dialog_window();
  }
  EXPECT_FALSE(watchdog.fired()) << "the import waited on the pipe";
}

// Lines that give nothing are named in the log with the file and line: a
// keyword not known, a block cut short by the end of the file.
TEST_F(ImportGuiTest, DamagedLinesAreNamedInTheLog) {
  const std::string f = dir.file("damaged.in");
  write_file(f, "*KOLVAR: damaged\nDRIFT 5\nFOO 1 2\n12 6 100\nEND\nBEAM \"b\"\n1\n2 3\n");
  import(f);
  EXPECT_EQ(keywords(), "KOLVAR drift end");
  // The cut block is named by the line where BEAM stands, 6, not by the last line of the file. As
  // other rows were imported, the messages go to the log alone.
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n" + f +
                            ":3: unknown keyword \"FOO\", line skipped\n" + f +
                            ":4: values without a keyword, line skipped\n" + f +
                            ":6: the file ends inside this \"BEAM\" block, which is missing from the "
                            "list\n");
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

// A file of which nothing can be imported (here: binary bytes) leaves the
// list as it was, and says so in the dialog.
TEST_F(ImportGuiTest, NothingImportedLeavesTheList) {
  const std::string f = dir.file("binary.in");
  // The length 11 is given because the text contains zero bytes, at the first of which it would
  // otherwise end. "\x7f" stands apart from "ELF" because E is a hexadecimal digit and would be
  // taken into the escape.
  std::string bytes = std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n", 11);
  // Together with the first line this makes 31 lines, so the last one is reported as :31.
  for (int i = 0; i < 30; ++i) bytes += "\x01\x02\xfe" + std::to_string(i) + "\x03 garbage\n";
  write_file(f, bytes);
  const std::string title = cell(0, 1);
  import(f);
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(cell(0, 1), title);
  EXPECT_EQ(KOLVAR_element_id, 1);
  const std::string msg = "nothing could be imported from " + f + "; the element list is as it was\n";
  const std::string log = log_text();
  // The summary must be the last thing in the log, after the messages for single lines; the dialog
  // has it first.
  EXPECT_EQ(log.substr(log.size() - msg.size()), msg);
  EXPECT_NE(log.find(utf8_safe(f + ":2: unknown keyword \"??\xfe" "0?\", line skipped\n")),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(f + ":31: "), std::string::npos);
  const std::string shown = dialog_text();
  EXPECT_EQ(shown.rfind(msg, 0), 0u) << shown;
  EXPECT_NE(shown.find("\n(20 more lines in the log)\n"), std::string::npos) << shown;
}

TEST_F(ImportGuiTest, EmptyFileLeavesTheListEmpty) {
  const std::string f = dir.file("empty.in");
  write_file(f, "");
  import(f);
  // An empty file is not handled like one with nothing usable: it replaces the list with no rows,
  // and no dialog appears.
  EXPECT_EQ(element_list().size(), 0);
  EXPECT_EQ(KOLVAR_element_id, 0);
  EXPECT_EQ(selected_row(), -1);
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  // A later import fills it again.
  write_file(f, "*KOLVAR: again\nEND\n");
  import(f);
  EXPECT_EQ(keywords(), "KOLVAR end");
  EXPECT_EQ(selected_row(), 0);
}

TEST_F(ImportGuiTest, FromTheMenu) {
  const std::string f = dir.file("menu.in");
  write_file(f, "*KOLVAR: menu\nSAVE \"s\"\n");
  // Set by hand because the command is started through the menu item and not through import.
  answer.file = f;
  GtkWidget* item = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "Import");
  ASSERT_NE(item, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  pump();
  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(keywords(), "KOLVAR save");
}

TEST_F(ImportGuiTest, RealChooserWidget) {
  const std::string f = dir.file("real.in");
  write_file(f, "*KOLVAR: real\nDRIFT\n12.5\nEND\n");
  real_chooser_answer a{f};
  with_real_chooser(a, button_importinputfile_clicked);
  // Without this check, a chooser that never came up would show only as a wrong list.
  EXPECT_TRUE(a.answered);
  EXPECT_EQ(keywords(), "KOLVAR drift end");
  EXPECT_EQ(cell(1, 2), "12.5");
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n");
  EXPECT_EQ(open_choosers(), 0);
}
