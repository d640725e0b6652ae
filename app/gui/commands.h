// The commands that the main menu and the command window connect, by the
// subsystem that does their work. Swapped handlers get the element list first.
#pragma once

#include <gtk/gtk.h>

// Project file.
void button_loadinputfile_clicked(gpointer list);
void button_saveinputfile_clicked(gpointer list);
// Sections.
void open_section_window(gpointer data);
// Engine input files, runs and geometry.
void button_importinputfile_clicked(gpointer list);
void button_execinputfile_clicked(gpointer list);
void button_tune_field_clicked(gpointer list);
void button_calculate_length_clicked(gpointer list);
void button_draw_spectrometer_clicked(gpointer list);
// Plots.
void button_plothbook_clicked(GtkWidget* widget, gpointer data);
void button_plotascii_clicked(GtkWidget* widget, gpointer data);
void button_plotgzascii_clicked(GtkWidget* widget, gpointer data);
