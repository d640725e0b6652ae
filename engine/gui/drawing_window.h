// View > "spectrometer drawing": the command, the drawing window and its
// handlers.
#pragma once

#include <gtk/gtk.h>

void button_draw_spectrometer_clicked(gpointer data);

// Destroys the drawing window if one is open and empties its slot.
void close_drawing_window();
// Draws the whole picture into the drawing area (nothing while none exists).
void rirerav_spectrometer_drawing();
// The picture drawn as on the screen onto any cairo context (the expose
// handler's work; also gives an image of it).
void draw_spectrometer_picture(cairo_t* cr);

gboolean spectrometer_drawing_expose_event(GtkWidget* widget, GdkEventExpose* event);
gboolean spectrometer_drawing_configure_event(GtkWidget* widget, GdkEventConfigure* event);
gboolean spectrometer_drawing_button_press_event(GtkWidget* widget, GdkEventButton* event);
void drawing_set_start(GtkEntry* entry, gpointer data);
void drawing_set_end(GtkEntry* entry, gpointer data);
void reset_drawing_region(GtkEntry* entry, gpointer data);
