#include "app/gui/menus.h"

// Filled by the menu module; start-up needs only the bar.
void kolvar_set_main_menu(GtkWidget*) {}
