// File > Open and File > Save of project files.
#pragma once

#include <gtk/gtk.h>

// The commands: each asks for a file name, then reads or writes it.
void button_loadinputfile_clicked(gpointer list);
void button_saveinputfile_clicked(gpointer list);

// Writes the project file named by filename (a char*); the "Yes" of the
// overwrite question, or called by Save directly.
void save_inputfile_data(GtkWidget* widget, gpointer filename);

// Replaces the element list and the sections with the project file's
// content, as Open does after its chooser. False (after reporting) when the
// file cannot be read; the list is then unchanged.
bool load_inputfile_data(const char* filename);

// The list no longer comes from the project file that Open read only in
// part (New, Import): saving over that file needs no extra warning.
void forget_partly_read_project();
