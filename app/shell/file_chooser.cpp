#include "app/shell/file_chooser.h"

#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"

file_chooser_answer file_chooser_hook = nullptr;

gint run_file_chooser(GtkWidget* chooser) {
  if (file_chooser_hook) return file_chooser_hook(chooser);
  return gtk_dialog_run(GTK_DIALOG(chooser));
}

GtkWidget* new_file_chooser(const char* title, GtkFileChooserAction action,
                            const char* accept_stock, const char* pattern) {
  GtkWindow* parent = rirerav.main_window ? GTK_WINDOW(rirerav.main_window) : nullptr;
  GtkWidget* d = gtk_file_chooser_dialog_new(title, parent, action, GTK_STOCK_CANCEL,
                                             GTK_RESPONSE_CANCEL, accept_stock,
                                             GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, pattern);
  gtk_file_filter_add_pattern(filter, pattern);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(d), filter);
  return d;
}

std::string chosen_file_name(GtkWidget* chooser) {
  gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
  std::string r = f ? f : "";
  g_free(f);
  return r;
}

namespace {

// A file name's last part as the chooser's name entry shows it: UTF-8 only,
// so a name in other bytes is shown mended.
std::string shown_base_name(const char* base) {
  gchar* display = g_filename_to_utf8(base, -1, nullptr, nullptr, nullptr);
  std::string shown = display ? display : utf8_safe(base);
  g_free(display);
  return shown;
}

}  // namespace

std::string propose_file_name(GtkWidget* chooser, const std::string& name) {
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  // Selecting the file by its whole name works only for files that exist,
  // so folder and name are set apart; a name without folder is in the
  // working directory, where opening it would find it.
  gchar* dir = g_path_get_dirname(name.c_str());
  if (!g_path_is_absolute(dir)) {
    gchar* cwd = g_get_current_dir();
    gchar* abs = std::string(dir) == "." ? g_strdup(cwd) : g_build_filename(cwd, dir, nullptr);
    g_free(cwd);
    g_free(dir);
    dir = abs;
  }
  gtk_file_chooser_set_current_folder(fc, dir);
  gchar* base = g_path_get_basename(name.c_str());
  gtk_file_chooser_set_current_name(fc, shown_base_name(base).c_str());
  gchar* whole = g_build_filename(dir, base, nullptr);
  std::string proposed = whole;
  g_free(whole);
  g_free(base);
  g_free(dir);
  return proposed;
}

std::string chosen_file_name(GtkWidget* chooser, const std::string& proposed) {
  const std::string chosen = chosen_file_name(chooser);
  if (chosen.empty() || proposed.empty()) return chosen;
  // A proposed name in other bytes than UTF-8 comes back mended, naming
  // another file. Left as shown, it is the proposed one.
  gchar* dir = g_path_get_dirname(proposed.c_str());
  gchar* base = g_path_get_basename(proposed.c_str());
  gchar* shown = g_build_filename(dir, shown_base_name(base).c_str(), nullptr);
  const bool as_shown = chosen == shown;
  g_free(shown);
  g_free(base);
  g_free(dir);
  return as_shown ? proposed : chosen;
}

std::optional<std::string> ask_file_name(GtkWidget* chooser, const std::string& proposed) {
  if (run_file_chooser(chooser) != GTK_RESPONSE_ACCEPT) {
    show_canceled();
    return std::nullopt;
  }
  std::string name = chosen_file_name(chooser, proposed);
  // An accept with nothing chosen (or a place that is no local file) names
  // no file to read or write.
  if (name.empty()) {
    dialog_window1("no file was chosen");
    return std::nullopt;
  }
  return name;
}

namespace {

// A closed chooser's inside, waiting for its background work to let it go.
struct closing_chooser {
  GObject* inner;
  guint release = 0;  // idle source that drops the last reference
};

gboolean release_inner(gpointer data);

// Told when the background work has let the inside go (last) or takes it
// again; the release runs from the main loop, not from inside that work.
void inner_held(gpointer data, GObject*, gboolean last) {
  auto* c = static_cast<closing_chooser*>(data);
  if (last && !c->release) {
    c->release = g_idle_add(release_inner, c);
  } else if (!last && c->release) {
    g_source_remove(c->release);
    c->release = 0;
  }
}

gboolean release_inner(gpointer data) {
  auto* c = static_cast<closing_chooser*>(data);
  GObject* inner = c->inner;
  c->release = 0;
  // The last reference: the inside is destroyed and freed now, which stops
  // any load of its folder.
  g_object_remove_toggle_ref(inner, inner_held, c);
  delete c;
  return FALSE;
}

}  // namespace

// The child of the dialog's chooser widget that itself chooses files.
GtkWidget* inner_chooser(GtkWidget* w) {
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(w));
  GtkWidget* found = nullptr;
  for (GList* l = children; l && !found; l = l->next) {
    GtkWidget* c = GTK_WIDGET(l->data);
    found = GTK_IS_FILE_CHOOSER_WIDGET(w) && GTK_IS_FILE_CHOOSER(c) ? c : inner_chooser(c);
  }
  g_list_free(children);
  return found;
}

void close_file_chooser(GtkWidget* chooser) {
  // Hidden, the chooser stops the work it can stop.
  gtk_widget_hide(chooser);
  GtkWidget* inner = inner_chooser(chooser);
  if (inner) {
    GtkWidget* holder = gtk_widget_get_parent(inner);
    auto* c = new closing_chooser{G_OBJECT(inner)};
    g_object_add_toggle_ref(c->inner, inner_held, c);
    // The holder passes the inside's signals on as its own; it goes with
    // the dialog, so the inside must stop calling it.
    g_signal_handlers_disconnect_by_data(inner, holder);
    gtk_container_remove(GTK_CONTAINER(holder), inner);
  }
  gtk_widget_destroy(chooser);
}
