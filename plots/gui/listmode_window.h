// The list-mode window: histograms of the engine's ASCII list-mode file
// (<work>.asc, or <work>.asc.gz read through zcat), plotted in the graphics
// window or printed as PostScript through the print command. It shares the
// plot-window slot with the histogram-file window.
#pragma once

#include <gtk/gtk.h>

// Widget slots in rirerav.plot.p.
enum listmode_slot : int {
  LM_1D = 0,
  LM_2D = 1,
  LM_FRAGMENT = 2,
  LM_X_SAVE_POINT = 3,
  LM_X_QUANTITY = 4,
  LM_XBIN = 5,
  LM_XMIN = 6,
  LM_XMAX = 7,
  LM_Y_SAVE_POINT = 8,
  LM_Y_QUANTITY = 9,
  LM_YBIN = 10,
  LM_YMIN = 11,
  LM_YMAX = 12,
  LM_COUNT_MODE = 13,
  LM_STAT = 14,
  LM_PRINT_COMMAND = 15,
};

// Plot > "ASCII" and "GZASCII": the window for the plain or compressed file.
void button_plotascii_clicked(GtkWidget* widget, gpointer data);
void button_plotgzascii_clicked(GtkWidget* widget, gpointer data);

// Builds the window: 1 plain file, 2 compressed file.
void button_plotascii(int listmode_type);

// "plot" and "print": data is the type given when the window was built.
void KOLVAR_plot_ascii_histogram(GtkWidget* widget, gpointer data);
void KOLVAR_print_ascii_histogram(GtkWidget* widget, gpointer data);
