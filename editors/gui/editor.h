// The editor panel: dispatcher and editors of the element types.
#pragma once

#include <gtk/gtk.h>

// Opens the editor of row KOLVAR_select_row in the panel.
void button_edit_clicked(gpointer data);
