// The list-mode window driven as a user drives it: Plot > "ASCII" and
// "GZASCII", typing into its inputs, the radio and check buttons, "plot",
// "print" and "close", on fixtures copied to <work>.asc and gzip'd to
// <work>.asc.gz in a fresh directory. The print command is a harmless copy.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plots/histo/listmode_support.h"
#include "plots/gui/higz_window.h"
#include "plots/gui/listmode_window.h"
#include "plots/gui/plot_window.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/listmode.h"
#include "support/fifo.h"
#include "support/gui_fixture.h"

namespace fs = std::filesystem;

namespace {

// Copies the print file into printed/.
const char* const kCopyCommand = "cp -t printed";

// Runs each test with a fresh temporary directory as the current one, so that work.asc,
// work.asc.gz and kolvar-work.ps can be named without a path. The helpers find a widget by its
// label or by its slot in rirerav.plot.p, act on it and call pump() before the test looks at the
// result.
struct ListmodeWindowTest : MainWindowTest {
  temp_dir tmp{"kolvar-listmode-gui"};
  fs::path dir = tmp.path;
  // Optional, because the directory is entered in SetUp and left in TearDown, not when the fixture
  // is built and destroyed.
  std::optional<working_dir> cwd;
  void SetUp() override {
    MainWindowTest::SetUp();
    rirerav_initialize_root(nullptr, nullptr);
    // ID 0 means all histograms in HBOOK, so none left over from earlier can answer a lookup by
    // ID.
    HDELET(0);
    // The print command's cp -t needs its target directory to exist beforehand.
    fs::create_directories(dir / "printed");
    cwd.emplace(dir);
    // A relative name: the labels and messages expected below say work.asc, without the temporary
    // directory.
    KOLVAR_filename = "work";
    // Must be set before a window opens, as the window fills its print command input from it.
    rirerav.plot.lprcmd = kCopyCommand;
  }
  void TearDown() override {
    // The plot window is closed while the main window and the working directory still exist; the
    // directory is left last, before tmp is destroyed with the fixture.
    close_plot_window();
    pump();
    MainWindowTest::TearDown();
    cwd.reset();
  }

  void use_fixture(const std::string& name) {
    fs::copy_file(fixture_path(name), dir / "work.asc", fs::copy_options::overwrite_existing);
  }
  // The shell writes to the current directory, so this works only after SetUp has entered dir.
  // shell_quote covers the fixture's path, which comes from outside the test.
  void use_gz_fixture(const std::string& name) {
    const std::string cmd = "gzip -c " + shell_quote(fixture_path(name)) + " > work.asc.gz";
    ASSERT_EQ(0, std::system(cmd.c_str()));
  }

  // Opens a plot window from the menu. Choosing again while one is open replaces it, so widgets
  // fetched before are stale and typed inputs are back at their defaults. A failed ASSERT here
  // leaves this helper only, not the test.
  void choose(const std::string& item) {
    GtkWidget* w = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, item);
    ASSERT_NE(nullptr, w) << item;
    gtk_menu_item_activate(GTK_MENU_ITEM(w));
    pump();
    ASSERT_NE(nullptr, rirerav.plot_window);
  }
  // Serves the radio and check buttons too, since GTK derives them from GtkButton. A click on
  // "stat" toggles it, so the outcome depends on its state before.
  void press(const std::string& label) {
    ASSERT_NE(nullptr, rirerav.plot_window);
    GtkWidget* b = find_labelled(rirerav.plot_window, GTK_TYPE_BUTTON, label);
    ASSERT_NE(nullptr, b) << label;
    gtk_button_clicked(GTK_BUTTON(b));
    pump();
  }
  // A combo box slot, such as LM_Y_QUANTITY, keeps its text in the entry that is its child; other
  // slots are the entry itself. text() and type() go through here and need not know which it is.
  GtkWidget* entry_of(int slot) const {
    GtkWidget* w = rirerav.plot.p[slot];
    return GTK_IS_COMBO_BOX(w) ? gtk_bin_get_child(GTK_BIN(w)) : w;
  }
  std::string text(int slot) const { return entry_text(entry_of(slot)); }
  // Replaces the whole text; nothing is appended to the default.
  void type(int slot, const std::string& t) {
    gtk_entry_set_text(GTK_ENTRY(entry_of(slot)), t.c_str());
    pump();
  }
  // Only for slots that hold a toggle button: LM_1D, LM_2D and LM_STAT.
  bool active(int slot) const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rirerav.plot.p[slot]));
  }
  // Null when the ID is not booked, which the tests use to prove that a plot did not take place.
  // ID 10000 holds the total, 10001 to 10007 the seven fragments.
  const histogram* h(int id) const { return find_histogram(histo().memory, id); }
  std::string picture() const { return dump_picture(histo().picture); }
  std::string printed() const { return (dir / "printed" / "kolvar-work.ps").string(); }
};

TEST_F(ListmodeWindowTest, ascii_window_shows_its_defaults) {
  use_fixture("y_defaults.asc");
  // Neither value is what the drawing must end up with: opening the window has to move start from
  // 10 to 0 and set end to this length.
  rirerav.total_length = 1234.5;
  rirerav.drawing.start = 10.0;
  choose("ASCII");
  EXPECT_STREQ("PLOT ASCII data", gtk_window_get_title(GTK_WINDOW(rirerav.plot_window)));
  EXPECT_NE(nullptr, find_labelled(rirerav.plot_window, GTK_TYPE_LABEL, "ASCII filename: work.asc"));
  for (const char* label : {" fragment ID:", "(-1:all)", "X:", "Y:", "save point:", "xbin:",
                            " xmin:", " xmax:", "ybin:", " ymin:", " ymax:"})
    EXPECT_NE(nullptr, find_labelled(rirerav.plot_window, GTK_TYPE_LABEL, label)) << label;
  EXPECT_TRUE(active(LM_1D));
  EXPECT_FALSE(active(LM_2D));
  // The label of the 1D button ends in a blank, so press() has to be given "1D histogram " with
  // it.
  EXPECT_EQ("1D histogram ", widget_label(rirerav.plot.p[LM_1D]));
  EXPECT_EQ("2D histogram", widget_label(rirerav.plot.p[LM_2D]));
  EXPECT_TRUE(active(LM_STAT));
  const std::pair<int, const char*> initial[] = {
      {LM_FRAGMENT, "-1"},    {LM_X_SAVE_POINT, "1"},   {LM_X_QUANTITY, "1:X[cm]"},
      {LM_XBIN, "100"},       {LM_XMIN, "-10.0000"},    {LM_XMAX, "10.000"},
      {LM_Y_SAVE_POINT, "1"}, {LM_Y_QUANTITY, "3:Y[cm]"}, {LM_YBIN, "100"},
      {LM_YMIN, "-10.0000"},  {LM_YMAX, "10.000"},      {LM_COUNT_MODE, "1:events"},
      {LM_PRINT_COMMAND, kCopyCommand},
  };
  for (const auto& [slot, want] : initial) EXPECT_EQ(want, text(slot)) << slot;
  GtkTreeModel* items = gtk_combo_box_get_model(GTK_COMBO_BOX(rirerav.plot.p[LM_Y_QUANTITY]));
  // The list offers 13 quantities, but 14 is accepted as well when it is typed; see
  // typed_quantity_14_histograms_the_weights.
  EXPECT_EQ(13, gtk_tree_model_iter_n_children(items, nullptr));
  GtkRequisition r;
  gtk_widget_size_request(rirerav.plot.p[LM_XBIN], &r);
  EXPECT_EQ(50, r.width);
  EXPECT_EQ(25, r.height);
  // The drawing shows the whole line at its next redraw.
  EXPECT_EQ(0.0, rirerav.drawing.start);
  EXPECT_EQ(1234.5, rirerav.drawing.end);
  // Opening the window draws nothing yet; the graphics window comes with "plot" or "print".
  EXPECT_EQ(0, rirerav.higz_window_used);
}

TEST_F(ListmodeWindowTest, plot_fills_the_total_and_the_fragments_and_draws_them) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  press("plot");
  EXPECT_EQ(1, rirerav.higz_window_used);
  ASSERT_NE(nullptr, higz_screen().window);
  ASSERT_NE(nullptr, h(10000));
  // Two records, one in 10001 and one in 10004, and both again in the total.
  EXPECT_EQ(2, h(10000)->entries);
  EXPECT_EQ(1, h(10001)->entries);
  EXPECT_EQ(1, h(10004)->entries);
  // The title is built from the inputs: fragment ID, save point in brackets, quantity. The
  // fragments' histograms carry the typed -1 too, not a number of their own.
  EXPECT_EQ("-1:[1]X(cm)", h(10007)->title);
  // The same picture as the reader's own plot of this file.
  expect_listmode_golden("plot_1d.txt", picture());
  // Plotting again reads the file again and redraws in the same window.
  GtkWidget* graphics = higz_screen().window;
  press("plot");
  EXPECT_EQ(graphics, higz_screen().window);
  // Still 2 and not 4: the second plot starts from new histograms instead of adding to the old
  // ones.
  EXPECT_EQ(2, h(10000)->entries);
}

// Bins or limits the library does not take, and histograms it has no room
// for, are reported in the log and in the dialog with the library's own
// lines; a histogram of all records that could not be booked leaves no
// earlier picture standing.
TEST_F(ListmodeWindowTest, bookings_the_library_refuses_are_reported_in_the_window) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  press("plot");
  const std::string good = picture();
  // A device that was only cleared gives the dump of an empty picture, to compare with after a
  // refused booking.
  recording_device cleared{kPictureSize, kPictureSize};
  cleared.clear();
  const std::string blank = dump_picture(cleared);
  // Without this difference the comparisons with blank below would prove nothing.
  ASSERT_NE(blank, good);
  const std::string refused = " ***** ERROR in HBOOK1 : Wrong number of channels or limits : ID= ";
  struct refusal {
    int slot;
    const char* text;
  };
  // No bins, a negative number of bins, and an upper limit equal to the default lower limit of
  // -10, which leaves a range of zero width.
  for (const refusal& r : {refusal{LM_XBIN, "0"}, refusal{LM_XBIN, "-5"}, refusal{LM_XMAX, "-10"}}) {
    SCOPED_TRACE(r.text);
    // A new window brings the defaults back, so each case has just one wrong input and the value
    // of the case before does not carry over.
    choose("ASCII");
    type(r.slot, r.text);
    const std::string before = log_text();
    press("plot");
    std::string lines;
    // All eight bookings are tried and each leaves its own line, so a refused total does not stop
    // the fragments from being reported.
    for (int id = 10000; id <= 10007; ++id) lines += refused + std::to_string(id) + "\n";
    EXPECT_EQ(before + lines, log_text());
    EXPECT_EQ("the histograms could not all be booked:\n" + lines, dialog_text());
    EXPECT_EQ(nullptr, h(10000));
    EXPECT_EQ(blank, picture());
    close_dialog_window();
  }

  // No room for the last fragments' 2D histograms: the others are drawn.
  choose("ASCII");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(rirerav.plot.p[LM_2D]), TRUE);
  // 250 by 250 bins make 62500 cells for each histogram, or 500000 for all eight. The total is
  // booked first and still fits; by 10007 the space has run out.
  type(LM_XBIN, "250");
  type(LM_YBIN, "250");
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(nullptr, h(10007));
  EXPECT_NE(std::string::npos, dialog_text().find("Not enough space in memory : ID= 10007\n"))
      << dialog_text();
  // Position 0, so the dialog begins with the heading; the number of refused histograms after it
  // is left open.
  EXPECT_EQ(0u, dialog_text().find("the histograms could not all be booked:\n"));
  EXPECT_NE(blank, picture());
  close_dialog_window();

  // Bookings that pass say nothing.
  choose("ASCII");
  press("plot");
  EXPECT_EQ(nullptr, rirerav.dialog_window);
  // The earlier refusals leave no trace: the defaults give the first picture again.
  EXPECT_EQ(good, picture());
}

// The inputs are read when "plot" is pressed, so the order in which they are set does not matter.
// The title then shows X at save point 1 and Y at the typed save point 3.
TEST_F(ListmodeWindowTest, two_dimensional_yields_without_statistics) {
  use_fixture("y_particles.asc");
  choose("ASCII");
  press("2D histogram");
  EXPECT_TRUE(active(LM_2D));
  press("stat");
  EXPECT_FALSE(active(LM_STAT));
  type(LM_Y_SAVE_POINT, "3");
  type(LM_COUNT_MODE, "2:yields");
  press("plot");
  // Plotting stores the switch in rirerav.plot.stat, from which the next window takes it.
  EXPECT_EQ(0, rirerav.plot.stat);
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(2, h(10000)->entries);
  EXPECT_EQ("-1:[1]X(cm) vs [3]Y(cm)", h(10000)->title);
  expect_listmode_golden("plot_2d.txt", picture());
  // A new window shows the switch as it was left.
  choose("ASCII");
  EXPECT_FALSE(active(LM_STAT));
  // Unlike the switch, the save point typed as 3 is not kept.
  EXPECT_EQ("1", text(LM_Y_SAVE_POINT));
}

// The file holds the same records as in the test before, so the total must again have 2 entries,
// here split between 10001 and 10003.
TEST_F(ListmodeWindowTest, compressed_file_reads_through_zcat) {
  use_gz_fixture("y_particles.asc");
  choose("GZASCII");
  EXPECT_STREQ("PLOT GZ-ASCII data", gtk_window_get_title(GTK_WINDOW(rirerav.plot_window)));
  EXPECT_NE(nullptr,
            find_labelled(rirerav.plot_window, GTK_TYPE_LABEL, "GS-ASCII filename: work.asc.gz"));
  press("2D histogram");
  type(LM_Y_SAVE_POINT, "3");
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(2, h(10000)->entries);
  EXPECT_EQ(1, h(10001)->entries);
  EXPECT_EQ(1, h(10003)->entries);
}

TEST_F(ListmodeWindowTest, missing_input_is_reported_and_touches_no_histogram) {
  for (const char* menu : {"ASCII", "GZASCII"}) {
    SCOPED_TRACE(menu);
    choose(menu);
    // A marker: a plot that goes ahead deletes all histograms first, so 77 survives only if the
    // input was checked before that. It is booked after choose(), because replacing the window of
    // the previous round deletes histograms too.
    HBOOK1(77, "kept", 10, 0.0f, 1.0f, 0.0f);
    const std::string before = log_text();
    press("plot");
    const std::string name = std::string(menu) == "ASCII" ? "work.asc" : "work.asc.gz";
    const std::string message = "file cannot opened: " + name;
    EXPECT_EQ(message, dialog_text());
    // The message reaches the log without a line end, so the comparison adds none.
    EXPECT_EQ(before + message, log_text());
    EXPECT_NE(nullptr, h(77));
    EXPECT_EQ(nullptr, h(10000));
    EXPECT_EQ(0, rirerav.higz_window_used);
    close_dialog_window();
  }
}

TEST_F(ListmodeWindowTest, input_that_is_no_regular_file_is_refused_without_waiting) {
  for (const char* menu : {"ASCII", "GZASCII"}) {
    SCOPED_TRACE(menu);
    const std::string name = std::string(menu) == "ASCII" ? "work.asc" : "work.asc.gz";
    ASSERT_TRUE(make_fifo((dir / name).string()));
    // Opening a pipe for reading blocks until a writer comes. The watchdog covers one round of the
    // loop, and fired() below must show that there was no such wait.
    const fifo_watchdog watchdog((dir / name).string());
    choose(menu);
    // Stays booked only if the pipe is refused before the histograms are deleted.
    HBOOK1(77, "kept", 10, 0.0f, 1.0f, 0.0f);
    const std::string before = log_text();
    press("plot");
    const std::string message = "file cannot opened: " + name + ": a named pipe, not a regular file";
    EXPECT_EQ(message, dialog_text());
    EXPECT_EQ(before + message, log_text());
    EXPECT_NE(nullptr, h(77));
    EXPECT_EQ(nullptr, h(10000));
    EXPECT_FALSE(watchdog.fired()) << "the plot waited on the pipe";
    close_dialog_window();
  }
}

// A compressed file that zcat cannot read to its end: what was read is
// filled and drawn, and the log and the dialog say what went wrong and how
// much the histograms hold. A warning of zcat's goes to the log alone.
TEST_F(ListmodeWindowTest, damaged_compressed_file_is_reported_and_what_was_read_is_drawn) {
  std::string records = "h\nh\nh\nh\n";
  // The third number takes all values from -5.00 to 4.99 in steps of 0.01, as 7919 and 1000 share
  // no factor: i = 1 gives 919, hence 4.19. The 20000 records are enough for half of the
  // compressed file to yield some, but not all, of them.
  for (int i = 0; i < 20000; ++i)
    records += "1 " + std::to_string(i % 7) + " " + std::to_string((i * 7919 % 1000) / 100.0 - 5) + "\n";
  write_file(dir / "whole.asc", records);
  ASSERT_EQ(0, std::system("gzip -c whole.asc > whole.asc.gz"));
  const std::string gz = read_file(dir / "whole.asc.gz");
  fs::create_directories(dir / "tmp");
  const std::string old_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  // Points temporary files at an empty directory of the test's own, so that the last check can see
  // whether one was left behind.
  setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  // The environment belongs to the whole process, so the destructor puts TMPDIR back even when an
  // ASSERT ends the test early. An empty old value is treated like an unset one.
  struct restore {
    std::string old;
    ~restore() {
      if (old.empty()) unsetenv("TMPDIR");
      else setenv("TMPDIR", old.c_str(), 1);
    }
  } restore_tmpdir{old_tmpdir};
  choose("GZASCII");

  // Plain text under the compressed name: zcat fails at once and no record arrives.
  write_file(dir / "work.asc.gz", "h\nh\nh\nh\n1 0 0.5\n");
  std::string before = log_text();
  press("plot");
  std::string problem = "gzip: work.asc.gz: not in gzip format\n";
  std::string what = "nothing could be read from work.asc.gz; the histograms are empty\n";
  // The log has zcat's line first and the summary after it; the dialog leads with the summary.
  EXPECT_EQ(before + problem + what, log_text());
  EXPECT_EQ(what + problem, dialog_text());
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(0, h(10000)->entries);
  // The histograms are booked and drawn even though they are empty.
  EXPECT_EQ(1, rirerav.higz_window_used);
  close_dialog_window();

  // Half of the compressed bytes: zcat puts out what it could unpack before it meets the end.
  write_file(dir / "work.asc.gz", gz.substr(0, gz.size() / 2));
  before = log_text();
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  // How many records come through depends on where the cut falls in the compressed data, so the
  // number is taken from the histogram and must then appear in the message.
  const int read = h(10000)->entries;
  EXPECT_GT(read, 0);
  EXPECT_LT(read, 20000);
  problem = "gzip: work.asc.gz: unexpected end of file\n";
  what = "work.asc.gz could not be read to its end; the histograms hold only the " +
         std::to_string(read) + " records read before\n";
  EXPECT_EQ(before + problem + what, log_text());
  EXPECT_EQ(what + problem, dialog_text());
  close_dialog_window();

  // A complete file with extra bytes behind it: gzip unpacks everything and only warns, so all
  // 20000 records count and no dialog opens.
  write_file(dir / "work.asc.gz", gz + "trailing bytes");
  before = log_text();
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(20000, h(10000)->entries);
  EXPECT_EQ(before + "gzip: work.asc.gz: decompression OK, trailing garbage ignored\n", log_text());
  EXPECT_EQ(nullptr, rirerav.dialog_window);
  // No file of zcat's messages is left behind.
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(ListmodeWindowTest, quantity_out_of_range_does_nothing_and_says_nothing) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  // Still there after each refused plot, which shows that the quantity is checked before the
  // histograms are deleted.
  HBOOK1(77, "kept", 10, 0.0f, 1.0f, 0.0f);
  const std::string before = log_text();
  // 0 and 15 lie just outside the accepted 1 to 14; the other two give no number at all and a
  // negative one.
  for (const char* q : {"0", "15", "no number", "-3:X"}) {
    type(LM_X_QUANTITY, q);
    press("plot");
    EXPECT_NE(nullptr, h(77)) << q;
    EXPECT_EQ(nullptr, h(10000)) << q;
  }
  // In 2D the Y quantity counts as well; in 1D it does not.
  type(LM_X_QUANTITY, "1:X[cm]");
  // Left at 99 to the end of the test: the same value stops the 2D plot and is ignored by the 1D
  // plot after it.
  type(LM_Y_QUANTITY, "99");
  press("2D histogram");
  press("plot");
  EXPECT_EQ(nullptr, h(10000));
  EXPECT_EQ("", dialog_text());
  EXPECT_EQ(before, log_text());
  EXPECT_EQ(0, rirerav.higz_window_used);
  press("1D histogram ");
  press("plot");
  EXPECT_NE(nullptr, h(10000));
  EXPECT_EQ(nullptr, h(77));  // every plot deletes all histograms first
}

TEST_F(ListmodeWindowTest, typed_quantity_14_histograms_the_weights) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  type(LM_X_QUANTITY, "14");
  type(LM_XMIN, "0");
  type(LM_XMAX, "5");
  // Ten bins from 0 to 5 are 0.5 wide, so the values 0.5 and 2.0 fall into different channels.
  // Each channel holds 1 because events are counted, not weighted.
  type(LM_XBIN, "10");
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  // Titles reach the library blank-padded; it keeps them without trailing blanks.
  EXPECT_EQ("-1:[1]", h(10000)->title);
  EXPECT_EQ(10, h(10000)->nx);
  EXPECT_EQ(1.0f, channel_content(*h(10000), x_channel(*h(10000), 0.5f)));
  EXPECT_EQ(1.0f, channel_content(*h(10000), x_channel(*h(10000), 2.0f)));
}

TEST_F(ListmodeWindowTest, one_fragment_books_only_the_total) {
  use_fixture("y_fragment_filter.asc");
  choose("ASCII");
  // With 5 in place of -1 the fragments' histograms are not booked, and the 5 moves to the front
  // of the total's title.
  type(LM_FRAGMENT, "5");
  press("plot");
  ASSERT_NE(nullptr, h(10000));
  EXPECT_EQ(2, h(10000)->entries);
  EXPECT_EQ(nullptr, h(10001));
  EXPECT_EQ("5:[1]X(cm)", h(10000)->title);
}

TEST_F(ListmodeWindowTest, print_writes_postscript_and_runs_the_print_command) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  const std::string before = log_text();
  press("print");
  // The command line is the typed command, a blank and the print file's name, and it is logged as
  // it is run.
  const std::string command = std::string(kCopyCommand) + " kolvar-work.ps";
  EXPECT_EQ(before + command, log_text());
  EXPECT_EQ(1, rirerav.higz_window_used);
  ASSERT_NE(nullptr, higz_screen().window);
  ASSERT_TRUE(fs::exists("kolvar-work.ps"));  // the file stays after the command
  // The copy is there as soon as press() returns, so the print command has finished by then.
  ASSERT_TRUE(fs::exists(printed()));
  // Ghostscript interprets the whole file without producing output, so exit status 0 means that
  // the PostScript runs without an error. The test needs gs to be installed.
  const std::string gs = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " +
                         shell_quote(printed()) + " >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(gs.c_str()));
  const std::string ps = read_file(printed());
  // Searching backwards from position 0 can match only at the start, which makes this a test for
  // the prefix.
  EXPECT_EQ(0u, ps.rfind("%!PS", 0));
  EXPECT_NE(std::string::npos, ps.find("%%EOF"));
  // On the screen: the total and the seven fragments, as "plot" draws them.
  expect_listmode_golden("plot_1d.txt", picture());
  EXPECT_EQ(2, h(10000)->entries);
}

TEST_F(ListmodeWindowTest, print_command_typed_stays_for_the_next_window) {
  use_fixture("y_particles.asc");
  choose("ASCII");
  // Created in the temporary directory before printing, since cp -t does not make its target.
  fs::create_directories("other");
  type(LM_PRINT_COMMAND, "cp -t other");
  press("print");
  // "print" stores the typed command, and later windows of both kinds start from the stored one.
  EXPECT_EQ("cp -t other", rirerav.plot.lprcmd);
  EXPECT_TRUE(fs::exists("other/kolvar-work.ps"));
  EXPECT_FALSE(fs::exists(printed()));
  choose("GZASCII");
  EXPECT_EQ("cp -t other", text(LM_PRINT_COMMAND));
  // An edit without printing is lost with the window.
  type(LM_PRINT_COMMAND, "lost");
  choose("ASCII");
  EXPECT_EQ("cp -t other", text(LM_PRINT_COMMAND));
}

TEST_F(ListmodeWindowTest, empty_print_command_runs_the_file_name_alone) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  type(LM_PRINT_COMMAND, "");
  const std::string before = log_text();
  press("print");
  // The blank that joins command and file name remains when the command is empty.
  EXPECT_EQ(before + " kolvar-work.ps", log_text());
  // The empty command is stored like any other; the earlier one does not come back.
  EXPECT_EQ("", rirerav.plot.lprcmd);
}

TEST_F(ListmodeWindowTest, print_without_input_prints_nothing) {
  choose("GZASCII");
  press("print");
  EXPECT_EQ("file cannot opened: work.asc.gz", dialog_text());
  // The input is checked before the print file is opened, so not even an empty file appears.
  EXPECT_FALSE(fs::exists("kolvar-work.ps"));
  EXPECT_FALSE(fs::exists(printed()));
  EXPECT_EQ(0, rirerav.higz_window_used);
}

TEST_F(ListmodeWindowTest, print_with_a_bad_quantity_keeps_the_window_s_settings_only) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  const std::string before = log_text();
  type(LM_X_QUANTITY, "0");
  type(LM_PRINT_COMMAND, "cp -t elsewhere");
  // The switch is on in a new window, so one click turns it off.
  press("stat");
  press("print");
  // The command and the switch are stored before the quantity is checked, so they stay although
  // nothing is drawn, printed or reported.
  EXPECT_EQ("cp -t elsewhere", rirerav.plot.lprcmd);
  EXPECT_EQ(0, rirerav.plot.stat);
  EXPECT_FALSE(fs::exists("kolvar-work.ps"));
  EXPECT_EQ(before, log_text());
  EXPECT_EQ("", dialog_text());
}

TEST_F(ListmodeWindowTest, close_and_replace_end_the_drawing_and_the_histograms) {
  use_fixture("y_defaults.asc");
  choose("ASCII");
  press("plot");
  ASSERT_NE(nullptr, higz_screen().window);
  press("close");
  EXPECT_EQ(nullptr, rirerav.plot_window);
  EXPECT_EQ(0, rirerav.higz_window_used);
  EXPECT_EQ(nullptr, higz_screen().window);
  EXPECT_TRUE(histo().memory.histograms.empty());

  // A new window replaces an open one, with its graphics window.
  choose("ASCII");
  press("plot");
  GtkWidget* first = rirerav.plot_window;
  // The extra reference keeps the old window's memory in use after it is destroyed. Otherwise the
  // new window could get the same address and the comparison below would fail by chance.
  g_object_ref(first);
  choose("GZASCII");
  EXPECT_NE(first, rirerav.plot_window);
  // Opening the replacement is enough to delete the histograms; no plot is needed.
  EXPECT_TRUE(histo().memory.histograms.empty());
  EXPECT_EQ(nullptr, higz_screen().window);
  EXPECT_EQ(0, rirerav.higz_window_used);
  g_object_unref(first);

  // Destroyed from outside (the window manager): the same closing.
  gtk_widget_destroy(rirerav.plot_window);
  pump();
  EXPECT_EQ(nullptr, rirerav.plot_window);
}

// A print file that cannot be written, or is a named pipe.
TEST_F(ListmodeWindowTest, print_file_that_cannot_be_written_is_not_printed) {
  use_fixture("y_defaults.asc");
  // An older file under the usual name: printed/ must stay empty, so this one may not be printed
  // in place of the one that failed.
  std::ofstream("kolvar-work.ps") << "an older picture";
  // Read again at each print, so the later cases change it while the window stays open.
  rirerav.plot.psfile = "no-such-dir/kolvar-work.ps";
  choose("ASCII");
  const std::string before = log_text();
  press("print");
  const std::string message = "file cannot opened: no-such-dir/kolvar-work.ps";
  // The log gets the short message alone; the reason follows only in the dialog.
  EXPECT_EQ(before + message, log_text());
  // The dialog gives the reason, in the library's words.
  EXPECT_EQ(message + "\n OPEN: cannot open no-such-dir/kolvar-work.ps on unit 50: No such file or directory\n",
            dialog_text());
  EXPECT_TRUE(fs::is_empty("printed"));
  // The picture is still drawn on the screen when its print file cannot be opened.
  EXPECT_EQ(1, rirerav.higz_window_used);

  // A full disk: the file cut short is not handed to the print command.
  close_dialog_window();
  // On Linux /dev/full can be opened, but writing to it fails for lack of space, so the failure
  // shows only after the file was opened without trouble.
  fs::create_symlink("/dev/full", "full.ps");
  rirerav.plot.psfile = "full.ps";
  const std::string logged_full = log_text();
  press("print");
  const std::string cut = "full.ps could not be written completely; it was not printed.\n";
  EXPECT_EQ(0u, dialog_text().find(cut)) << dialog_text();
  // The line end after "completely" matters: in cut a semicolon follows that word, so this finds a
  // second line, separate from the summary.
  EXPECT_NE(std::string::npos, dialog_text().find("could not be written completely\n")) << dialog_text();
  // Only the beginning is compared, as more lines may follow the summary in the log.
  EXPECT_EQ(0u, log_text().find(logged_full + cut)) << log_text();
  EXPECT_TRUE(fs::is_empty("printed"));

  // A named pipe as the print file would wait for a reader: refused too.
  close_dialog_window();
  ASSERT_TRUE(make_fifo("pipe.ps"));
  // Opening a pipe for writing blocks until a reader comes, so here too fired() must stay false.
  const fifo_watchdog watchdog("pipe.ps");
  rirerav.plot.psfile = "pipe.ps";
  const std::string logged = log_text();
  press("print");
  const std::string refused = "file cannot opened: pipe.ps: a named pipe, not a regular file";
  EXPECT_EQ(logged + refused, log_text());
  EXPECT_EQ(refused, dialog_text());
  EXPECT_TRUE(fs::is_empty("printed"));
  EXPECT_FALSE(watchdog.fired()) << "the print waited on the pipe";
}

}  // namespace
