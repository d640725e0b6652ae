// The section window (all 30 sections with their Brho) and the field window
// (one section in full). Handlers get the section number as their data.
#pragma once

#include <gtk/gtk.h>

#include "ground/document/sections.h"

// View > "Section window".
void open_section_window(gpointer data);

// The sections' values without their widgets: the copy that the readers and
// writers of the core take, and the way their results come back. Storing
// leaves the widgets as they are; the caller refreshes what is shown.
section_array section_values();
void store_section_values(const section_array& sections);

void close_section_window();
void KOLVAR_field_edit(GtkWidget* widget, gpointer i);
void open_field_window(const char* title);
void close_field_window();
void set_field_name(GtkWidget* widget, gpointer i);
void set_field_by_e(GtkWidget* widget, gpointer i);
void set_field_by_brho(GtkWidget* widget, gpointer i);
void set_mass_from_table(GtkWidget* widget, gpointer data);
void copy_field_to_downstream_elements(GtkWidget* widget, gpointer i);
void set_field_by_brho_at_section_window(GtkWidget* entry, gpointer i);

// Brho entries of the open section window show every section's Brho again;
// relabel_section_buttons gives its buttons the sections' names. Both do
// nothing while the window is closed.
void refresh_section_window_brho();
void relabel_section_buttons();
