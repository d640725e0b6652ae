// The one global state record of the program and the GTK-side globals.
// Every subsystem's GTK layer reads and writes these fields directly; each
// group's owner is named beside it.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ground/document/rowtable.h"
#include "ground/document/settings.h"

// A section with its widgets in the section window (sections).
struct field_format : section_data {
  GtkWidget* button = nullptr;
  GtkWidget* entry = nullptr;
  GtkWidget* menu = nullptr;
};

struct edit_format {  // the editor panel (editors)
  GtkWidget* name = nullptr;
  GtkWidget* length = nullptr;
  GtkWidget* hbox[30] = {};
  GtkWidget* p[70] = {};
  GtkWidget* l[100] = {};  // l[0]: the panel's title label
  int element_id = 0;      // row being edited; -1 for the environment editor
};

struct set_format {  // field window inputs: A, Q, energy, Brho, name, Z
  GtkWidget* p[6] = {};
};

struct plot_format {  // list-mode plot window (plots)
  GtkWidget* p[21] = {};
  int stat = 1;
  std::string lprcmd = "lpr ";
  std::string psfile = "kolvar-work.ps";
  GtkWidget* subbox = nullptr;
  GtkWidget* subvbox = nullptr;
};

struct drawing_format {  // spectrometer drawing (engine)
  GtkWidget* region = nullptr;
  GtkWidget* p[10] = {};
  GdkGC* gc = nullptr;
  double start = 0.0;
  double end = -1.0;  // -1: whole length
  int xsize = 600;
  int ysize = 200;
  // Start of each drawn row (cm) and -1.0 where the walk stopped: room for
  // every row a walk visits and the mark after the last.
  double length[kMaxRows + 1] = {};
};

struct rirerav_format {
  GtkWidget* main_window = nullptr;
  GtkWidget* button_window = nullptr;
  GtkWidget* section_window = nullptr;
  GtkWidget* field_window = nullptr;
  GtkWidget* dialog_window = nullptr;
  GtkWidget* plot_window = nullptr;
  GtkWidget* wedge_window = nullptr;
  GtkWidget* about_window = nullptr;
  GtkWidget* drawing_window = nullptr;
  GtkWidget* ntuple_window = nullptr;
  GtkWidget* main_menu = nullptr;
  GtkWidget* main_menubar = nullptr;
  GtkWidget* main_container = nullptr;
  GtkWidget* main_edit = nullptr;
  GtkWidget* message = nullptr;
  GtkWidget* clist = nullptr;
  GtkWidget* log = nullptr;
  GtkTextIter log_iter{};
  edit_format edit;
  field_format field[kSections];
  set_format set;
  plot_format plot;
  drawing_format drawing;
  int higz_window_used = 0;
  int pid = 0;
  int cpid = 0;
  double total_length = -1000.0;
  GdkFont* font = nullptr;
  GdkColor color[kSections] = {};
  GdkColor color_white{}, color_gray{}, color_black{}, color_red{}, color_blue{},
      color_green{}, color_orange{};
  GtkSettings* settings = nullptr;
  int matrix_order = 0;
};

extern rirerav_format rirerav;

// The element list widget as a row_table, for walks, writers and readers.
row_table& element_list();

// Start-up after the process has detached: defaults of the state record,
// paths from the environment, the mass table, the histogram library.
// Returns false (after printing why) when no mass table could be loaded.
void rirerav_set_defaults();

// The toolkit part of start-up: font, colours, the main window with its
// element list, editor panel and log, the header row, row 0 selected.
// Expects gtk_init to have run. The main window is shown.
void rirerav_build_main_window();
