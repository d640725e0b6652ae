#include "engine/gui/output_viewer.h"

#include <string>

#include "ground/text/text_file.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"

void close_window(GtkWidget* widget, GtkWidget* entry) {
  if (entry) gtk_widget_destroy(entry);
}

void show_outputfile(const char* filename) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), utf8_safe(filename).c_str());
  // Closing the window by the window manager destroys it (GTK's default).
  gtk_widget_set_size_request(window, 640, 480);
  gtk_container_set_border_width(GTK_CONTAINER(window), 0);

  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), vbox);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_ALWAYS);
  gtk_box_pack_start(GTK_BOX(vbox), scrolled, TRUE, TRUE, 0);
  GtkWidget* view = gtk_text_view_new();
  gtk_widget_set_name(view, widget_names::kOutputText);
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), TRUE);
  gtk_container_add(GTK_CONTAINER(scrolled), view);

  GtkWidget* close = gtk_button_new_with_label("close");
  gtk_box_pack_start(GTK_BOX(vbox), close, FALSE, FALSE, 0);
  g_signal_connect(G_OBJECT(close), "clicked", G_CALLBACK(close_window), window);

  // The whole file first: a multi-byte character may straddle two blocks,
  // and the view takes only valid UTF-8 without NUL bytes.
  std::string text;
  file_status opened;
  if (!read_text_file(filename, text, kNoSizeLimit, &opened)) {
    gtk_widget_destroy(window);
    // A missing file shows nothing; one that is no regular file says so.
    if (opened.refused()) {
      const std::string msg = with_refusal("cannot open file: " + std::string(filename) + "\n", opened);
      KOLVAR_log_output(msg);
      dialog_window1(msg);
    }
    return;
  }
  for (char& c : text)
    if (c == '\0') c = ' ';
  const std::string safe = utf8_safe(text);

  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter iter;
  gtk_text_buffer_get_start_iter(buffer, &iter);
  gtk_text_buffer_insert(buffer, &iter, safe.data(), static_cast<gint>(safe.size()));
  gtk_widget_show_all(window);
}
