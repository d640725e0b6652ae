#include "app/gui/rirerav.h"
#include "editors/gui/editor.h"

// Until the editors exist the panel shows the row's keyword as its title.
void button_edit_clicked(gpointer) {
  const char* key = element_list().text(KOLVAR_select_row, COL_KEYWORD);
  if (rirerav.edit.l[0]) gtk_label_set_text(GTK_LABEL(rirerav.edit.l[0]), key ? key : "  ");
}
