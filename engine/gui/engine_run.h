// Running the engine as a child process and learning of its end.
//
// The run forks a child that runs the command line through the shell, pauses,
// sends SIGUSR1 to the front end and exits with the shell's exit status. The
// signal only wakes the main loop (a GLib signal source); the completion
// handler installed by the last run then runs there, reaps the child with
// engine_reap_child and reports.
//
// Used by the calculation (KOLVAR_exec_finished) and the field tuning, each
// with its own messages and completion handler.
#pragma once

#include <string>

using engine_finished_handler = void (*)(int code);

struct engine_run_request {
  engine_finished_handler finished = nullptr;  // called in the main loop, with SIGUSR1
  int child_pauses = 2;                        // pauses of 100 ms before the signal
  std::string running_log = "KOLVAR is running !\n";
  // When an engine child is still alive: logged (nothing when empty) and
  // shown in the dialog; no run.
  std::string still_running_log = "KOLVAR is still running. Please wait.\n";
  std::string still_running_dialog = "KOLVAR is still running. Please wait.\n";
};

// Logs the command line "%s %s" of KOLVAR_EXE and KOLVAR_filename, refuses
// while rirerav.cpid is a live child, installs request.finished as the handler
// of the child's signal and forks; rirerav.cpid holds the child. A failed
// fork: "KOLVAR cannot run because of Lack of memory\n" in log and dialog.
void engine_run(const engine_run_request& request);

enum class engine_wait {
  none,     // no child recorded: the notice is not ours
  running,  // not reaped within the polls; rirerav.cpid is kept
  gone,     // the child was reaped elsewhere: no status
  ended,    // reaped; status holds the wait status
};
struct engine_child {
  engine_wait state = engine_wait::none;
  int status = 0;
};

// A written input file that left out element rows the engine would read
// describes a shorter beam line than the list shows, and a run on it would
// answer for that one: the file stays for a look, but the engine is not
// started. Reports the count (log and dialog) and returns true; false when no
// row was left out.
bool refuse_run_for_rows_left_out(int rows_left_out, const std::string& file);

// The completion's reaping: polls rirerav.cpid without blocking, pausing 1 ms
// before each of at most 10000 polls, until no such child is left. Does not
// change rirerav.cpid. A child that the still-running test of the next run
// found ended is reported at once by its handler, with its status from here
// and no polling; its notice, coming later, is then passed over.
engine_child engine_reap_child();

// The calculation's completion handler: clears rirerav.cpid, closes the
// dialog and reports "KOLVAR stopped abnormally", "ERROR occurs code=%d" (log
// and dialog) or "KOLVAR finished successfully\n" followed by the output
// viewer on "%s.out" of KOLVAR_filename.
void KOLVAR_exec_finished(int code);
