// Small widget builders, the shared dialog and the log pane.
// Each builder creates one widget, packs it at the start of the box, connects
// at most one handler and shows it. Connection option: 1 swapped (the handler
// gets data first), 2 normal (the widget first), anything else none.
#pragma once

#include <gtk/gtk.h>

#include <string>

GtkWidget* kolvar_add_button_to_box(const char* label, GtkWidget* box, gboolean expand,
                                    gboolean fill, guint padding, const char* signal,
                                    GCallback handler, gpointer data, int option);
// The entry shows `text` as show_in_entry does.
GtkWidget* kolvar_add_entry_to_box(int length, const char* text, gboolean editable,
                                   GtkWidget* box, gboolean expand, gboolean fill,
                                   guint padding, const char* signal, GCallback handler,
                                   gpointer data, int option);
GtkWidget* kolvar_add_label_to_box(const char* text, GtkWidget* box, gboolean expand,
                                   gboolean fill, guint padding);
GtkWidget* kolvar_add_hbox_to_box(GtkWidget* box, gboolean expand, gboolean fill,
                                  guint padding);
GtkWidget* kolvar_add_vbox_to_box(GtkWidget* box, gboolean expand, gboolean fill,
                                  guint padding);
GtkWidget* kolvar_add_check_button_to_box(const char* label, gboolean initial,
                                          GtkWidget* box, gboolean expand, gboolean fill,
                                          guint padding);
GtkWidget* kolvar_add_menu_item_to_submenu(const char* label, GtkWidget* menu,
                                           const char* signal, GCallback handler,
                                           gpointer data, int option);
GtkWidget* kolvar_add_submenu_to_menubar(const char* label, GtkWidget* submenu,
                                         GtkWidget* menubar);

// The one dialog slot (rirerav.dialog_window).
void close_dialog_window();
// Message with "OK"; not modal, returns at once.
void dialog_window1(const std::string& line);
// Question with two buttons; func1/func2 run with the button and pfunc1/pfunc2,
// then the question closes. Not modal.
using dialog_handler = void (*)(GtkWidget*, gpointer);
void dialog_window2(const std::string& line, const char* yes, const char* no,
                    dialog_handler func1, dialog_handler func2, gpointer pfunc1,
                    gpointer pfunc2);

// Appends text unchanged at the end of the log and scrolls to it; callers
// end their lines with "\n".
void KOLVAR_log_output(const std::string& text);

// The first lines of a long report (each ending in "\n"), for a dialog, with
// a last line "(N more lines in the log)" when there are more; the log takes
// them all.
std::string dialog_excerpt(const std::string& text, int lines = 10);

// The "No" of questions whose answer is just "canceled".
void show_canceled();

// The open question's second button gets the focus and answers Enter.
void focus_second_answer();

// Text made safe for GTK, which takes only UTF-8: invalid bytes are replaced,
// so a file name in another encoding shows instead of raising a warning.
std::string utf8_safe(const std::string& text);

// Shows a value in an entry: the readable form of its bytes (printable_utf8),
// as much of it as the entry takes. Values come from files and imports in any
// encoding and at any length, while an entry holds UTF-8 and its maximum
// length limits typing: the entry keeps the value, so that what the user does
// not edit is not changed on its way through the entry.
void show_in_entry(GtkWidget* entry, const std::string& value);

// Text of an entry (empty for none); the value it was given by show_in_entry
// while it still shows what it showed of it, whatever was typed meanwhile.
std::string entry_text(GtkWidget* entry);
