// The one global state record of the program and the GTK-side globals.
// Every subsystem's GTK layer reads these fields directly; beside each field
// stands the folder that owns it (makes and writes it). Others only read,
// apart from what a comment names.
#pragma once

#include <gtk/gtk.h>

#include <climits>
#include <string>
#include <string_view>

#include "ground/document/rowtable.h"
#include "ground/document/settings.h"

// A section with its widgets in the section window (sections).
struct field_format : section_data {
  GtkWidget* button = nullptr;
  GtkWidget* entry = nullptr;
  GtkWidget* menu = nullptr;
};

// Slots of the editor panel. The largest panel uses row boxes up to
// hbox[28], inputs up to p[47] and labels up to l[66].
inline constexpr int kEditRowSlots = 30;
inline constexpr int kEditInputSlots = 70;
inline constexpr int kEditLabelSlots = 100;
// The inputs an editor fills: p[0] to p[49]; emptying the panel clears these.
inline constexpr int kEditInputsUsed = 50;

struct edit_format {  // the editor panel (editors)
  GtkWidget* name = nullptr;
  GtkWidget* length = nullptr;
  GtkWidget* hbox[kEditRowSlots] = {};
  GtkWidget* p[kEditInputSlots] = {};
  GtkWidget* l[kEditLabelSlots] = {};  // l[0]: the panel's title label
  int element_id = 0;      // row being edited; -1 for the environment editor
};
// edit_format::element_id of a panel whose row belonged to a list since
// replaced: New, Open and Import number their rows from 1 again.
inline constexpr int kNoEditedRow = INT_MIN;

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
  GtkWidget* main_window = nullptr;     // app (main window)
  GtkWidget* button_window = nullptr;   // app (menus)
  GtkWidget* section_window = nullptr;  // app/shell (sections)
  GtkWidget* field_window = nullptr;    // app/shell (sections)
  GtkWidget* dialog_window = nullptr;   // app/shell (widgets: messages)
  GtkWidget* plot_window = nullptr;     // plots/gui
  GtkWidget* wedge_window = nullptr;    // no owner: nothing opens it
  GtkWidget* about_window = nullptr;    // app (menus)
  GtkWidget* drawing_window = nullptr;  // engine/gui (drawing window)
  GtkWidget* ntuple_window = nullptr;   // no owner: nothing opens it
  GtkWidget* main_menu = nullptr;       // no owner: the menu bar is main_menubar
  GtkWidget* main_menubar = nullptr;    // app (main window)
  GtkWidget* main_container = nullptr;  // app (main window)
  GtkWidget* main_edit = nullptr;       // app (main window) makes the box; editors/gui fills it
  GtkWidget* message = nullptr;         // app (main window)
  GtkWidget* clist = nullptr;           // app (main window); every subsystem changes its
                                        // rows, through element_list() only
  GtkWidget* log = nullptr;             // app (main window: the log view)
  GtkTextIter log_iter{};               // app/shell (widgets: KOLVAR_log_output)
  edit_format edit;                     // editors/gui; the main window makes the title l[0]
  field_format field[kSections];        // app/shell (sections); the values through
                                        // section_values / store_section_values
  set_format set;                       // app/shell (sections: the field window)
  plot_format plot;                     // plots/gui
  drawing_format drawing;               // engine/gui; plots/gui sets the range it plots
  int higz_window_used = 0;             // plots/gui
  int pid = 0;                          // app (main.cpp, at start-up)
  int cpid = 0;                         // engine/gui (engine runs)
  double total_length = -1000.0;        // engine/gui (total length, calculation)
  GdkFont* font = nullptr;              // app (main window)
  GdkColor color[kSections] = {};       // app (main window)
  GdkColor color_white{}, color_gray{}, color_black{}, color_red{}, color_blue{},
      color_green{}, color_orange{};    // app (main window)
  GtkSettings* settings = nullptr;      // app (main window)
  int matrix_order = 0;                 // no owner: nothing reads or writes it
};

extern rirerav_format rirerav;

// Globals that only the toolkit layer writes (the cores take the values they
// need and hand new ones back), so they live here and no core can reach them.
extern std::string matrix_dirname;  // prefix of transfer-matrix files
extern int KOLVAR_select_row;       // selected element row
extern int KOLVAR_element_id;       // last element id handed out

// matrix_dirname := the directory that text names (matrix_directory_in: its
// first word, cut to kTextLimit characters); a text without a word leaves it
// as it was. Every writer goes through here with what a reader, walk or
// setter handed back, except inserting a "matrixfile" row, which empties it.
void set_matrix_dirname(std::string_view text);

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
