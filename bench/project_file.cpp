// Open and save of a project of 2046 rows (the most a file holds beside its
// two section lines): the reader and writer over text, the file on disk, and,
// when a display is available, File > Open and Save through the element list.
// Usage: bench_project_file [repeats]
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ground/document/project_file.h"
#include "app/shell/element_list.h"
#include "app/shell/project_file.h"
#include "app/shell/rirerav.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// Rows as the editors leave them: keyword, name, length, enable, a file name,
// blanks, the id and forty parameters.
void fill(row_table& t, int rows) {
  const char* keys[] = {"drift", "matrix", "slit", "target", "hbook1", "beam"};
  for (int r = 0; r < rows; ++r) {
    row_cells c;
    c[0] = r == 0 ? "KOLVAR" : keys[r % 6];
    c[1] = "element " + std::to_string(r);
    c[2] = "125.000000";
    c[3] = r % 7 ? "yes" : "no";
    c[4] = "/data/maps/element" + std::to_string(r) + ".gio";
    for (int k = 5; k < 9; ++k) c[k] = " ";
    c[COL_ID] = std::to_string(r + 1);
    for (int k = COL_P01; k < kColumns; ++k) c[k] = std::to_string(r % 30) + ".0000000";
    t.insert_row(t.size(), c);
  }
}

section_array sections() {
  section_array s;
  for (int i = 0; i < kSections; ++i) {
    s[i].name = default_section_name(i);
    s[i].a = 12;
    s[i].q = 6;
    s[i].e = 400;
    s[i].brho = brho_from_energy(400, 12, 6);
  }
  return s;
}

template <class F>
double best_of(int repeats, F f) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = clock_type::now();
    f();
    best = std::min(best, ms_since(t0));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int rows = kProjectLineLimit - 2;
  char dir[] = "/tmp/kolvar-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string file = std::string(dir) + "/bench.zub";

  memory_table t;
  fill(t, rows);
  const section_array s = sections();
  std::string text;
  double ms = best_of(repeats, [&] { text = project_text(s, t); });
  std::printf("core: write %d rows to text (%zu bytes): %.2f ms\n", rows, text.size(), ms);
  ms = best_of(repeats, [&] { save_project_file(file, text); });
  std::printf("core: save to disk (temporary file, fsync, rename): %.2f ms\n", ms);
  std::string read;
  bool error = false;
  ms = best_of(repeats, [&] { read_project_file(file, read, error); });
  std::printf("core: read the file: %.2f ms\n", ms);
  project_data p;
  ms = best_of(repeats, [&] { p = read_project_text(read, s); });
  std::printf("core: read %zu rows from text: %.2f ms\n", p.rows.size(), ms);

  if (!gtk_init_check(&argc, &argv)) {
    std::printf("gui: no display, list figures skipped\n");
  } else {
    rirerav_set_defaults();
    rirerav_build_main_window();
    while (gtk_events_pending()) gtk_main_iteration();
    // Open includes drawing the list once, as the user would see it.
    ms = best_of(repeats, [&] {
      load_inputfile_data(file.c_str());
      while (gtk_events_pending()) gtk_main_iteration();
    });
    std::printf("gui: open %d rows into the list: %.2f ms\n", element_row_count(element_list()), ms);
    const std::string out = std::string(dir) + "/saved.zub";
    ms = best_of(repeats, [&] { save_inputfile_data(nullptr, const_cast<char*>(out.c_str())); });
    std::printf("gui: save %d rows from the list: %.2f ms\n", element_row_count(element_list()), ms);
    // The same open with the list redrawn after every row, for comparison.
    row_table& list = element_list();
    ms = best_of(1, [&] {
      list.clear();
      for (const auto& r : p.rows) list.insert_row(list.size(), r);
      while (gtk_events_pending()) gtk_main_iteration();
    });
    std::printf("gui: filling the list without freezing it: %.2f ms\n", ms);
    gtk_widget_destroy(rirerav.main_window);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
