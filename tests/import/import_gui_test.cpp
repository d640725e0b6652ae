// File > Import through the file chooser: the list replaced, the log, the
// messages, the header row's editor, and the chooser closed on every way out.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/gui/commands.h"
#include "app/gui/element_list.h"
#include "app/gui/file_chooser.h"
#include "engine/gui/import.h"
#include "support/gui_fixture.h"

namespace {

// The chooser records chosen files in the user's recently-used list: keep
// that list in a directory of the test's own, set before GTK reads it.
char data_home[] = "/tmp/kolvar-import-data-XXXXXX";
// Runs during static initialisation, so the variable is set before main starts. mkdtemp overwrites
// the XXXXXX in data_home itself, which lets the exit handler use the same array as the name; if
// it fails, the environment stays as it was and no handler is registered.
[[maybe_unused]] const bool private_data_home = [] {
  if (!mkdtemp(data_home)) return false;
  setenv("XDG_DATA_HOME", data_home, 1);
  std::atexit([] { std::system((std::string("rm -rf '") + data_home + "'").c_str()); });
  return true;
}();

void spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/kolvar-gui-import-XXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

// Runs the main loop until the chooser reports the name; false after 10 s.
bool wait_for_name(GtkWidget* c, const std::string& want) {
  const gint64 end = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (chosen_file_name(c) != want) {
    if (g_get_monotonic_time() > end) return false;
    // Iterates only when an event is pending and never blocks, so the deadline is checked even if
    // no event comes; the 1 ms sleep keeps the wait from spinning.
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(1000);
  }
  return true;
}

// The user's answer to the next chooser and what it showed.
struct chooser_answer {
  std::string file;
  gint response = GTK_RESPONSE_ACCEPT;
  int runs = 0;
  std::string title, filter;
  // Starts as the opposite of what TheChooser expects, like has_parent and modal below, so those
  // checks cannot pass unless the hook has filled them in.
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_SAVE;
  std::vector<std::string> buttons;  // in the order of the action area
  bool has_parent = true;
  bool modal = false;
  bool remove_file = false;  // remove the chosen file before answering
};
chooser_answer answer;

// Installed as file_chooser_hook, it takes the user's place: it records how the chooser is set up,
// picks answer.file if the response is to accept, and returns the response. The dialog is
// inspected here because it is gone by the time import() returns.
gint answer_chooser(GtkWidget* c) {
  ++answer.runs;
  answer.title = gtk_window_get_title(GTK_WINDOW(c));
  answer.action = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(c));
  GtkFileFilter* f = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(c));
  answer.filter = f && gtk_file_filter_get_name(f) ? gtk_file_filter_get_name(f) : "";
  answer.has_parent = gtk_window_get_transient_for(GTK_WINDOW(c)) != nullptr;
  answer.modal = gtk_window_get_modal(GTK_WINDOW(c));
  answer.buttons.clear();
  std::vector<GtkWidget*> all;
  collect_widgets(GTK_DIALOG(c)->action_area, all);
  for (GtkWidget* w : all)
    if (GTK_IS_BUTTON(w)) answer.buttons.push_back(widget_label(w));
  if (answer.response == GTK_RESPONSE_ACCEPT && !answer.file.empty()) {
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(c), answer.file.c_str());
    EXPECT_TRUE(wait_for_name(c, answer.file)) << chosen_file_name(c);
    // Done last, when the chooser has already reported the name, so that it is the import's own
    // open that meets the missing file.
    if (answer.remove_file) std::remove(answer.file.c_str());
  }
  return answer.response;
}

// File choosers still alive (each way out must destroy the chooser).
int open_choosers() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data)) ++n;
  g_list_free(all);
  return n;
}

std::string cell(int row, int col) {
  const char* s = element_list().text(row, col);
  return s ? s : "<none>";
}

std::string keywords() {
  std::string s;
  const int n = element_list().size();
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + cell(i, 0);
  return s;
}

int selected_row() {
  // A GtkCList keeps its selection as row numbers packed in the list's data pointers. Row 0 is
  // therefore a null pointer there, and only an empty list means that nothing is selected.
  GList* s = GTK_CLIST(rirerav.clist)->selection;
  return s ? GPOINTER_TO_INT(s->data) : -1;
}

bool same_colour(int row, const GdkColor& c) {
  // g_list_nth_data gives null for a row past the end, which then counts as a different colour.
  // Only the three channels are compared, not the pixel value.
  auto* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r && r->background.red == c.red && r->background.green == c.green &&
         r->background.blue == c.blue;
}

struct ImportGuiTest : MainWindowTest {
  TempDir dir;
  void SetUp() override {
    MainWindowTest::SetUp();
    // The answer and the two globals below outlive a test, and an import changes them:
    // ImportReplacesTheList sets a matrix directory and another default file name.
    answer = chooser_answer{};
    file_chooser_hook = answer_chooser;
    matrix_dirname.clear();
    KOLVAR_default_importfile = "kolvar.in";
  }
  void TearDown() override {
    file_chooser_hook = nullptr;
    matrix_dirname.clear();
    MainWindowTest::TearDown();
  }
  void import(const std::string& file) {
    answer.file = file;
    button_importinputfile_clicked(rirerav.clist);
    pump();
  }
};

// Eight elements, one for each row checked in ImportReplacesTheList: a header, a block with its
// values on lines of their own, a note, a matrix directory, a matrix, an option the program does
// not know, END, and an element after END that is still loaded.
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
    // Column 9 holds the element id. The list already starts with the header row, id 1, so these
    // rows get 2, 3 and 4.
    r[9] = std::to_string(++KOLVAR_element_id);
    element_list().insert_row(element_list().size(), r);
  }
  // Another row's editor is open before.
  select_element_row(2);
  pump();
  ASSERT_EQ(widget_label(rirerav.edit.l[0]), "DRIFT");
  const std::string f = dir.file("run.in");
  spit(f, kFile);
  import(f);

  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(keywords(), "KOLVAR beam * matrixfile matrix option end drift");
  EXPECT_EQ(cell(0, 1), "*KOLVAR: imported run");
  // Ids are numbered again from 1 to 8 rather than going on from the 4 that the old list had
  // reached.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cell(i, 9), std::to_string(i + 1)) << i;
  EXPECT_EQ(cell(4, 4), "q.mat");
  EXPECT_EQ(cell(4, 10), "-1");
  EXPECT_EQ(cell(7, 2), "5");
  EXPECT_EQ(KOLVAR_element_id, 8);
  EXPECT_EQ(KOLVAR_select_row, 0);
  EXPECT_EQ(matrix_dirname, "/mats/");
  EXPECT_EQ(KOLVAR_default_importfile, f);
  // The unknown option is only logged: it has its row, the import goes on, and no dialog opens.
  EXPECT_EQ(log_text(),
            "read KOLVAR file from " + f + "\n\n****** option:FOO is not defined! *******\n");
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  // Row 0 is selected and its editor open.
  EXPECT_EQ(selected_row(), 0);
  EXPECT_EQ(rirerav.edit.element_id, 1);
  EXPECT_EQ(widget_label(rirerav.edit.l[0]), "KOLVAR");
  EXPECT_EQ(entry_text(rirerav.edit.p[0]), "*KOLVAR: imported run");
  // Recoloured: the header row gray, enabled rows white, rows after END gray.
  EXPECT_TRUE(same_colour(0, rirerav.color_gray));
  EXPECT_TRUE(same_colour(1, rirerav.color_white));
  // Row 2 is the note, gray although it stands before END; END itself, row 6, stays white.
  EXPECT_TRUE(same_colour(2, rirerav.color_gray));
  EXPECT_TRUE(same_colour(4, rirerav.color_white));
  EXPECT_TRUE(same_colour(6, rirerav.color_white));
  EXPECT_TRUE(same_colour(7, rirerav.color_gray));
  EXPECT_EQ(open_choosers(), 0);
}

TEST_F(ImportGuiTest, TheChooser) {
  const std::string f = dir.file("a.in");
  spit(f, "*KOLVAR: a\n");
  import(f);
  EXPECT_EQ(answer.title, "Read KOLVAR input file");
  EXPECT_EQ(answer.action, GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_EQ(answer.filter, "*.in");
  EXPECT_FALSE(answer.has_parent);
  EXPECT_TRUE(answer.modal);
  std::vector<std::string> buttons = answer.buttons;
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"gtk-cancel", "gtk-open"}));
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(open_choosers(), 0);
}

TEST_F(ImportGuiTest, CancelChangesNothing) {
  // Closing the window gives GTK_RESPONSE_DELETE_EVENT and must behave like the cancel button. The
  // hook picks no file for either, so never.in need not exist.
  for (gint response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT}) {
    answer.response = response;
    import(dir.file("never.in"));
    EXPECT_EQ(dialog_text(), "canceled");
    EXPECT_EQ(keywords(), "KOLVAR");
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(KOLVAR_default_importfile, "kolvar.in");
    EXPECT_EQ(open_choosers(), 0);
    close_dialog_window();
  }
}

TEST_F(ImportGuiTest, FileThatCannotBeOpened) {
  // Chosen, then gone before it is opened.
  const std::string f = dir.file("gone.in");
  spit(f, "*KOLVAR: gone\n");
  answer.remove_file = true;
  import(f);
  const std::string msg = "cannot open file: " + f + "\n";
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n" + msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(KOLVAR_element_id, 1);
  EXPECT_EQ(open_choosers(), 0);
}

TEST_F(ImportGuiTest, FileThatCannotBeReadLeavesTheList) {
  // A directory can be opened for reading but not read, which leads to a message different from
  // that of a failed open.
  const std::string d = dir.file("folder.in");
  ASSERT_EQ(mkdir(d.c_str(), 0700), 0);
  import(d);
  const std::string msg = "cannot read file: " + d + "\n";
  EXPECT_EQ(log_text(), "read KOLVAR file from " + d + "\n" + msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(keywords(), "KOLVAR");
  EXPECT_EQ(KOLVAR_element_id, 1);
  EXPECT_EQ(open_choosers(), 0);
}

TEST_F(ImportGuiTest, EmptyFileLeavesTheListEmpty) {
  const std::string f = dir.file("empty.in");
  spit(f, "");
  import(f);
  // An empty file is a successful import: even the header row goes and the id counter falls to 0,
  // without a dialog.
  EXPECT_EQ(element_list().size(), 0);
  EXPECT_EQ(KOLVAR_element_id, 0);
  EXPECT_EQ(selected_row(), -1);
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  // A later import fills it again.
  spit(f, "*KOLVAR: again\nEND\n");
  import(f);
  EXPECT_EQ(keywords(), "KOLVAR end");
  EXPECT_EQ(selected_row(), 0);
}

TEST_F(ImportGuiTest, FromTheMenu) {
  const std::string f = dir.file("menu.in");
  spit(f, "*KOLVAR: menu\nSAVE \"s\"\n");
  answer.file = f;
  GtkWidget* item = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "Import");
  ASSERT_NE(item, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  pump();
  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(keywords(), "KOLVAR save");
}

// ---- the real chooser, answered through its own widgets ----

namespace {

struct real_answer {
  std::string file;
  int ticks = 0;
  bool named = false;
  bool answered = false;
  bool finished = false;  // the timeout has removed itself
};

GtkWidget* open_chooser() {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}

// Runs inside the chooser's own modal loop: picks the file, waits until the
// chooser reports it, then presses "gtk-open"; gives up with "gtk-cancel".
gboolean drive_chooser(gpointer data) {
  auto* a = static_cast<real_answer*>(data);
  GtkWidget* c = open_chooser();
  if (!c) {
    // At 25 ms a tick, 400 ticks are 10 seconds. If no chooser has appeared by then, the timeout
    // removes itself by returning false.
    a->finished = ++a->ticks >= 400;
    return !a->finished;
  }
  GtkWidget* cancel = find_labelled(GTK_DIALOG(c)->action_area, GTK_TYPE_BUTTON, "gtk-cancel");
  // Cancelling ends the modal loop, so a chooser that never reports the name makes the test fail
  // instead of hang.
  if (++a->ticks > 400) {
    gtk_button_clicked(GTK_BUTTON(cancel));
    a->finished = true;
    return FALSE;
  }
  // The name is set once only; later ticks just poll, because GTK selects a file asynchronously,
  // after loading its folder.
  if (!a->named) {
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(c), a->file.c_str());
    a->named = true;
    return TRUE;
  }
  if (chosen_file_name(c) != a->file) return TRUE;
  GtkWidget* open = find_labelled(GTK_DIALOG(c)->action_area, GTK_TYPE_BUTTON, "gtk-open");
  if (!open) return TRUE;
  a->answered = true;
  a->finished = true;
  gtk_button_clicked(GTK_BUTTON(open));
  return FALSE;
}

}  // namespace

TEST_F(ImportGuiTest, RealChooserWidget) {
  file_chooser_hook = nullptr;
  const std::string f = dir.file("real.in");
  spit(f, "*KOLVAR: real\nDRIFT\n12.5\nEND\n");
  real_answer a{f};
  // Added before the click, because the handler does not return until the chooser is answered:
  // only a source already in place can press its button.
  const guint source = g_timeout_add(25, drive_chooser, &a);
  button_importinputfile_clicked(rirerav.clist);
  pump();
  // A source left behind would use the address of a after the test has returned, while removing
  // one that is already gone makes GLib report an error; hence the flag.
  if (!a.finished) g_source_remove(source);
  EXPECT_TRUE(a.answered);
  EXPECT_EQ(keywords(), "KOLVAR drift end");
  EXPECT_EQ(cell(1, 2), "12.5");
  EXPECT_EQ(log_text(), "read KOLVAR file from " + f + "\n");
  EXPECT_EQ(open_choosers(), 0);
}
