// Calculate > "calculation with KOLVAR".
#pragma once

#include <gtk/gtk.h>

// The command: writes the engine input file and runs the engine on it.
void button_execinputfile_clicked(gpointer list);
