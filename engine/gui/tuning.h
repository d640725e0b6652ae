// Calculate > "tune fields with KOLVAR".
#pragma once

#include <gtk/gtk.h>

// The command: writes the engine input and tuning files and runs the engine.
void button_tune_field_clicked(gpointer list);

// The field tuning's completion: installed for the engine child's signal by
// button_tune_field_clicked. Closes the field window and, after a successful
// run, sets the sections named in the expected-value blocks of "%s.out"; no
// output window.
void tune_field_finished(int code);
