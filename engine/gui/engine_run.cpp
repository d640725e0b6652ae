#include "engine/gui/engine_run.h"

#include <glib-unix.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ground/document/rowtable.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "engine/core/engine_command.h"
#include "engine/gui/output_viewer.h"

namespace {

// The handler of the last run started; the signal source calls it.
engine_finished_handler current_finished = nullptr;

// A child whose end the still-running test found before its notice was
// handled: its status, for the handler that reports it at once.
engine_child reaped_early;
// That child's notice is still to come, and says nothing of the child
// started after it.
bool stale_notice = false;

// Reports the end of the recorded child found by a waitpid that reaped it.
void report_reaped(int status) {
  reaped_early = {engine_wait::ended, status};
  if (current_finished) current_finished(SIGUSR1);
  reaped_early = {};
}

gboolean on_engine_signal(gpointer) {
  // Runs in the main loop: the signal handler itself only woke it up.
  if (stale_notice) {
    // Polling now would wait on the live child started since. Only should
    // its own notice have merged with this one is it reported here.
    stale_notice = false;
    int status = 0;
    if (rirerav.cpid > 0 && waitpid(rirerav.cpid, &status, WNOHANG) == rirerav.cpid)
      report_reaped(status);
    return G_SOURCE_CONTINUE;
  }
  if (current_finished) current_finished(SIGUSR1);
  return G_SOURCE_CONTINUE;
}

void install_finished(engine_finished_handler h) {
  static guint source = 0;
  if (!source) source = g_unix_signal_add(SIGUSR1, on_engine_signal, nullptr);
  current_finished = h;
}

// In the child: only async-signal-safe calls from here on (the front end
// has threads of GLib's).
[[noreturn]] void run_child(const char* command, int pauses, pid_t notify) {
  const int result = system(command);
  const int code = (result & 0xff00) >> 8;
  for (int i = 0; i < pauses; ++i) usleep(100000);
  kill(notify, SIGUSR1);
  // The shell has exec'd the engine, so an engine killed by a signal shows
  // as the shell's end by that signal, whose exit code reads 0. End the same
  // way, so the front end reports it instead of taking it for success.
  if (result != -1 && WIFSIGNALED(result)) {
    const int sig = WTERMSIG(result);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
  }
  _exit(code);
}

}  // namespace

bool refuse_run_for_rows_left_out(int rows_left_out, const std::string& file) {
  if (rows_left_out <= 0) return false;
  const std::string msg = "ERROR: " + std::to_string(rows_left_out) + " rows after the first " +
                          std::to_string(kMaxRows) + " of the element list were not written to " + file +
                          "; KOLVAR was not started.\n";
  KOLVAR_log_output(msg);
  dialog_window1(msg);
  return true;
}

void engine_run(const engine_run_request& request) {
  const engine_command cmd = make_engine_command(KOLVAR_EXE, KOLVAR_filename);
  KOLVAR_log_output(cmd.shown + "\n");

  // Only a recorded child is tested: waitpid on 0 or a negative id would
  // wait for other processes.
  int status = 0;
  if (rirerav.cpid > 0) {
    const pid_t r = waitpid(rirerav.cpid, &status, WNOHANG);
    if (r == 0) {
      if (!request.still_running_log.empty()) KOLVAR_log_output(request.still_running_log);
      dialog_window1(request.still_running_dialog);
      return;
    }
    if (r == rirerav.cpid) {
      // The child has ended and its notice waits in the main loop: its run
      // is reported now, by its own handler, before the next one starts.
      stale_notice = true;
      report_reaped(status);
    }
  }

  install_finished(request.finished);
  // Where the child signals: the recorded id of the front end; never 0,
  // which would signal the whole process group.
  const pid_t notify = rirerav.pid > 0 ? rirerav.pid : getpid();
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  rirerav.cpid = static_cast<int>(pid);
  if (pid < 0) {
    const char* msg = "KOLVAR cannot run because of Lack of memory\n";
    KOLVAR_log_output(msg);
    dialog_window1(msg);
    return;
  }
  if (pid == 0) run_child(cmd.shell.c_str(), request.child_pauses, notify);
  KOLVAR_log_output(request.running_log);
}

engine_child engine_reap_child() {
  if (reaped_early.state == engine_wait::ended) return reaped_early;
  if (rirerav.cpid <= 0) return {};
  for (int i = 0; i < 10000; ++i) {
    usleep(1000);
    int status = 0;
    const pid_t r = waitpid(rirerav.cpid, &status, WNOHANG);
    if (r > 0) return {engine_wait::ended, status};
    if (r < 0) return {engine_wait::gone, 0};
  }
  return {engine_wait::running, 0};
}

void KOLVAR_exec_finished(int code) {
  const engine_child c = engine_reap_child();
  if (c.state == engine_wait::none || c.state == engine_wait::running) return;
  rirerav.cpid = 0;
  close_dialog_window();
  if (c.state == engine_wait::gone) return;  // no status to report
  const engine_end_report end = read_engine_end(c.status);
  if (end.end == engine_end::abnormal) {
    KOLVAR_log_output("KOLVAR stopped abnormally");
    dialog_window1("KOLVAR stopped abnormally");
  } else if (end.end == engine_end::error) {
    const std::string msg = "ERROR occurs code=" + std::to_string(end.code);
    KOLVAR_log_output(msg);
    dialog_window1(msg);
  } else {
    KOLVAR_log_output("KOLVAR finished successfully\n");
    show_outputfile((KOLVAR_filename + ".out").c_str());
  }
}
