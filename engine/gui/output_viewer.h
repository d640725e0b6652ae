// The output viewer: a window showing a text file (the engine output file)
// with a "close" button. Every call opens a new window.
#pragma once

#include <gtk/gtk.h>

// Opens a viewer on the file; when the file cannot be read, no window.
void show_outputfile(const char* filename);
// "clicked" handler of the viewer's "close": destroys the window `entry`.
void close_window(GtkWidget* widget, GtkWidget* entry);
