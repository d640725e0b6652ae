// Calculate > "total length": the command and the walk over the element list.
#pragma once

#include <gtk/gtk.h>

// The total-length walk over the element list (recolours the rows and
// refreshes the derived LENGTH cells); the caller stores the result.
double calc_total_length();

void button_calculate_length_clicked(gpointer data);
