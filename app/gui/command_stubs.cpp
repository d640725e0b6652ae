// Commands whose subsystem is not built yet do nothing. Each is weak, so the
// real handler, once its module exists, takes its place.
#include "app/gui/commands.h"

#define KOLVAR_PENDING __attribute__((weak))

KOLVAR_PENDING void button_plothbook_clicked(GtkWidget*, gpointer) {}
