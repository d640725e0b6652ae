/*
 * Wraps GTK calls for the rest of the program: builders for single widgets, one slot for message
 * and question dialogs, the log pane, and entries that remember the value behind their text. A
 * dialog starts in new_dialog, which closes the previous one, and its buttons end in
 * close_dialog_window. Entries are written with show_in_entry and read with entry_text as a pair;
 * a record attached to the widget carries the value between them. Dialog lines and log text pass
 * through utf8_safe first.
 */
#include "app/shell/widgets.h"

#include <algorithm>

#include "ground/text/display_text.h"
#include "app/shell/rirerav.h"

namespace {

void connect_by_option(GtkWidget* w, const char* signal, GCallback handler, gpointer data,
                       int option) {
  if (!signal || !handler) return;
  if (option == 1)
    g_signal_connect_swapped(G_OBJECT(w), signal, handler, data);
  else if (option == 2)
    g_signal_connect(G_OBJECT(w), signal, handler, data);
}

void pack(GtkWidget* box, GtkWidget* w, gboolean expand, gboolean fill, guint padding) {
  gtk_box_pack_start(GTK_BOX(box), w, expand, fill, padding);
}

}  // namespace

GtkWidget* kolvar_add_button_to_box(const char* label, GtkWidget* box, gboolean expand,
                                    gboolean fill, guint padding, const char* signal,
                                    GCallback handler, gpointer data, int option) {
  GtkWidget* b = gtk_button_new_with_label(label);
  pack(box, b, expand, fill, padding);
  connect_by_option(b, signal, handler, data, option);
  gtk_widget_show(b);
  return b;
}

GtkWidget* kolvar_add_entry_to_box(int length, const char* text, gboolean editable,
                                   GtkWidget* box, gboolean expand, gboolean fill,
                                   guint padding, const char* signal, GCallback handler,
                                   gpointer data, int option) {
  GtkWidget* e = gtk_entry_new();
  // The limit has to be set before the text, since show_in_entry reads back what the entry
  // accepted. With length 40 and a value of 50 plain characters the entry shows 40 and the record
  // keeps all 50.
  gtk_entry_set_max_length(GTK_ENTRY(e), length);
  connect_by_option(e, signal, handler, data, option);
  show_in_entry(e, text ? text : "");
  if (!editable) gtk_editable_set_editable(GTK_EDITABLE(e), FALSE);
  pack(box, e, expand, fill, padding);
  gtk_widget_show(e);
  return e;
}

GtkWidget* kolvar_add_label_to_box(const char* text, GtkWidget* box, gboolean expand,
                                   gboolean fill, guint padding) {
  GtkWidget* l = gtk_label_new(text);
  pack(box, l, expand, fill, padding);
  gtk_widget_show(l);
  return l;
}

GtkWidget* kolvar_add_hbox_to_box(GtkWidget* box, gboolean expand, gboolean fill,
                                  guint padding) {
  GtkWidget* b = gtk_hbox_new(FALSE, 0);
  pack(box, b, expand, fill, padding);
  gtk_widget_show(b);
  return b;
}

GtkWidget* kolvar_add_vbox_to_box(GtkWidget* box, gboolean expand, gboolean fill,
                                  guint padding) {
  GtkWidget* b = gtk_vbox_new(FALSE, 0);
  pack(box, b, expand, fill, padding);
  gtk_widget_show(b);
  return b;
}

GtkWidget* kolvar_add_check_button_to_box(const char* label, gboolean initial,
                                          GtkWidget* box, gboolean expand, gboolean fill,
                                          guint padding) {
  GtkWidget* c = gtk_check_button_new_with_label(label);
  // Set before the caller can connect to the button, so the initial state reaches no handler.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c), initial);
  pack(box, c, expand, fill, padding);
  gtk_widget_show(c);
  return c;
}

GtkWidget* kolvar_add_menu_item_to_submenu(const char* label, GtkWidget* menu,
                                           const char* signal, GCallback handler,
                                           gpointer data, int option) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  connect_by_option(item, signal, handler, data, option);
  gtk_widget_show(item);
  return item;
}

GtkWidget* kolvar_add_submenu_to_menubar(const char* label, GtkWidget* submenu,
                                         GtkWidget* menubar) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  gtk_widget_show(item);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
  gtk_menu_shell_append(GTK_MENU_SHELL(menubar), item);
  return item;
}

// ---- dialogs ----

namespace {

// The question's buttons close only their own dialog: a handler may have
// replaced it with a message, which must stay open.
struct question_answer {
  dialog_handler func;
  gpointer data;
  GtkWidget* dialog;
};

void on_dialog_destroy(GtkWidget* w, gpointer) {
  // A dialog closed by its frame is still in the slot and is cleared here; one closed by
  // close_dialog_window has already left it.
  if (rirerav.dialog_window == w) rirerav.dialog_window = nullptr;
}

void on_question_button(GtkWidget* button, gpointer p) {
  auto* a = static_cast<question_answer*>(p);
  // Copied out so that the lines after the handler do not read the record, whose life is tied to
  // the button's signal connection.
  GtkWidget* dialog = a->dialog;
  // Keep the dialog alive while the handler may destroy it.
  g_object_ref(dialog);
  if (a->func) a->func(button, a->data);
  // A handler that opened a message has put another dialog in the slot, and that one stays. The
  // reference also keeps the old address from being reused, so equal pointers mean the same
  // dialog.
  if (rirerav.dialog_window == dialog) close_dialog_window();
  g_object_unref(dialog);
}

GtkWidget* new_dialog(const std::string& line) {
  close_dialog_window();
  GtkWidget* d = gtk_dialog_new();
  rirerav.dialog_window = d;
  g_signal_connect(G_OBJECT(d), "destroy", G_CALLBACK(on_dialog_destroy), nullptr);
  GtkWidget* label = gtk_label_new(utf8_safe(line).c_str());
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(d)->vbox), label, TRUE, TRUE, 0);
  gtk_widget_show(label);
  return d;
}

}  // namespace

void close_dialog_window() {
  GtkWidget* d = rirerav.dialog_window;
  // The slot is emptied before the destruction, so code that runs from the destroy signal finds no
  // open dialog and does not destroy it again.
  rirerav.dialog_window = nullptr;
  if (d) gtk_widget_destroy(d);
}

void dialog_window1(const std::string& line) {
  GtkWidget* d = new_dialog(line);
  GtkWidget* ok = gtk_button_new_with_label("OK");
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(d)->action_area), ok, TRUE, TRUE, 0);
  g_signal_connect_swapped(G_OBJECT(ok), "clicked", G_CALLBACK(close_dialog_window), nullptr);
  gtk_widget_show(ok);
  gtk_widget_show(d);
}

void dialog_window2(const std::string& line, const char* yes, const char* no,
                    dialog_handler func1, dialog_handler func2, gpointer pfunc1,
                    gpointer pfunc2) {
  GtkWidget* d = new_dialog(line);
  // focus_second_answer looks for this box inside the action area and takes its second child, so
  // it depends on both the box and the order of the buttons.
  GtkWidget* box = gtk_hbox_new(FALSE, 5);
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(d)->action_area), box, TRUE, TRUE, 0);
  const char* labels[2] = {yes, no};
  dialog_handler funcs[2] = {func1, func2};
  gpointer datas[2] = {pfunc1, pfunc2};
  for (int i = 0; i < 2; ++i) {
    GtkWidget* b = gtk_button_new_with_label(labels[i]);
    gtk_box_pack_start(GTK_BOX(box), b, TRUE, TRUE, 0);
    // One record per button, owned by the signal connection: the lambda deletes it when the
    // connection's closure is released, whether or not the button was pressed.
    auto* a = new question_answer{funcs[i], datas[i], d};
    g_signal_connect_data(G_OBJECT(b), "clicked", G_CALLBACK(on_question_button), a,
                          [](gpointer p, GClosure*) { delete static_cast<question_answer*>(p); },
                          GConnectFlags(0));
  }
  gtk_widget_show_all(d);
}

void show_canceled() { dialog_window1("canceled"); }

void focus_second_answer() {
  if (!rirerav.dialog_window) return;
  GtkWidget* no = nullptr;
  GList* boxes = gtk_container_get_children(GTK_CONTAINER(GTK_DIALOG(rirerav.dialog_window)->action_area));
  // A message from dialog_window1 has its OK button directly in the action area, fails this test
  // and is left as it is.
  if (boxes && GTK_IS_BOX(boxes->data)) {
    GList* buttons = gtk_container_get_children(GTK_CONTAINER(boxes->data));
    if (GList* second = g_list_nth(buttons, 1)) no = GTK_WIDGET(second->data);
    g_list_free(buttons);
  }
  g_list_free(boxes);
  if (!no) return;
  // GTK makes a widget the default only if it is allowed to be one, so this comes before the grab.
  gtk_widget_set_can_default(no, TRUE);
  gtk_widget_grab_default(no);
  gtk_widget_grab_focus(no);
}

// ---- log ----

void KOLVAR_log_output(const std::string& text) {
  // Text logged while there is no log view is dropped.
  if (!rirerav.log) return;
  GtkTextBuffer* buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(rirerav.log));
  const std::string safe = utf8_safe(text);
  // The stored iterator is set anew each time because changes to the buffer invalidate it. The
  // insertion then leaves it behind the new text, where the mark goes.
  gtk_text_buffer_get_end_iter(buf, &rirerav.log_iter);
  gtk_text_buffer_insert(buf, &rirerav.log_iter, safe.data(), static_cast<gint>(safe.size()));
  // A mark rather than the iterator: scrolling happens after the view's
  // next size allocation, when iterators may be stale.
  GtkTextMark* mark = gtk_text_buffer_get_mark(buf, "log-end");
  if (!mark)
    mark = gtk_text_buffer_create_mark(buf, "log-end", &rirerav.log_iter, FALSE);
  else
    gtk_text_buffer_move_mark(buf, mark, &rirerav.log_iter);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(rirerav.log), mark);
}

std::string dialog_excerpt(const std::string& text, int lines) {
  std::size_t at = 0;
  for (int k = 0; k < lines && at < text.size(); ++k) {
    const std::size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  // Returns an empty text, or one with no more than the wanted lines, unchanged. Past this point
  // text.back() has a character to read.
  if (at >= text.size()) return text;
  // Each newline left counts as a line, and an unfinished last line as one more. With lines = 2,
  // "a\nb\nc\nd" is cut after b; one newline remains plus the open d, which gives 2.
  long more = std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n');
  if (text.back() != '\n') ++more;
  return text.substr(0, at) + "(" + std::to_string(more) + " more lines in the log)\n";
}

std::string utf8_safe(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
      text.find('\0') == std::string::npos)
    return text;
  // With -1 the repair stops at the first zero byte, so a text that holds one is cut there: ab, a
  // zero byte and cd becomes ab.
  gchar* valid = g_utf8_make_valid(text.c_str(), -1);
  std::string r(valid);
  g_free(valid);
  return r;
}

// ---- entries ----

namespace {

// A value an entry could not show as it is, and what the entry showed of it.
struct shown_value {
  std::string own, shown;
};
constexpr const char* kShownValue = "kolvar-shown-value";

// GLib calls this when the record is replaced or cleared and when the entry is finalized.
void delete_shown_value(gpointer p) { delete static_cast<shown_value*>(p); }

std::string shown_text(GtkWidget* entry) {
  const gchar* t = gtk_entry_get_text(GTK_ENTRY(entry));
  return t ? t : "";
}

}  // namespace

void show_in_entry(GtkWidget* entry, const std::string& value) {
  gtk_entry_set_text(GTK_ENTRY(entry), printable_utf8(value).c_str());
  std::string shown = shown_text(entry);
  // An equal text needs no record, and an old one has to go: it could match what is typed later
  // and bring back a value the entry no longer stands for.
  if (shown == value)
    g_object_set_data(G_OBJECT(entry), kShownValue, nullptr);
  else
    g_object_set_data_full(G_OBJECT(entry), kShownValue, new shown_value{value, std::move(shown)},
                           delete_shown_value);
}

std::string entry_text(GtkWidget* entry) {
  if (!entry) return {};
  std::string text = shown_text(entry);
  const auto* v = static_cast<const shown_value*>(g_object_get_data(G_OBJECT(entry), kShownValue));
  // Because the texts are compared and edits are not tracked, a change typed and undone still
  // gives the original value. Altering one character of a clipped name gives the visible text
  // alone, without the hidden tail.
  return v && text == v->shown ? v->own : text;
}
