/*
 * Starts the histogram library and lists an HBOOK file's histograms in a window where clicking a
 * row draws that one. The file is read into the library's memory, its identifiers come back
 * through HIDALL, and each row keeps its identifier as text, which the selection handler turns
 * back into a number for HPLOT. The plot-window slot and higz_window_used are shared state:
 * closing resets both and empties histogram memory, so a listed row can be plotted only while its
 * window is open.
 */
#include "plots/gui/plot_window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ground/text/text_file.h"
#include "app/shell/rirerav.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"
#include "plots/gui/higz_window.h"
#include "plots/histo/cernlib.h"

int rirerav_mode = 0;

void rirerav_initialize_root(int*, char**) {
  rirerav_mode = 1;
  HLIMIT(kHistogramMemoryWords);
  set_graphics_screen(&higz_screen());
}

// Runs both when close is clicked and when the window is destroyed from outside. In the first case
// gtk_widget_destroy emits the destroy signal, and the nested run repeats HPLEND and HDELET on a
// library that is already empty.
void close_plot_window() {
  HPLEND();
  HDELET(0);
  // The slot is emptied before the window goes, so the destroy handler that
  // runs this again from within finds nothing left to destroy.
  GtkWidget* w = rirerav.plot_window;
  rirerav.plot_window = nullptr;
  rirerav.higz_window_used = 0;
  if (w) gtk_widget_destroy(w);
  rirerav.higz_window_used = 0;
  rirerav.plot_window = nullptr;
}

namespace {

// Signal handlers with the toolkit's signatures for close_plot_window.
void on_plot_window_destroy(GtkWidget*, gpointer) { close_plot_window(); }
void on_close_clicked(GtkWidget*, gpointer) { close_plot_window(); }

// What the reader had to say about the file goes to the log; when nothing
// at all could be read from it, to the dialog as well.
void report_read_problems(const std::string& file, const std::vector<std::string>& problems,
                          bool nothing_read) {
  if (problems.empty()) return;
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  KOLVAR_log_output(text);
  if (nothing_read) dialog_window1("nothing could be read from " + file + ":\n" + dialog_excerpt(text));
}

// Identifiers of one file taken into the list.
constexpr int kMaxIdentifiers = 1000;
// HGIVE keeps the length of the text it is given, so a blank string of this size asks for at most
// 79 bytes of title.
constexpr int kTitleLength = 79;

}  // namespace

void button_plothbook_clicked(GtkWidget*, gpointer) {
  const std::string file = KOLVAR_filename + ".hbk";
  file_status opened;
  // Opened only to learn whether the file can be opened; HRGET reads it later by name.
  if (std::FILE* f = open_regular_file(file, &opened)) {
    std::fclose(f);
  } else {
    const std::string message = opened.refused() ? "file:" + file + ": " + opened.reason()
                                                 : "file:" + file + " not found";
    KOLVAR_log_output(message);
    dialog_window1(message);
    return;
  }
  // The old window goes first: closing it deletes all histograms, and doing so after HRGET would
  // empty the new list's memory.
  if (rirerav.plot_window) close_plot_window();
  if (rirerav.higz_window_used == 1) {
    HPLEND();
    HDELET(0);
    rirerav.higz_window_used = 0;
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.plot_window = window;
  gtk_window_set_title(GTK_WINDOW(window), "PLOT Histogram in hbook");
  g_signal_connect(G_OBJECT(window), "destroy", G_CALLBACK(on_plot_window_destroy), nullptr);
  gtk_widget_show(window);

  GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
  gtk_container_add(GTK_CONTAINER(window), vbox);
  gtk_widget_show(vbox);
  kolvar_add_label_to_box(utf8_safe("HBOOK filename: " + file).c_str(), vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("click HBOOK ID.", vbox, FALSE, FALSE, 0);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_box_pack_start(GTK_BOX(vbox), scrolled, TRUE, TRUE, 0);
  gtk_widget_show(scrolled);
  const gchar* titles[] = {"ID", "dim", "title"};
  GtkWidget* clist = gtk_clist_new_with_titles(3, const_cast<gchar**>(titles));
  gtk_clist_set_column_width(GTK_CLIST(clist), 0, 40);
  gtk_widget_set_name(clist, widget_names::kHbookIdList);
  g_signal_connect(G_OBJECT(clist), "select_row", G_CALLBACK(KOLVAR_select_hbookID), nullptr);
  gtk_container_add(GTK_CONTAINER(scrolled), clist);
  gtk_widget_show(clist);

  HRGET(0, file, " ");
  std::array<int, kMaxIdentifiers> ids{};
  int n = 0;
  HIDALL(ids, n);
  report_read_problems(file, histo().read_problems, n == 0);
  gtk_clist_freeze(GTK_CLIST(clist));
  for (int k = 0; k < n; ++k) {
    const int id = ids[static_cast<std::size_t>(k)];
    int kind = 0;
    HKIND(id, kind, " ");
    std::string title(kTitleLength, ' ');
    int nx, ny, nwt, loc;
    float xmin, xmax, ymin, ymax;
    HGIVE(id, title, nx, xmin, xmax, ny, ymin, ymax, nwt, loc);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    // Profiles, kind 8, are loaded by HRGET too but get no row.
    if (kind != 1 && kind != 2) continue;
    std::string cells[3] = {std::to_string(id), std::to_string(kind), utf8_safe(title)};
    gchar* row[3] = {cells[0].data(), cells[1].data(), cells[2].data()};
    gtk_clist_append(GTK_CLIST(clist), row);
  }
  gtk_clist_thaw(GTK_CLIST(clist));

  kolvar_add_button_to_box("close", vbox, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(on_close_clicked), nullptr, 2);
}

void KOLVAR_select_hbookID(GtkWidget* clist, gint row, gint, GdkEventButton*, gpointer) {
  // The first selection opens the graphics window; later ones reuse it, since HPLINT would clear
  // the picture and open the screen again.
  if (rirerav.higz_window_used == 0) HPLINT(1);
  rirerav.higz_window_used = 1;
  gchar* text = nullptr;
  if (!gtk_clist_get_text(GTK_CLIST(clist), row, 0, &text) || !text) return;
  const int id = std::atoi(text);
  HPLOPT("STAT", 1);
  HPLSET("HCOL", 2.0f);
  // The blank option carries no S, so this asks for a new picture; IGTERM then brings the recorded
  // picture to the screen.
  HPLOT(id, " ", " ", 0);
  IGTERM();
}
