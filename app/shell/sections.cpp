/*
 * Builds the window that lists the sections and the window that edits one of them, and turns what
 * is typed there into section values. The values live in rirerav.field; the widget pointers beside
 * them are null while their window is closed, and the display helpers test for that. Controls pass
 * the section number as signal data; the handler reads the entry, stores the value and derives
 * energy from Brho or Brho from energy. Destroy handlers clear the pointers, however a window was
 * closed.
 */
#include "app/shell/sections.h"

#include <cstdio>
#include <string>

#include "ground/text/display_text.h"
#include "ground/document/sections.h"
#include "app/shell/rirerav.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"
#include "nucdata/mass.h"

namespace {

// The section number travels inside the pointer itself, with no memory behind it. A number outside
// 0 to kSections - 1 becomes 0, so -1 selects the first section instead of indexing outside the
// array.
int section_of(gpointer i) {
  const int k = GPOINTER_TO_INT(i);
  return (k >= 0 && k < kSections) ? k : 0;
}

// Runs inside gtk_widget_destroy as well as when the user closes the window. The comparison keeps
// a signal from an older window from clearing the pointers of a newer one.
void on_section_window_destroy(GtkWidget* w, gpointer) {
  if (rirerav.section_window != w) return;
  rirerav.section_window = nullptr;
  for (auto& f : rirerav.field) f.button = f.entry = nullptr;
}

void on_field_window_destroy(GtkWidget* w, gpointer) {
  if (rirerav.field_window != w) return;
  rirerav.field_window = nullptr;
  // From here on field_entry gives empty text for each slot, so handlers that read entries test
  // for the open window first.
  for (auto& p : rirerav.set.p) p = nullptr;
}

void set_button_label(int k, const std::string& text) {
  if (rirerav.section_window && rirerav.field[k].button)
    gtk_button_set_label(GTK_BUTTON(rirerav.field[k].button), printable_utf8(text).c_str());
}

void show_brho_in_section_window(int k) {
  if (rirerav.section_window && rirerav.field[k].entry)
    show_in_entry(rirerav.field[k].entry, format_brho(rirerav.field[k].brho));
}

// Slots of rirerav.set.p: 0 is A, 1 is Q, 2 the energy, 3 Brho, 4 the name and 5 Z.
void set_entry(int slot, const std::string& text) {
  if (rirerav.set.p[slot]) show_in_entry(rirerav.set.p[slot], text);
}

std::string field_entry(int slot) { return entry_text(rirerav.set.p[slot]); }

GtkWidget* small(GtkWidget* w) {
  gtk_widget_set_size_request(w, 50, 25);
  return w;
}

void store_name(int k) {
  // Without this test a closed field window would give an empty text and wipe the stored name.
  if (!rirerav.set.p[4]) return;
  // A name left as the entry showed it keeps its own bytes, also one longer
  // than the entry.
  rirerav.field[k].name = clip_text(field_entry(4));
  set_button_label(k, rirerav.field[k].name);
}

// A, Q and the name from the field window's entries.
void store_particle(int k) {
  // A and Q have to be stored before a handler converts between energy and Brho, because both
  // conversions take them from the section.
  field_format& f = rirerav.field[k];
  f.a = decimal_value(field_entry(0).c_str());
  f.q = integer_value(field_entry(1).c_str());
  store_name(k);
}

}  // namespace

section_array section_values() {
  section_array s;
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = rirerav.field[k];
  return s;
}

void store_section_values(const section_array& sections) {
  // Assigning through the base type replaces the values alone; the widget pointers of an open
  // section window stay in place.
  for (std::size_t k = 0; k < sections.size(); ++k)
    static_cast<section_data&>(rirerav.field[k]) = sections[k];
}

// ---- section window ----

void open_section_window(gpointer) {
  // The old window goes first: its destroy handler still finds itself in rirerav.section_window
  // and clears the pointers before the loop below fills them again.
  if (rirerav.section_window) gtk_widget_destroy(rirerav.section_window);
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.section_window = win;
  gtk_window_set_title(GTK_WINDOW(win), "sections window");
  g_signal_connect(G_OBJECT(win), "destroy", G_CALLBACK(on_section_window_destroy), nullptr);
  GtkWidget* hbox = gtk_hbox_new(FALSE, 5);
  gtk_container_set_border_width(GTK_CONTAINER(hbox), 5);
  gtk_container_add(GTK_CONTAINER(win), hbox);
  gtk_widget_show(hbox);

  GtkWidget* column = nullptr;
  for (int i = 0; i < kSections; ++i) {
    // Sections 0 to 19 fill the first column and section 20 opens the second. After the loop,
    // column is the last one, which takes the close button.
    if (i % 20 == 0) column = kolvar_add_vbox_to_box(hbox, FALSE, FALSE, 0);
    field_format& f = rirerav.field[i];
    GtkWidget* row = kolvar_add_hbox_to_box(column, FALSE, FALSE, 0);
    f.button = kolvar_add_button_to_box(printable_utf8(f.name).c_str(), row, TRUE, TRUE, 0, "clicked",
                                        G_CALLBACK(KOLVAR_field_edit), GINT_TO_POINTER(i), 2);
    f.entry = kolvar_add_entry_to_box(20, format_brho(f.brho).c_str(), TRUE, row, FALSE, FALSE, 0,
                                      "activate", G_CALLBACK(set_field_by_brho_at_section_window),
                                      GINT_TO_POINTER(i), 2);
    kolvar_add_label_to_box("Tm", row, FALSE, FALSE, 0);
  }
  kolvar_add_label_to_box(" ", column, TRUE, TRUE, 0);
  kolvar_add_button_to_box("close", column, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(close_section_window), nullptr, 1);
  gtk_widget_show(win);
}

void close_section_window() {
  if (rirerav.section_window) gtk_widget_destroy(rirerav.section_window);
}

void refresh_section_window_brho() {
  for (int k = 0; k < kSections; ++k) show_brho_in_section_window(k);
}

void relabel_section_buttons() {
  for (int k = 0; k < kSections; ++k) set_button_label(k, rirerav.field[k].name);
}

void set_field_by_brho_at_section_window(GtkWidget* entry, gpointer i) {
  const int k = section_of(i);
  field_format& f = rirerav.field[k];
  f.brho = decimal_value(entry_text(entry).c_str());
  f.e = energy_from_brho(f.brho, f.a, f.q);
  // An open field window, of whichever section, could go on showing former values, so it is
  // closed; text typed there but not set is lost.
  close_field_window();
}

// ---- field window ----

void open_field_window(const char* title) {
  // One field window exists at a time. Closing the former one before the slot changes lets its
  // destroy handler match and empty rirerav.set.p.
  close_field_window();
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.field_window = win;
  gtk_window_set_title(GTK_WINDOW(win), title);
  g_signal_connect(G_OBJECT(win), "destroy", G_CALLBACK(on_field_window_destroy), nullptr);
  gtk_widget_show(win);
}

void close_field_window() {
  if (rirerav.field_window) gtk_widget_destroy(rirerav.field_window);
}

void KOLVAR_field_edit(GtkWidget*, gpointer data) {
  const int i = section_of(data);
  const gpointer k = GINT_TO_POINTER(i);
  char title[64];
  std::snprintf(title, sizeof title, "KOLVAR: section %d", i);
  open_field_window(title);
  const field_format& f = rirerav.field[i];
  GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 5);
  gtk_container_add(GTK_CONTAINER(rirerav.field_window), vbox);
  auto& p = rirerav.set.p;
  const std::string q = std::to_string(f.q);

  GtkWidget* row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("name:", row, FALSE, FALSE, 0);
  p[4] = kolvar_add_entry_to_box(40, f.name.c_str(), TRUE, row, FALSE, FALSE, 0,
                                 "activate", G_CALLBACK(set_field_name), k, 2);
  GtkWidget* b = small(kolvar_add_button_to_box("set", row, FALSE, FALSE, 0, "clicked",
                                                G_CALLBACK(set_field_name), k, 2));
  gtk_widget_set_name(b, widget_names::kFieldSetName);
  // Handlers of one signal run in the order they were connected, so set_field_name reads the entry
  // before the window goes. The other way round p[4] would be null and the name would not be
  // stored. This button does not take A and Q.
  g_signal_connect_swapped(G_OBJECT(b), "clicked", G_CALLBACK(close_field_window), nullptr);
  small(kolvar_add_button_to_box("close", row, FALSE, FALSE, 0, "clicked",
                                 G_CALLBACK(close_field_window), nullptr, 1));

  row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("A:", row, FALSE, FALSE, 0);
  // A, Z and Q have no signal of their own: A and Q are stored when the energy or Brho is set, and
  // Z is read by the mass button.
  p[0] = small(kolvar_add_entry_to_box(40, real_text(f.a).c_str(), TRUE, row, FALSE, FALSE, 0,
                                       nullptr, nullptr, nullptr, 0));
  kolvar_add_label_to_box("amu, Z:", row, FALSE, FALSE, 0);
  // The section keeps no Z: the charge state stands in for it.
  p[5] = small(kolvar_add_entry_to_box(40, q.c_str(), TRUE, row, FALSE, FALSE, 0, nullptr, nullptr,
                                       nullptr, 0));
  small(kolvar_add_button_to_box("mass", row, FALSE, FALSE, 0, "clicked",
                                 G_CALLBACK(set_mass_from_table), nullptr, 2));

  row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("Q(Z-ne):", row, FALSE, FALSE, 0);
  p[1] = small(kolvar_add_entry_to_box(40, q.c_str(), TRUE, row, FALSE, FALSE, 0, nullptr, nullptr,
                                       nullptr, 0));

  // The energy row and the Brho row: a value that sets the section on
  // "activate" or on its "set" button, which also closes the window.
  auto value_row = [&](const char* label, double value, const char* unit, GCallback set,
                       const char* set_name) {
    row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
    kolvar_add_label_to_box(label, row, FALSE, FALSE, 0);
    GtkWidget* entry = kolvar_add_entry_to_box(40, real_text(value).c_str(), TRUE, row, TRUE, TRUE,
                                               0, "activate", set, k, 2);
    kolvar_add_label_to_box(unit, row, FALSE, FALSE, 0);
    b = small(kolvar_add_button_to_box("set", row, FALSE, FALSE, 0, "clicked", set, k, 2));
    gtk_widget_set_name(b, set_name);
    g_signal_connect_swapped(G_OBJECT(b), "clicked", G_CALLBACK(close_field_window), nullptr);
    return entry;
  };
  p[2] = value_row("Energy:", f.e, "MeV/u", G_CALLBACK(set_field_by_e),
                   widget_names::kFieldSetEnergy);
  p[3] = value_row("Brho:", f.brho, "Tm", G_CALLBACK(set_field_by_brho),
                   widget_names::kFieldSetBrho);

  // Offered for sections 0 to 12. The button copies stored values, so what is typed in the window
  // has to be set first.
  if (i <= 12)
    small(kolvar_add_button_to_box("copy them to following sections", vbox, FALSE, FALSE, 0,
                                   "clicked", G_CALLBACK(copy_field_to_downstream_elements), k, 2));
  gtk_widget_show(vbox);
  gtk_widget_show(rirerav.field_window);
}

void set_field_name(GtkWidget*, gpointer i) { store_name(section_of(i)); }

void set_field_by_e(GtkWidget*, gpointer i) {
  // With no window the entries would read as empty text, and converting that would overwrite the
  // section.
  if (!rirerav.field_window) return;
  const int k = section_of(i);
  field_format& f = rirerav.field[k];
  store_particle(k);
  f.e = decimal_value(field_entry(2).c_str());
  f.brho = brho_from_energy(f.e, f.a, f.q);
  // The field keeps the calculated number while the entry gets its formatted text, so a later set
  // from the Brho row starts from that text.
  set_entry(3, format_brho(f.brho));
  show_brho_in_section_window(k);
}

void set_field_by_brho(GtkWidget*, gpointer i) {
  if (!rirerav.field_window) return;
  const int k = section_of(i);
  field_format& f = rirerav.field[k];
  store_particle(k);
  f.brho = decimal_value(field_entry(3).c_str());
  f.e = energy_from_brho(f.brho, f.a, f.q);
  set_entry(2, format_brho(f.e));
  show_brho_in_section_window(k);
}

// Works on the entries alone: the section changes when the energy or Brho is set afterwards.
void set_mass_from_table(GtkWidget*, gpointer) {
  if (!rirerav.field_window) return;
  // Rounds A to the nearest whole number: 131.9 + 0.5 is 132.4, cut to 132. A mass such as 131.904
  // from an earlier press leads to 132 again.
  const int a = truncate_to_int(decimal_value(field_entry(0).c_str()) + 0.5);
  const int z = integer_value(field_entry(5).c_str());
  // A fully stripped ion.
  set_entry(1, field_entry(5));
  set_entry(0, real_text(simass(z, a)));
}

// The four values go together, so energy and Brho stay matched to A and Q with no new calculation;
// names stay as they are. From section 12 the copy starts at 13 and runs to the end; from the last
// section it does nothing.
void copy_field_to_downstream_elements(GtkWidget*, gpointer i) {
  const int k = section_of(i);
  const field_format& from = rirerav.field[k];
  for (int j = k + 1; j < kSections; ++j) {
    field_format& to = rirerav.field[j];
    to.a = from.a;
    to.q = from.q;
    to.e = from.e;
    to.brho = from.brho;
    show_brho_in_section_window(j);
  }
}
