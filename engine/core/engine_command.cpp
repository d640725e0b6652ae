#include "engine/core/engine_command.h"

#include "ground/text/shell_quote.h"

engine_command make_engine_command(const std::string& exe, const std::string& base) {
  // "exec": the engine takes the shell's place, so its end, by exit status or
  // by a signal, is the shell's end whatever shell /bin/sh is.
  return {exe + " " + base, "exec " + shell_quote(exe, shell_quoting::always) + " " +
                                 shell_quote(base, shell_quoting::always)};
}

engine_end_report read_engine_end(int wait_status) {
  if ((wait_status & 0x7f) != 0) return {engine_end::abnormal, 0};
  const int code = (wait_status & 0xff00) >> 8;
  if (code != 0) return {engine_end::error, code};
  return {};
}
