// The calculation command end to end: the real writer, fork and shell, a
// stand-in engine, the completion in the main loop and the output viewer.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/gui/calculation.h"
#include "app/shell/element_list.h"
#include "engine/gui/engine_run.h"
#include "engine/gui/output_viewer.h"
#include "engine/io/stand_in_engine.h"
#include "support/fifo.h"

namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

std::string viewer_text(GtkWidget* window) {
  GtkWidget* view = find_named(window, widget_names::kOutputText);
  return view ? text_view_text(view) : "<no text view>";
}

struct RunTest : StandInEngineTest {
  void close_windows() override {
    for (GtkWidget* w : windows_titled(KOLVAR_filename + ".out")) gtk_widget_destroy(w);
  }
  void calculate() {
    button_execinputfile_clicked(rirerav.clist);
    pump();
  }
};

TEST_F(RunTest, SuccessShowsTheOutput) {
  load_rows("section 2 a=12 q=6 e=100\nrow KOLVAR 1=run\nrow beam fill\nrow matrix 4=q1.gios 10=2\nrow end\n");
  std::string out_text = "KOLVAR output\n";
  while (out_text.size() < 2048) out_text += "line of the engine's output \xc3\xa9\n";
  out_text.resize(2048);  // a file of exactly two blocks
  std::ofstream("engine.out.fixture", std::ios::binary) << out_text;
  setenv("FAKE_ENGINE_OUT", "engine.out.fixture", 1);
  setenv("FAKE_ENGINE_COPY_IN", "received.in", 1);

  calculate();
  EXPECT_NE(log_text().find("KOLVAR input file:work.in\n" + KOLVAR_EXE + " work\nKOLVAR is running !\n"),
            std::string::npos)
      << log_text();
  ASSERT_TRUE(wait_for([] { return log_text().find("KOLVAR finished successfully\n") != std::string::npos; }))
      << log_text();
  EXPECT_EQ(rirerav.cpid, 0);
  EXPECT_EQ(read_file("received.in"), read_file("work.in"));
  EXPECT_NE(read_file("work.in").find("MATRIX\nq1.gios\n12.000000 6 100.00000\n"), std::string::npos);
  EXPECT_STREQ(element_list().text(2, COL_LENGTH), "125.000000");
  EXPECT_DOUBLE_EQ(rirerav.total_length, 125.0);

  auto viewers = windows_titled("work.out");
  ASSERT_EQ(viewers.size(), 1u);
  // Two blocks of 1024 bytes; the character cut at the end is replaced.
  const std::string shown = viewer_text(viewers[0]);
  EXPECT_EQ(shown.substr(0, 2040), out_text.substr(0, 2040));

  // A second run opens a second viewer; "close" destroys one.
  calculate();
  ASSERT_TRUE(wait_for([] { return count(log_text(), "KOLVAR finished successfully\n") == 2; }));
  viewers = windows_titled("work.out");
  ASSERT_EQ(viewers.size(), 2u);
  gtk_button_clicked(GTK_BUTTON(find_labelled(viewers[0], GTK_TYPE_BUTTON, "close")));
  pump();
  EXPECT_EQ(windows_titled("work.out").size(), 1u);
}

TEST_F(RunTest, MenuItemRunsTheCalculation) {
  load_rows("row KOLVAR 1=menu\n");
  GtkWidget* item = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "calculation with KOLVAR");
  ASSERT_NE(item, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  ASSERT_TRUE(wait_for([] { return log_text().find("KOLVAR finished successfully\n") != std::string::npos; }));
  EXPECT_EQ(read_file("work.in"), "*KOLVAR: menu\n");
}

TEST_F(RunTest, NonZeroStatusIsAnError) {
  load_rows("row KOLVAR 1=err\n");
  setenv("FAKE_ENGINE_STATUS", "3", 1);
  calculate();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  const std::string log = log_text();
  EXPECT_NE(log.find("KOLVAR is running !\nERROR occurs code=3"), std::string::npos) << log;
  EXPECT_EQ(log.find("finished successfully"), std::string::npos);
  EXPECT_EQ(dialog_text(), "ERROR occurs code=3");
  EXPECT_TRUE(windows_titled("work.out").empty());
}

TEST_F(RunTest, EngineNotFoundIsCode127) {
  load_rows("row KOLVAR 1=err\n");
  KOLVAR_EXE = wd->dir.string() + "/no such engine";
  calculate();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_EQ(dialog_text(), "ERROR occurs code=127");
  EXPECT_NE(log_text().find("ERROR occurs code=127"), std::string::npos);
}

TEST_F(RunTest, EngineKilledBySignalStoppedAbnormally) {
  load_rows("row KOLVAR 1=sig\n");
  setenv("FAKE_ENGINE_SIGNAL", "15", 1);
  calculate();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_NE(log_text().find("KOLVAR is running !\nKOLVAR stopped abnormally"), std::string::npos)
      << log_text();
  EXPECT_EQ(dialog_text(), "KOLVAR stopped abnormally");
  EXPECT_TRUE(windows_titled("work.out").empty());
}

TEST_F(RunTest, ChildKilledBySignalStoppedAbnormally) {
  load_rows("row KOLVAR 1=killed\n");
  setenv("FAKE_ENGINE_WAIT_FILE", "release", 1);
  calculate();
  ASSERT_GT(rirerav.cpid, 0);
  // The child dies before it can signal; the notice comes from elsewhere.
  kill(rirerav.cpid, SIGKILL);
  kill(getpid(), SIGUSR1);
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_NE(log_text().find("KOLVAR is running !\nKOLVAR stopped abnormally"), std::string::npos)
      << log_text();
  EXPECT_EQ(dialog_text(), "KOLVAR stopped abnormally");
  std::ofstream("release") << "go\n";  // the orphaned engine ends too

  // A notice without a child changes nothing.
  const std::string before = log_text();
  kill(getpid(), SIGUSR1);
  for (int i = 0; i < 20; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(log_text(), before);
  EXPECT_EQ(dialog_text(), "KOLVAR stopped abnormally");
}

TEST_F(RunTest, SecondStartWhileRunningIsRefused) {
  load_rows("row KOLVAR 1=busy\n");
  setenv("FAKE_ENGINE_WAIT_FILE", "release", 1);
  calculate();
  ASSERT_GT(rirerav.cpid, 0);
  const int first = rirerav.cpid;
  calculate();
  const std::string cmd = KOLVAR_EXE + " work\n";
  EXPECT_NE(log_text().find(cmd + "KOLVAR is running !\nKOLVAR input file:work.in\n" + cmd +
                            "KOLVAR is still running. Please wait.\n"),
            std::string::npos)
      << log_text();
  EXPECT_EQ(dialog_text(), "KOLVAR is still running. Please wait.\n");
  EXPECT_EQ(rirerav.cpid, first);

  std::ofstream("release") << "go\n";
  ASSERT_TRUE(wait_for([] { return log_text().find("KOLVAR finished successfully\n") != std::string::npos; }));
  EXPECT_EQ(count(log_text(), "KOLVAR is running !\n"), 1);
  EXPECT_EQ(windows_titled("work.out").size(), 1u);
  // The completion closed the "still running" message.
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

// The engine ends while the main loop is busy, and a "calculate" waiting
// there comes before the engine's notice: the ended run is reported, once,
// and the new one starts; its notice, when it comes, is not taken for the
// new run's (which would hold the main loop polling the live child).
TEST_F(RunTest, AStartJustAfterTheEngineEndedReportsThatRunFirst) {
  load_rows("row KOLVAR 1=quick\n");
  button_execinputfile_clicked(rirerav.clist);  // not pumped: the main loop is busy
  const pid_t first = rirerav.cpid;
  ASSERT_GT(first, 0);
  // Until the child has ended (after its notice), left unreaped.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(first), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == first)
      break;
    ASSERT_LT(std::chrono::steady_clock::now(), give_up);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  setenv("FAKE_ENGINE_WAIT_FILE", "release", 1);
  const auto start = std::chrono::steady_clock::now();
  calculate();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(count(log_text(), "KOLVAR finished successfully\n"), 1) << log_text();
  EXPECT_EQ(count(log_text(), "KOLVAR is running !\n"), 2) << log_text();
  EXPECT_EQ(windows_titled("work.out").size(), 1u);
  EXPECT_GT(rirerav.cpid, 0);
  EXPECT_NE(rirerav.cpid, first);

  std::ofstream("release") << "go\n";
  ASSERT_TRUE(wait_for([] { return count(log_text(), "KOLVAR finished successfully\n") == 2; }))
      << log_text();
  EXPECT_EQ(windows_titled("work.out").size(), 2u);
  EXPECT_EQ(rirerav.cpid, 0);
}

TEST_F(RunTest, NamesReachTheEngineAsOneWordEach) {
  // An executable path and a base name that the shell would split or run.
  const std::filesystem::path dir = wd->dir / "engine's dir; $HOME";
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink(FAKE_ENGINE, dir / "my engine");
  KOLVAR_EXE = (dir / "my engine").string();
  KOLVAR_filename = "my work; touch hacked";
  load_rows("row KOLVAR 1=quoted\n");
  calculate();
  ASSERT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
  EXPECT_NE(log_text().find(KOLVAR_EXE + " my work; touch hacked\n"), std::string::npos) << log_text();
  EXPECT_NE(log_text().find("KOLVAR finished successfully\n"), std::string::npos) << log_text();
  EXPECT_FALSE(std::filesystem::exists("hacked"));
  EXPECT_EQ(windows_titled("my work; touch hacked.out").size(), 1u);
}

TEST_F(RunTest, WriteErrorsStartNoEngine) {
  for (const std::string rows :
       {"row KOLVAR 1=bad\nrow matrix 4=q1.gios 10=30\n", "row KOLVAR 1=bad\nrow fragment 4=frag_short.lst 10=2 11=3\n"}) {
    load_rows(rows);
    calculate();
    EXPECT_EQ(rirerav.cpid, 0);
  }
  const std::string log = log_text();
  EXPECT_NE(log.find("error in Brho selection\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR: file:frag_short.lst does not have 3 lines for fragment\n"), std::string::npos);
  EXPECT_EQ(log.find("KOLVAR is running"), std::string::npos);
  EXPECT_EQ(log.find(KOLVAR_EXE), std::string::npos);
  EXPECT_EQ(read_file("work.in"), "*KOLVAR: bad\nFRAGMENT \" \"\n2 3\n1.0000000 2.0000000\n");
}

// A list longer than the writer walks: the file holds its first 2048 rows,
// the user is told how many were left out, and the engine is not started on
// the shorter beam line.
TEST_F(RunTest, RowsBeyondTheLimitStartNoEngine) {
  expect_no_run_for_rows_beyond_limit(button_execinputfile_clicked, "row drift 2=1", 2049,
                                      "KOLVAR input file:work.in\n");
  EXPECT_EQ(count(read_file("work.in"), "DRIFT\n"), 2047);
  EXPECT_DOUBLE_EQ(rirerav.total_length, 2047.0);
}

// Rows beyond the limit that all come after an enabled "end" are rows the
// engine does not read: the engine starts on the file. Beyond a disabled
// "end", one in a comment block or one only beyond the limit, the rows left
// out are rows it would read, and it is not started.
TEST_F(RunTest, RowsBeyondTheLimitAfterAnEndStartTheEngine) {
  const std::string drifts = "row drift 2=1";
  load_rows(end_placements().front().list(drifts));  // an enabled end in row 100
  setenv("FAKE_ENGINE_COPY_IN", "received.in", 1);
  calculate();
  ASSERT_NE(rirerav.cpid, 0) << log_text();
  ASSERT_TRUE(wait_for([] { return log_text().find("KOLVAR finished successfully\n") != std::string::npos; }))
      << log_text();
  EXPECT_EQ(log_text().find("were not written"), std::string::npos) << log_text();
  const std::string in = read_file("received.in");
  EXPECT_EQ(count(in, "\nEND\n"), 1);
  EXPECT_EQ(count(in, "DRIFT\n"), kMaxRows - 2);  // rows 1 .. 2047 but the end

  expect_no_run_where_rows_beyond_limit_are_read(button_execinputfile_clicked, drifts,
                                                 "KOLVAR input file:work.in\n");
}

TEST_F(RunTest, ViewerShowsAnyBytesAndNothingForAMissingFile) {
  std::ofstream("odd.out", std::ios::binary) << std::string("a\xff\xfe b\0c\n", 9);
  show_outputfile("odd.out");
  pump();
  auto v = windows_titled("odd.out");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(viewer_text(v[0]).substr(0, 1), "a");
  gtk_widget_destroy(v[0]);
  show_outputfile("missing.out");
  pump();
  EXPECT_TRUE(windows_titled("missing.out").empty());
  // Nor for one whose read fails: not an empty or shortened output.
  show_outputfile("/proc/self/mem");
  pump();
  EXPECT_TRUE(windows_titled("/proc/self/mem").empty());
  EXPECT_EQ(log_text(), "");
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

// An output file that is a named pipe is not shown (nothing waits for a
// writer to it), and the log and the dialog say why.
TEST_F(RunTest, ViewerRefusesANamedPipe) {
  ASSERT_TRUE(make_fifo("piped.out"));
  const fifo_watchdog watchdog("piped.out");
  show_outputfile("piped.out");
  pump();
  EXPECT_TRUE(windows_titled("piped.out").empty());
  const std::string msg = "cannot open file: piped.out: a named pipe, not a regular file\n";
  EXPECT_EQ(log_text(), msg);
  EXPECT_EQ(dialog_text(), msg);
  EXPECT_FALSE(watchdog.fired()) << "the viewer waited on the pipe";
}

}  // namespace
