/*
 * Holds the process-wide paths and file names and derives paths from environment values passed in.
 * resolve_paths only returns its result; the globals change when a caller assigns them.
 */
#include "ground/document/settings.h"

#include "ground/text/tokenize.h"

std::string KOLVAR_EXE = "/usr/local/kolvar/exe/kolvar";
std::string KOLVAR_DATA = "/usr/local/kolvar/data/";
std::string KOLVAR_filename = "kolvar-work";
std::string KOLVAR_default_inputfile = "kolvar.zub";
std::string KOLVAR_default_importfile = "kolvar.in";

std::string clip_text(std::string s) {
  if (s.size() > kTextLimit) s.resize(kTextLimit);
  return s;
}

std::optional<std::string> matrix_directory_in(std::string_view text) {
  std::string w = first_word(text);
  if (w.empty()) return std::nullopt;
  return clip_text(std::move(w));
}

resolved_paths resolve_paths(const environment_values& env) {
  resolved_paths r{"/usr/local/kolvar/data/", "/usr/local/kolvar/exe/kolvar"};
  // Data directory and engine are chosen separately. With only kolvar_dir set to "/opt/k", they
  // become "/opt/k/data/" and "/opt/k/exe/kolvarR".
  if (env.kolvar_data)
    r.data = std::string(env.kolvar_data) + "/";
  else if (env.kolvar_dir)
    r.data = std::string(env.kolvar_dir) + "/data/";
  if (env.kolvar_exe)
    r.exe = env.kolvar_exe;
  else if (env.kolvar_dir)
    r.exe = std::string(env.kolvar_dir) + "/exe/kolvarR";
  return r;
}
