// File > Import: an engine input file chosen by the user replaces the element
// list.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The command: asks for the file, then imports it.
void button_importinputfile_clicked(gpointer list);

// Imports the file: the element list is replaced by its rows, recoloured, and
// row 0 selected (its editor opens). A file that cannot be opened is
// reported in the log and the message dialog and leaves the list as it was,
// and so is one that cannot be read to its end; false then.
bool import_inputfile_data(const std::string& filename);
