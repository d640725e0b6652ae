// The engine's command line and the reading of its end, without the toolkit.
#pragma once

#include <string>

struct engine_command {
  std::string shown;  // "%s %s" of executable and base name, as the log shows it
  std::string shell;  // the same words quoted for /bin/sh, run with "exec"
};

// The executable and the work-file base name come from the user (environment
// editor, environment variables), so the shell gets each as one quoted word:
// blanks, quotes, ";" or "$" in them never reach the shell as syntax.
engine_command make_engine_command(const std::string& exe, const std::string& base);

enum class engine_end {
  abnormal,  // ended by a signal
  error,     // non-zero exit status (code)
  success,
};
struct engine_end_report {
  engine_end end = engine_end::success;
  int code = 0;  // exit status for engine_end::error
};
// How a wait status of the engine child reads.
engine_end_report read_engine_end(int wait_status);
