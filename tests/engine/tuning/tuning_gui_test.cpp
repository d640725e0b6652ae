// Calculate > "tune fields with KOLVAR" end to end: the reduced input file,
// the stand-in engine, the completion in the main loop, the sections.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/shell/element_list.h"
#include "app/shell/sections.h"
#include "engine/gui/tuning.h"
#include "engine/io/stand_in_engine.h"
#include "support/fifo.h"
#include "engine/tuning/tuning_support.h"

namespace {

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int visible_windows_titled(const std::string& title) { return static_cast<int>(windows_titled(title).size()); }

GdkColor background(int row) {
  GtkCListRow* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r->background;
}

// Header, beam, two matrices, a target, a matrix, matter, a matrix: sections
// 0, 0, 1, 2. A disabled matrix keeps its number.
const char* kRows =
    "row KOLVAR 1=tune\nrow beam fill\nrow matrix 4=q1.gios 10=-1\nrow matrix 4=q1.gios 10=7\n"
    "row target 2=3\nrow matrix 4=q1.gios 10=-1\nrow matrix 3=no 10=9\nrow matter 12=500 25=250\n"
    "row matrix 4=q1.gios 10=-1\n";

struct TuneTest : StandInEngineTest {
  void close_windows() override {
    if (rirerav.section_window) gtk_widget_destroy(rirerav.section_window);
    close_field_window();
  }
  void load_rows(const std::string& rows) {
    StandInEngineTest::load_rows(rows);
    check_inputfile_data();
    pump();
  }
  void output(const std::string& fixture) {
    setenv("FAKE_ENGINE_OUT", (tuning_dir() / fixture).c_str(), 1);
  }
  void tune() {
    button_tune_field_clicked(rirerav.clist);
    pump();
  }
  // A tune of kRows whose engine waits until the file "release" exists.
  void start_held_tune() {
    load_rows(kRows);
    output("y_single.out");
    setenv("FAKE_ENGINE_WAIT_FILE", "release", 1);
    tune();
  }
  std::vector<std::string> column10() {
    std::vector<std::string> v;
    for (int r = 0; r < element_row_count(element_list()); ++r) v.push_back(cell_or_empty(element_list(), r, COL_P01));
    return v;
  }
};

TEST_F(TuneTest, SetsTheSectionsFromTheExpectedValues) {
  load_rows(std::string(kRows) + "section 5 a=12 q=6 e=400\n");
  rirerav.field[5].brho = 6.347176;
  output("y_several.out");  // sections 0, 1 (twice) and 2
  setenv("FAKE_ENGINE_COPY_IN", "received.in", 1);
  // Held until the state before its end is checked: on a busy machine the
  // run could otherwise end while tune() pumps the main loop.
  setenv("FAKE_ENGINE_WAIT_FILE", "release", 1);
  open_section_window(nullptr);
  KOLVAR_field_edit(nullptr, GINT_TO_POINTER(4));
  pump();
  ASSERT_NE(rirerav.field_window, nullptr);

  tune();
  const std::string cmd = KOLVAR_EXE + " work\n";
  EXPECT_TRUE(has(log_text(), "kolvar input filename:work.in\n" + cmd +
                                  "KOLVAR is running ! Please don't change field values.\n"))
      << log_text();
  // Numbered at once; the rows keep their colours until the run ends.
  EXPECT_EQ(column10(), (std::vector<std::string>{"0", "10.25", "0", "0", "0", "1", "9", "0", "2"}));
  GdkColor before = background(5);
  EXPECT_TRUE(gdk_color_equal(&before, &rirerav.color_white));

  std::ofstream("release") << "go\n";
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); })) << log_text();
  EXPECT_EQ(rirerav.cpid, 0);
  EXPECT_TRUE(has(log_text(), "Please don't change field values.\nKOLVAR finished successfully\n")) << log_text();

  const std::string in = read_file("received.in");
  EXPECT_EQ(in, read_file("work.in"));
  EXPECT_EQ(in.substr(0, 44), "*KOLVAR: tune\nOPTION LISTMODE none\nBEAM \" \"\n");
  EXPECT_TRUE(has(in, "EXPECTED-VALUES 00\nTARGET \" \"\n")) << in;
  EXPECT_TRUE(has(in, "EXPECTED-VALUES 01\nMATTER \" \"\n")) << in;
  EXPECT_EQ(in.substr(in.size() - 19), "EXPECTED-VALUES 02\n");
  EXPECT_FALSE(has(in, "MATRIX"));

  // Section 1 was named twice: the later block wins.
  const struct {
    int i;
    double e, a;
    int q;
    const char* brho;
  } want[] = {{0, 1000.0, 238.05079, 92, "14.603972"}, {1, 850.0, 238.0, 92, "13.103942"},
              {2, 700.0, 237.99, 90, "11.814571"}, {5, 400.0, 12.0, 6, " 6.347176"}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.i);
    EXPECT_EQ(rirerav.field[w.i].e, w.e);
    EXPECT_EQ(rirerav.field[w.i].a, w.a);
    EXPECT_EQ(rirerav.field[w.i].q, w.q);
    EXPECT_EQ(format_brho(rirerav.field[w.i].brho), w.brho);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(rirerav.field[w.i].entry)), w.brho);
  }
  EXPECT_DOUBLE_EQ(rirerav.field[2].brho, brho_from_energy(700.0, 237.99, 90));
  EXPECT_EQ(rirerav.field[3].e, 0.0);

  EXPECT_EQ(rirerav.field_window, nullptr);
  EXPECT_NE(rirerav.section_window, nullptr);
  EXPECT_EQ(visible_windows_titled("work.out"), 0);
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  // Recoloured by the new section numbers.
  GdkColor c2 = background(2), c5 = background(5), c8 = background(8), c6 = background(6);
  EXPECT_TRUE(gdk_color_equal(&c2, &rirerav.color[0]));
  EXPECT_TRUE(gdk_color_equal(&c5, &rirerav.color[1]));
  EXPECT_TRUE(gdk_color_equal(&c8, &rirerav.color[2]));
  EXPECT_TRUE(gdk_color_equal(&c6, &rirerav.color_gray));
}

TEST_F(TuneTest, MenuItemTunes) {
  load_rows(kRows);
  output("y_single.out");  // section 5
  GtkWidget* item = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "tune fields with KOLVAR");
  ASSERT_NE(item, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  EXPECT_EQ(rirerav.field[5].e, 100.0);
  EXPECT_EQ(rirerav.field[5].q, 6);
  EXPECT_EQ(format_brho(rirerav.field[5].brho), " 2.955754");
}

TEST_F(TuneTest, NonZeroStatusLeavesTheSections) {
  load_rows(std::string(kRows) + "section 0 a=1 q=1 e=1\n");
  output("y_several.out");
  setenv("FAKE_ENGINE_STATUS", "3", 1);
  KOLVAR_field_edit(nullptr, GINT_TO_POINTER(0));
  pump();
  tune();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_TRUE(has(log_text(), "Please don't change field values.\nERROR occurs code=3\n")) << log_text();
  EXPECT_FALSE(has(log_text(), "finished successfully"));
  EXPECT_EQ(dialog_text(), "ERROR occurs code=3\n");
  EXPECT_EQ(rirerav.field[0].e, 1.0);
  EXPECT_EQ(rirerav.field[0].brho, 0.0);
  EXPECT_EQ(rirerav.field_window, nullptr);
  GdkColor c5 = background(5);
  EXPECT_TRUE(gdk_color_equal(&c5, &rirerav.color[1]));  // recoloured
}

TEST_F(TuneTest, EngineKilledStoppedAbnormally) {
  load_rows(kRows);
  output("y_several.out");
  setenv("FAKE_ENGINE_SIGNAL", "15", 1);
  KOLVAR_field_edit(nullptr, GINT_TO_POINTER(2));
  pump();
  tune();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_TRUE(has(log_text(), "Please don't change field values.\nKOLVAR stopped abnormally")) << log_text();
  EXPECT_EQ(dialog_text(), "KOLVAR stopped abnormally");
  EXPECT_EQ(rirerav.field[0].e, 0.0);
  EXPECT_EQ(rirerav.field_window, nullptr);
  // Not recoloured: the numbers are new, the colours old.
  GdkColor c5 = background(5);
  EXPECT_TRUE(gdk_color_equal(&c5, &rirerav.color_white));
}

TEST_F(TuneTest, NoOutputFileStillSucceeds) {
  load_rows(kRows);
  output("no such file.out");
  tune();
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  for (int i = 0; i < kSections; ++i) EXPECT_EQ(rirerav.field[i].brho, 0.0);
}

// The work file changed (Edit > "OPTION") while the engine ran, to a name
// whose output file is a named pipe: the completion does not wait on it, and
// says why no section was set.
TEST_F(TuneTest, OutputFileThatIsANamedPipeIsRefused) {
  start_held_tune();
  ASSERT_GT(rirerav.cpid, 0);
  ASSERT_TRUE(make_fifo("piped.out"));
  const fifo_watchdog watchdog("piped.out");
  KOLVAR_filename = "piped";
  std::ofstream("release") << "go\n";
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  const std::string msg = "cannot open file: piped.out: a named pipe, not a regular file\n";
  EXPECT_TRUE(has(log_text(), msg + "KOLVAR finished successfully\n")) << log_text();
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_EQ(rirerav.field[5].e, 0.0);
  EXPECT_FALSE(watchdog.fired()) << "the completion waited on the pipe";
}

TEST_F(TuneTest, SecondTuneWhileRunningIsRefused) {
  start_held_tune();
  ASSERT_GT(rirerav.cpid, 0);
  const int first = rirerav.cpid;
  // The second command rewrites the file and renumbers before it is refused.
  element_list().set_text(8, COL_P01, "-1");
  tune();
  EXPECT_EQ(cell_or_empty(element_list(), 8, COL_P01), "2");
  const std::string cmd = KOLVAR_EXE + " work\n";
  EXPECT_TRUE(has(log_text(), "Please don't change field values.\nkolvar input filename:work.in\n" + cmd))
      << log_text();
  EXPECT_EQ(log_text().substr(log_text().size() - cmd.size()), cmd);  // nothing more logged
  EXPECT_EQ(dialog_text(), "KOLVAR is still running. Please wait.");
  EXPECT_EQ(rirerav.cpid, first);
  std::ofstream("release") << "go\n";
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
  EXPECT_EQ(rirerav.field[5].e, 100.0);
}

TEST_F(TuneTest, ThirtyOneSectionsStillRun) {
  std::string rows = "row KOLVAR 1=many\n";
  for (int g = 0; g < 31; ++g) rows += "row matrix 10=-1\nrow target\n";
  load_rows(rows);
  setenv("FAKE_ENGINE_COPY_IN", "received.in", 1);
  tune();
  EXPECT_TRUE(has(log_text(), "number of sections is greater than 30." + KOLVAR_EXE + " work\n")) << log_text();
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  const std::string in = read_file("received.in");
  EXPECT_EQ(in.substr(in.size() - 4), "END\n");
}

TEST_F(TuneTest, RowsBeyondTheLimitStartNoEngine) {
  expect_no_run_for_rows_beyond_limit(button_tune_field_clicked, "row matrix 4=q1.gios 10=-1", 2050,
                                      "kolvar input filename:work.in\n");
  // The rows walked are numbered all the same, as the tuning always does.
  EXPECT_EQ(cell_or_empty(element_list(), 2047, COL_P01), "0");
  EXPECT_EQ(cell_or_empty(element_list(), 2048, COL_P01), "-1");
}

// As for the calculation: rows beyond the limit that all come after an
// enabled "end" are not read by the engine, which starts; rows it would read
// keep it from starting.
TEST_F(TuneTest, RowsBeyondTheLimitAfterAnEndStartTheEngine) {
  const std::string matrices = "row matrix 4=q1.gios 10=-1";
  load_rows(end_placements().front().list(matrices));  // an enabled end in row 100
  setenv("FAKE_ENGINE_COPY_IN", "received.in", 1);
  tune();
  ASSERT_NE(rirerav.cpid, 0) << log_text();
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); })) << log_text();
  EXPECT_FALSE(has(log_text(), "were not written")) << log_text();
  EXPECT_TRUE(has(read_file("received.in"), "EXPECTED-VALUES 00\nEND\n"));

  expect_no_run_where_rows_beyond_limit_are_read(button_tune_field_clicked, matrices,
                                                 "kolvar input filename:work.in\n");
}

TEST_F(TuneTest, OutOfRangeSectionIsLoggedAndIgnored) {
  load_rows(kRows);
  output("n_section_range.out");
  tune();
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  EXPECT_TRUE(has(log_text(), "work.out: line 1: expected values of section 30 ignored: no such section\n"))
      << log_text();
  for (int i = 0; i < kSections; ++i) EXPECT_EQ(rirerav.field[i].e, 0.0);
}

// What the reader met in the output goes to the log too: a block line read
// in pieces, a block cut short.
TEST_F(TuneTest, TheReadersNotesAreLogged) {
  load_rows(kRows);
  const temp_dir d{"kolvar-tune-out"};
  const std::string out = d.file("long.out");
  write_file(out, "  ********* expected value at the beginning of section *********\n          01\n"
                  "     <  energy   >=  100.0" + std::string(300, ' ') + "\n     <  mass     >=  12.0\n");
  setenv("FAKE_ENGINE_OUT", out.c_str(), 1);
  tune();
  ASSERT_TRUE(wait_for([] { return has(log_text(), "KOLVAR finished successfully\n"); }));
  EXPECT_TRUE(has(log_text(), "work.out: line 3: line longer than 299 characters, read in pieces, each counted as a line\n"
                              "work.out: line 1: block of section 1 at the end of the file before its z line\n"))
      << log_text();
  EXPECT_EQ(rirerav.field[1].e, 100.0);
}

}  // namespace
