// The editor framework: emptying the panel, the generic editor that builds a
// type's panel from its description, the generic setter, the dispatcher and
// the named entry points of every type.
#include "editors/gui/editor.h"

#include "ground/text/display_text.h"
#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"

namespace {

// The slot is nulled before its widget is destroyed, so a signal handler that runs during the
// destruction finds an empty slot and not a dying widget. An empty slot is skipped, which lets the
// panel be reset however much of it was built.
void destroy_slot(GtkWidget*& w) {
  if (!w) return;
  GtkWidget* old = w;
  w = nullptr;
  gtk_widget_destroy(old);
}

// The "set" buttons carry their type's description.
void run_setter(GtkWidget*, gpointer desc) { set_element(*static_cast<const editor_desc*>(desc)); }

// A null leader starts a new group, and any other leader lends its group to the new button. GTK
// switches on the first button of a group by itself, so a group has a choice even when the cells
// name none.
GtkWidget* add_radio_button(GtkWidget* leader, const char* label, GtkWidget* box) {
  GtkWidget* b = leader ? gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(leader), label)
                        : gtk_radio_button_new_with_label(nullptr, label);
  gtk_box_pack_start(GTK_BOX(box), b, FALSE, FALSE, 0);
  gtk_widget_show(b);
  return b;
}

// The scrolled list of the long-list panels: scrolled window, viewport and a
// vertical box for the list's rows, in two row-box slots.
GtkWidget* add_scrolled_list(int slot) {
  edit_format& e = rirerav.edit;
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_box_pack_start(GTK_BOX(rirerav.main_edit), scroll, TRUE, TRUE, 0);
  gtk_widget_show(scroll);
  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scroll), vbox);
  gtk_widget_show(vbox);
  e.hbox[slot] = scroll;
  e.hbox[slot + 1] = vbox;
  return vbox;
}

}  // namespace

// The title label in slot 0 outlives every reset; only its text changes. Labels and inputs go
// before the row boxes because destroying a GTK box destroys its children too, and their slots
// would then point at dead widgets. The edited row's id is left as it was.
void reset_edit_window(const char* title) {
  edit_format& e = rirerav.edit;
  if (e.l[0]) gtk_label_set_text(GTK_LABEL(e.l[0]), title);
  for (int i = 1; i < kEditLabelSlots; ++i) destroy_slot(e.l[i]);
  for (int i = 0; i < kEditInputsUsed; ++i) destroy_slot(e.p[i]);
  // A nested box has the higher slot: it goes before the box that holds it.
  for (int i = kEditRowSlots - 1; i >= 0; --i) destroy_slot(e.hbox[i]);
  destroy_slot(e.name);
  destroy_slot(e.length);
}

void KOLVAR_edit_setted() { reset_edit_window("parameters were set"); }

// The row is looked up again by element id because its index can change while the panel is open,
// for example when a row is inserted above it. Callers take a negative result as nothing to write
// to.
int KOLVAR_check_clist_row() {
  if (!rirerav.clist || rirerav.edit.element_id == kNoEditedRow) return -1;
  return find_row_by_id(element_list(), rirerav.edit.element_id);
}

// Takes the cell values through initial_state and the slot numbers through assign_slots, then
// builds row by row. set_element later finds the widgets by the same slot numbers, so the two
// functions must agree on which kind of item goes into e.l and which into e.p.
void edit_element(const editor_desc& d, int row) {
  edit_format& e = rirerav.edit;
  reset_edit_window(d.title.c_str());
  const row_table& t = element_list();
  e.element_id = leading_integer(cell_or_empty(t, row, COL_ID));
  const panel_state s = initial_state(d, t, row);
  // The buttons keep this address and not a copy, so the description must live as long as the
  // panel. The cast only gets it through gpointer; run_setter makes it const again.
  gpointer setter = const_cast<editor_desc*>(&d);
  const panel_slots slots = assign_slots(d);
  GtkWidget* panel = rirerav.main_edit;

  // The first row has fixed places: box 0, labels 1 and 2, inputs 0 and 1. Only the standard form
  // fills input 1 with the enable check.
  if (d.first != first_row::none) {
    e.hbox[0] = kolvar_add_hbox_to_box(panel, FALSE, FALSE, 0);
    e.l[1] = kolvar_add_label_to_box("Name", e.hbox[0], FALSE, FALSE, 0);
    e.p[0] = kolvar_add_entry_to_box(40, s.name.c_str(), TRUE, e.hbox[0], TRUE, TRUE, 0,
                                     nullptr, nullptr, nullptr, 0);
    if (d.first == first_row::standard)
      e.p[1] = kolvar_add_check_button_to_box("enable", s.enable, e.hbox[0], FALSE, FALSE, 0);
    e.l[2] = kolvar_add_button_to_box("set", e.hbox[0], FALSE, FALSE, 0, "clicked",
                                      G_CALLBACK(run_setter), setter, 2);
  }

  GtkWidget* list_box = nullptr;
  std::vector<GtkWidget*> leaders(d.groups.size(), nullptr);
  // k runs on across the rows, so the items must be sorted by row. With item rows 0, 0, 2 the
  // first pass builds two items, the second none and the third one. An item out of order would
  // stop the walk, and nothing after it would be built.
  std::size_t k = 0;
  for (std::size_t r = 0; r < d.rows.size(); ++r) {
    GtkWidget* box = panel;
    const int slot = slots.row_slot[r];
    if (d.rows[r].place == row_place::box) {
      box = e.hbox[slot] = kolvar_add_hbox_to_box(panel, FALSE, FALSE, 0);
    } else if (d.rows[r].place == row_place::list) {
      // The scrolled list is made at the first list row, and later list rows share it.
      if (!list_box) list_box = add_scrolled_list(slots.list_box_slot);
      box = e.hbox[slot] = kolvar_add_hbox_to_box(list_box, FALSE, FALSE, 0);
    }
    for (; k < d.items.size() && d.items[k].row == static_cast<int>(r); ++k) {
      const panel_item& i = d.items[k];
      const int at = slots.item_slot[k];
      switch (i.kind) {
        case item_kind::label:
          e.l[at] = kolvar_add_label_to_box(i.text.c_str(), box, FALSE, FALSE, 0);
          break;
        case item_kind::set_button:
          e.l[at] = kolvar_add_button_to_box("set", box, FALSE, FALSE, 0, "clicked",
                                             G_CALLBACK(run_setter), setter, 2);
          break;
        case item_kind::entry: {
          // The entry keeps its cell: left as shown, it gives the cell's own
          // bytes back, however long and whatever their encoding.
          GtkWidget* w =
              kolvar_add_entry_to_box(i.max_length, s.items[k].text.c_str(), TRUE,
                                      box, FALSE, FALSE, 0, nullptr, nullptr, nullptr, 0);
          // A negative width takes the editor's default, and a final width of 0 leaves the size to
          // GTK.
          const int width = i.width < 0 ? d.entry_width : i.width;
          if (width > 0) gtk_widget_set_size_request(w, width, 25);
          e.p[at] = w;
          break;
        }
        case item_kind::check:
          e.p[at] = kolvar_add_check_button_to_box(i.text.c_str(), s.items[k].active, box, FALSE,
                                                   FALSE, 0);
          break;
        case item_kind::radio: {
          // A valid section index shows that section's current name, made printable because GTK
          // labels need UTF-8. Other buttons use their fixed text.
          const std::string label = i.section >= 0 && i.section < kSections
                                        ? printable_utf8(rirerav.field[i.section].name)
                                        : i.text;
          GtkWidget* b = add_radio_button(leaders[i.group], label.c_str(), box);
          if (!leaders[i.group]) leaders[i.group] = b;
          if (s.items[k].active) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), TRUE);
          e.p[at] = b;
          break;
        }
      }
    }
  }
}

// Reads the widgets into a panel_state and lets apply_setter write it to the row. If the edited
// row is gone, it returns before anything is read or changed.
void set_element(const editor_desc& d) {
  const int row = KOLVAR_check_clist_row();
  if (row < 0) return;
  const edit_format& e = rirerav.edit;
  panel_state s;
  if (d.first != first_row::none) s.name = entry_text(e.p[0]);
  if (d.first == first_row::standard && e.p[1])
    s.enable = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(e.p[1]));
  const panel_slots slots = assign_slots(d);
  s.items.resize(d.items.size());
  for (std::size_t k = 0; k < d.items.size(); ++k) {
    // For labels and buttons the slot number counts in e.l, so w means nothing there and the
    // default branch ignores it.
    GtkWidget* w = e.p[slots.item_slot[k]];
    switch (d.items[k].kind) {
      case item_kind::entry:
        s.items[k].text = entry_text(w);
        break;
      case item_kind::check:
      case item_kind::radio:
        s.items[k].active = w && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
        break;
      default:
        break;
    }
  }
  // The setter works on a local copy of the directory, which is handed to set_matrix_dirname once
  // apply_setter has returned.
  std::string matrix_dir = matrix_dirname;
  apply_setter(d, s, element_list(), row, matrix_dir);
  set_matrix_dirname(matrix_dir);
  // An ending of none skips both steps, standard runs both, and any other ending checks the data
  // but keeps the panel open. Emptying comes last because it destroys the widgets read above.
  if (d.ending != setter_ending::none) check_inputfile_data();
  if (d.ending == setter_ending::standard) KOLVAR_edit_setted();
}

// ---- the named entry points, one pair per type ----

#define KOLVAR_DEFINE_EDITOR(name, keyword, title)                                      \
  void set_edit_##name() { set_element(*editor_for_keyword(keyword)); }               \
  void KOLVAR_edit_##name(int row) {                                                   \
    edit_element(*editor_for_keyword(keyword), row);                                   \
  }
// The keyword "drift-in-gas", for example, yields KOLVAR_edit_driftingas(row) and
// set_edit_driftingas(). The result of editor_for_keyword is dereferenced unchecked, so each
// keyword in the list needs a description.
KOLVAR_ELEMENT_TYPES(KOLVAR_DEFINE_EDITOR)
#undef KOLVAR_DEFINE_EDITOR

namespace {
#define KOLVAR_EDITOR_REF(name, keyword, title) KOLVAR_edit_##name,
#define KOLVAR_SETTER_REF(name, keyword, title) set_edit_##name,
// Both tables expand the same list, so one index means the same type in each: 0 is the header row,
// 1 is "end".
const element_editor kEditors[kElementTypes] = {KOLVAR_ELEMENT_TYPES(KOLVAR_EDITOR_REF)};
const element_setter kSetters[kElementTypes] = {KOLVAR_ELEMENT_TYPES(KOLVAR_SETTER_REF)};
#undef KOLVAR_EDITOR_REF
#undef KOLVAR_SETTER_REF
}  // namespace

// The range check also takes the -1 that element_type_index gives for an unknown keyword, and
// turns it into nullptr.
element_editor editor_of_type(int type) {
  return type >= 0 && type < kElementTypes ? kEditors[type] : nullptr;
}
element_setter setter_of_type(int type) {
  return type >= 0 && type < kElementTypes ? kSetters[type] : nullptr;
}

// ---- the dispatcher ----

void button_edit_clicked(gpointer) {
  // Without a list, a keyword cell or a known keyword, the panel stays as it is.
  if (!rirerav.clist) return;
  const char* key = element_list().text(KOLVAR_select_row, COL_KEYWORD);
  if (!key) return;
  const element_editor editor = editor_of_type(element_type_index(key));
  if (editor) editor(KOLVAR_select_row);
}
