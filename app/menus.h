// Main menu, command window, about box and exit.
#pragma once

#include <gtk/gtk.h>

// Fills the menu bar; called once by start-up.
void kolvar_set_main_menu(GtkWidget* menubar);

// View > "Command window": replaces an open command window with a new one.
void open_button_window();
// Destroys the command window if open and empties its slot.
void close_button_window();

// Help > "about RIRERAV".
void about_program();
void close_about_window();

// File > "Exit": asks before quitting.
void button_exit_clicked(gpointer list);
// The Exit question's "Yes": ends the main loop, so that main returns.
void quit_rirerav(GtkWidget* button, gpointer data);
// The Exit question's "No": shows "canceled".
void cancel_exit(GtkWidget* button, gpointer data);
