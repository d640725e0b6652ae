#include "plots/gui/listmode_window.h"

#include <cstdlib>
#include <string>

#include "ground/text/text_file.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "plots/gui/plot_window.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_fill.h"

namespace {

// The print file goes through this I/O unit to the PostScript workstation.
constexpr int kPrintUnit = 50;
constexpr int kPrintWorkstation = 5;
constexpr int kPostScriptType = -111;
constexpr int kEntryLength = 80;

void on_window_destroy(GtkWidget*, gpointer) { close_plot_window(); }
void on_close_clicked(GtkWidget*, gpointer) { close_plot_window(); }

GtkWidget* add_row(GtkWidget* vbox) {
  GtkWidget* row = gtk_hbox_new(FALSE, 5);
  gtk_box_pack_start(GTK_BOX(vbox), row, FALSE, FALSE, 0);
  gtk_widget_show(row);
  return row;
}

void add_label(GtkWidget* row, const char* text) {
  kolvar_add_label_to_box(text, row, FALSE, FALSE, 0);
}

GtkWidget* add_entry(GtkWidget* row, const char* text) {
  GtkWidget* e = kolvar_add_entry_to_box(kEntryLength, text, TRUE, row, FALSE, FALSE, 0,
                                         nullptr, nullptr, nullptr, 0);
  gtk_widget_set_size_request(e, 50, 25);
  return e;
}

// A combo box whose entry stays editable: its text's leading number counts.
GtkWidget* add_combo(GtkWidget* row, const char* const* items, int n, int shown) {
  GtkWidget* c = gtk_combo_box_text_new_with_entry();
  for (int k = 0; k < n; ++k) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(c), items[k]);
  gtk_combo_box_set_active(GTK_COMBO_BOX(c), shown);
  gtk_box_pack_start(GTK_BOX(row), c, FALSE, FALSE, 0);
  gtk_widget_show(c);
  return c;
}

std::string slot_text(int slot) {
  GtkWidget* w = rirerav.plot.p[slot];
  if (!w) return "";
  if (GTK_IS_COMBO_BOX(w)) w = gtk_bin_get_child(GTK_BIN(w));
  return entry_text(w);
}
int slot_int(int slot) { return std::atoi(slot_text(slot).c_str()); }
double slot_real(int slot) { return std::atof(slot_text(slot).c_str()); }

// Reads the window's inputs; also keeps the "stat" switch and, for a print,
// the print command for the rest of the process.
listmode_request read_window(bool print) {
  listmode_request q;
  q.dimension =
      gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rirerav.plot.p[LM_1D])) ? 1 : 2;
  q.fragment_id = slot_int(LM_FRAGMENT);
  q.x_save_point = slot_int(LM_X_SAVE_POINT);
  q.y_save_point = slot_int(LM_Y_SAVE_POINT);
  q.xbin = slot_int(LM_XBIN);
  q.ybin = slot_int(LM_YBIN);
  q.xmin = slot_real(LM_XMIN);
  q.xmax = slot_real(LM_XMAX);
  q.ymin = slot_real(LM_YMIN);
  q.ymax = slot_real(LM_YMAX);
  q.x_quantity = slot_int(LM_X_QUANTITY);
  q.y_quantity = slot_int(LM_Y_QUANTITY);
  q.count_mode = slot_int(LM_COUNT_MODE);
  rirerav.plot.stat =
      gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rirerav.plot.p[LM_STAT])) ? 1 : 0;
  if (print) rirerav.plot.lprcmd = clip_text(slot_text(LM_PRINT_COMMAND));
  return q;
}

// An input that could not be read to its end still gives the histograms of
// what was read, which are drawn; the log says what went wrong and how much
// the histograms hold, the dialog says it too. zcat's warnings go to the log.
// What the library said on booking (bins or limits it does not take, no room
// for a histogram) is in the log already and goes to the dialog as well:
// a histogram asked for is missing from the picture.
void report_input_end(const std::string& name, const listmode_end& end, long records,
                      const std::string& booking) {
  if (!end.messages.empty()) KOLVAR_log_output(end.messages);
  const std::string not_booked =
      booking.empty() ? "" : "the histograms could not all be booked:\n" + dialog_excerpt(booking);
  if (end.complete) {
    if (!not_booked.empty()) dialog_window1(not_booked);
    return;
  }
  const std::string what =
      records == 0 ? "nothing could be read from " + name + "; the histograms are empty\n"
                   : name + " could not be read to its end; the histograms hold only the " +
                         std::to_string(records) + " records read before\n";
  KOLVAR_log_output(what);
  dialog_window1(what + end.messages + not_booked);
}

// Steps shared by "plot" and "print": open the input, read the window, book
// and fill (the fill skips the header). False when there is nothing to draw.
bool read_and_fill(int type, bool print, listmode_request& q) {
  if (!rirerav.plot_window) return false;
  listmode_input in;
  if (!open_listmode_input(KOLVAR_filename, type, in)) {
    const std::string message = with_refusal("file cannot opened: " + in.name, in.status);
    KOLVAR_log_output(message);
    dialog_window1(message);
    return false;
  }
  q = read_window(print);
  if (!listmode_quantities_valid(q)) {
    close_listmode_input(in);
    return false;
  }
  const std::size_t mark = histo().message_count;
  book_listmode_histograms(q);
  const std::string booking = histo_messages_since(mark);
  if (!booking.empty()) KOLVAR_log_output(booking);
  const long records = fill_listmode_input(in, q);
  report_input_end(in.name, close_listmode_input(in), records, booking);
  return true;
}

}  // namespace

void button_plotascii_clicked(GtkWidget*, gpointer) { button_plotascii(1); }
void button_plotgzascii_clicked(GtkWidget*, gpointer) { button_plotascii(2); }

void button_plotascii(int listmode_type) {
  if (rirerav.plot_window) close_plot_window();

  const bool gz = listmode_type == 2;
  const std::string file = listmode_file_name(KOLVAR_filename, listmode_type);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.plot_window = window;
  gtk_window_set_title(GTK_WINDOW(window), gz ? "PLOT GZ-ASCII data" : "PLOT ASCII data");
  g_signal_connect(G_OBJECT(window), "destroy", G_CALLBACK(on_window_destroy), nullptr);

  GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
  gtk_container_add(GTK_CONTAINER(window), vbox);
  const std::string heading = (gz ? "GS-ASCII filename: " : "ASCII filename: ") + file;
  add_label(vbox, utf8_safe(heading).c_str());

  GtkWidget** p = rirerav.plot.p;
  gpointer type = GINT_TO_POINTER(listmode_type);

  GtkWidget* row = add_row(vbox);
  p[LM_1D] = gtk_radio_button_new_with_label(nullptr, "1D histogram ");
  p[LM_2D] = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(p[LM_1D]),
                                                         "2D histogram");
  for (int k : {LM_1D, LM_2D}) {
    gtk_box_pack_start(GTK_BOX(row), p[k], FALSE, FALSE, 0);
    gtk_widget_show(p[k]);
  }
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p[LM_1D]), TRUE);
  p[LM_STAT] = kolvar_add_check_button_to_box("stat", rirerav.plot.stat != 0, row, FALSE,
                                              FALSE, 0);
  kolvar_add_button_to_box("close", row, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(on_close_clicked), nullptr, 2);

  row = add_row(vbox);
  add_label(row, " fragment ID:");
  p[LM_FRAGMENT] = add_entry(row, "-1");
  add_label(row, "(-1:all)");

  const char* quantities[kListmodeQuantities - 1];
  for (int k = 0; k < kListmodeQuantities - 1; ++k)
    quantities[k] = listmode_quantity_table[k].item;
  struct axis {
    const char *name, *bin, *min, *max;
    int save_point, quantity, nbin, low, high, shown;
  };
  const axis axes[] = {
      {"X:", "xbin:", " xmin:", " xmax:", LM_X_SAVE_POINT, LM_X_QUANTITY, LM_XBIN, LM_XMIN,
       LM_XMAX, 0},
      {"Y:", "ybin:", " ymin:", " ymax:", LM_Y_SAVE_POINT, LM_Y_QUANTITY, LM_YBIN, LM_YMIN,
       LM_YMAX, 2},
  };
  for (const axis& a : axes) {
    row = add_row(vbox);
    add_label(row, a.name);
    add_label(row, "save point:");
    p[a.save_point] = add_entry(row, "1");
    p[a.quantity] = add_combo(row, quantities, kListmodeQuantities - 1, a.shown);
    row = add_row(vbox);
    add_label(row, a.bin);
    p[a.nbin] = add_entry(row, "100");
    add_label(row, a.min);
    p[a.low] = add_entry(row, "-10.0000");
    add_label(row, a.max);
    p[a.high] = add_entry(row, "10.000");
  }

  row = add_row(vbox);
  const char* modes[] = {"1:events", "2:yields"};
  p[LM_COUNT_MODE] = add_combo(row, modes, 2, 0);
  kolvar_add_button_to_box("plot", row, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(KOLVAR_plot_ascii_histogram), type, 2);

  row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  p[LM_PRINT_COMMAND] =
      kolvar_add_entry_to_box(kEntryLength, rirerav.plot.lprcmd.c_str(), TRUE,
                              row, TRUE, TRUE, 0, nullptr, nullptr, nullptr, 0);
  kolvar_add_button_to_box("print", row, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(KOLVAR_print_ascii_histogram), type, 2);

  // The spectrometer drawing shows the whole line at its next redraw.
  rirerav.drawing.start = 0.0;
  rirerav.drawing.end = rirerav.total_length;

  gtk_widget_show(vbox);
  gtk_widget_show(window);
}

void KOLVAR_plot_ascii_histogram(GtkWidget*, gpointer data) {
  listmode_request q;
  if (!read_and_fill(GPOINTER_TO_INT(data), false, q)) return;
  if (rirerav.higz_window_used == 0) HPLINT(1);
  rirerav.higz_window_used = 1;
  draw_listmode_histograms(q, rirerav.plot.stat);
  IGTERM();
}

void KOLVAR_print_ascii_histogram(GtkWidget*, gpointer data) {
  listmode_request q;
  if (!read_and_fill(GPOINTER_TO_INT(data), true, q)) return;
  if (rirerav.higz_window_used == 0) HPLINT(1);
  rirerav.higz_window_used = 1;
  int unit = kPrintUnit;
  const std::size_t mark = histo().message_count;
  for_open_(&unit, rirerav.plot.psfile.c_str());
  if (!histo().units.count(kPrintUnit)) {
    // No print file: printing would hand an old file, or none, to the
    // command as if this picture had been printed.
    const char* kind = special_file_kind(rirerav.plot.psfile);
    const std::string message =
        with_refusal("file cannot opened: " + rirerav.plot.psfile, file_status{0, kind});
    KOLVAR_log_output(message);
    // The library's own line gives the reason of any other failure.
    dialog_window1(kind ? message : message + "\n" + histo_messages_since(mark));
    return;
  }
  IOPWK(kPrintWorkstation, kPrintUnit, kPostScriptType);
  IACWK(kPrintWorkstation);
  rirerav.higz_window_used = 1;
  draw_listmode_histograms(q, rirerav.plot.stat);
  IDAWK(kPrintWorkstation);
  ICLWK(kPrintWorkstation);
  for_close_(&unit);
  IGTERM();
  if (histo().write_failed) {
    // A file cut short (a full disk) is not handed to the printer as if
    // it held the picture.
    const std::string message = rirerav.plot.psfile +
                                " could not be written completely; it was not printed.\n" +
                                histo_messages_since(mark);
    KOLVAR_log_output(message);
    dialog_window1(message);
    return;
  }

  const std::string command = listmode_print_command(rirerav.plot.lprcmd, rirerav.plot.psfile);
  KOLVAR_log_output(command);
  // The command's own messages go to the process's streams; its status is
  // not looked at.
  if (std::system(command.c_str()) != 0) return;
}
