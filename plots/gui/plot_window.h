// Start of the histogram library, the plot-window slot that the histogram-file
// window and the list-mode window share, and the histogram-file window.
#pragma once

#include <gtk/gtk.h>

// 1 once the library is started: plotting goes through HBOOK and HPLOT.
extern int rirerav_mode;

// Histogram memory in words, declared to the library at start-up.
inline constexpr int kHistogramMemoryWords = 500000;

// Start-up: sets rirerav_mode, declares histogram memory and gives the library
// its graphics window. Needs no toolkit yet; argc and argv are not used.
void rirerav_initialize_root(int* argc, char** argv);

// Ends the library's drawing (its graphics window closes), deletes every
// histogram, destroys the open plot window and empties the slot. The "close"
// and "destroy" handler of both plot windows; signal arguments are ignored.
void close_plot_window();

// Plot > "HBOOK": lists the 1D and 2D histograms of <work>.hbk.
void button_plothbook_clicked(GtkWidget* widget, gpointer data);

// The list's "select_row" handler: plots the histogram of the row.
void KOLVAR_select_hbookID(GtkWidget* clist, gint row, gint column, GdkEventButton* event,
                           gpointer data);
