// Main menu, command window, about box and exit.
#pragma once

#include <gtk/gtk.h>

void kolvar_set_main_menu(GtkWidget* menubar);
