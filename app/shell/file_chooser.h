// File choosers run modally inside the command that needs a file name.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

// Runs the chooser dialog and returns its response. When set, the hook
// answers in place of the user (tests set the chooser's file name in it and
// return GTK_RESPONSE_ACCEPT); the chooser is the real widget either way.
using file_chooser_answer = gint (*)(GtkWidget* chooser);
extern file_chooser_answer file_chooser_hook;
gint run_file_chooser(GtkWidget* chooser);

// A chooser dialog with a Cancel button and the given accept button, and a
// filter with the one pattern.
GtkWidget* new_file_chooser(const char* title, GtkFileChooserAction action,
                            const char* accept_stock, const char* pattern);

// Proposes a file name in a save chooser: its folder (when the name has
// one) and the name in the name entry. Returns the proposed file's whole
// name, for chosen_file_name.
std::string propose_file_name(GtkWidget* chooser, const std::string& name);

// The chosen file's name ("" when there is none).
std::string chosen_file_name(GtkWidget* chooser);
// The same for a save chooser given a proposal: the proposed file's own name
// when it was left as shown, also where that name is not UTF-8.
std::string chosen_file_name(GtkWidget* chooser, const std::string& proposed);

// Runs the chooser and gives the chosen file's name, as chosen_file_name
// gives it for the proposal (none: ""). Nothing when the user canceled or
// closed it ("canceled" shown) or accepted with no file chosen ("no file was
// chosen" shown); the caller then only closes the chooser.
std::optional<std::string> ask_file_name(GtkWidget* chooser, const std::string& proposed = "");

// The toolkit's chooser inside the dialog (nullptr if there is none).
GtkWidget* inner_chooser(GtkWidget* chooser);

// Closes the chooser; every way out of a command that made one ends here, in
// place of destroying it. The dialog goes at once. The toolkit's chooser
// inside it still reads folders and file details in the background, and that
// work holds it; destroyed meanwhile, its widgets would be gone when the work
// ends and touches them (a critical warning, or freed memory). So the inside
// is destroyed only once the last of that work has let it go, and its own
// destruction then cancels any folder still loading.
void close_file_chooser(GtkWidget* chooser);
