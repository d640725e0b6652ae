// The element list keeps the bytes it was given. A project written in a
// Latin-1 locale holds "é" as the byte 0xE9, a damaged file holds sequences
// that are no UTF-8 at all: the list shows a readable form of them, and Open
// then Save, Import then the engine file, and an editor's "set" give the same
// bytes back. The header row keeps its name through start-up, New and Save.
#include <cstdio>

#include "app/shell/element_list.h"
#include "app/shell/sections.h"
#include "app/shell/widget_names.h"
#include "editors/core/element_columns.h"
#include "editors/gui/editor.h"
#include "editors/gui/gui_helpers.h"
#include "engine/core/import.h"
#include "engine/core/input_writer.h"
#include "support/chooser_fixture.h"

namespace {

using edtest::activate;
using edtest::cell;
using edtest::press_set;
using edtest::type_into;

const std::string kFixture = (test_area_dir("ground/document") / "y_latin1_bytes.zub").string();

struct KeptBytesTest : ChooserTest {
  temp_dir dir{"kolvar-gui-bytes"};
  void TearDown() override {
    close_field_window();
    close_section_window();
    ChooserTest::TearDown();
  }
  // File > item with the chooser answered by file.
  void file_menu(const char* item, const std::string& file) {
    answer.file = file;
    activate("File", item);
  }
  // Saves the list and returns the file's bytes.
  std::string saved(const std::string& name) {
    const std::string f = dir.file(name);
    file_menu("Save", f);
    return read_file(f);
  }
};

// What the list widget shows in a cell.
std::string shown(int row, int col) {
  gchar* t = nullptr;
  if (!gtk_clist_get_text(GTK_CLIST(rirerav.clist), row, col, &t) || !t) return "<no text>";
  return t;
}

void select_row(int row) {
  gtk_clist_select_row(GTK_CLIST(rirerav.clist), row, 0);
  pump();
}

// The entry of the open panel that edits the column of a keyword's row.
GtkWidget* input_for(const char* keyword, int column) {
  const editor_desc* d = editor_for_keyword(keyword);
  if (!d) return nullptr;
  const int i = d->entry_for_column(column);
  return i < 0 ? nullptr : rirerav.edit.p[assign_slots(*d).item_slot[i]];
}

}  // namespace

TEST_F(KeptBytesTest, OpenThenSaveGivesTheFileBackByteForByte) {
  file_menu("Open", kFixture);
  ASSERT_EQ(element_row_count(element_list()), 6);
  EXPECT_EQ(cell(0, COL_NAME), "Lauf f\xfcr caf\xe9");
  EXPECT_EQ(cell(1, COL_NAME), "d\xe9rive");
  EXPECT_EQ(cell(3, 11), "\xed\xa0\x80 surrogate");
  EXPECT_EQ(rirerav.field[0].name, "Qu\xe9" "bec");
  EXPECT_EQ(rirerav.field[1].name, "\xff\xfe beam");
  // The list shows a readable form: Latin-1 read as such, UTF-8 as it is.
  EXPECT_EQ(shown(0, COL_NAME), "Lauf f\xc3\xbcr caf\xc3\xa9");
  EXPECT_EQ(shown(3, 17), "\xc3\xa9");
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < kColumns; ++col)
      EXPECT_TRUE(g_utf8_validate(shown(row, col).c_str(), -1, nullptr)) << row << " " << col;
  // Every row's editor opens on these bytes without a warning (warnings are
  // fatal here) and shows UTF-8.
  for (int row = 5; row >= 0; --row) {
    select_row(row);
    EXPECT_TRUE(g_utf8_validate(gtk_entry_get_text(GTK_ENTRY(rirerav.edit.p[0])), -1, nullptr));
  }
  EXPECT_EQ(saved("again.zub"), read_file(kFixture));

  // Find finds what the list shows.
  GtkWidget* search = find_named(rirerav.main_window, widget_names::kFindEntry);
  ASSERT_NE(search, nullptr);
  for (const auto& [text, row] : {std::pair{"D\xc3\xa9rive", 1}, {"FICHIER \xc3\xa9", 4}}) {
    gtk_entry_set_text(GTK_ENTRY(search), text);
    g_signal_emit_by_name(search, "activate");
    pump();
    EXPECT_EQ(edtest::selected_row(), row) << text;
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(rirerav.message)), "was found") << text;
  }
}

TEST_F(KeptBytesTest, SetKeepsTheBytesOfWhatItDoesNotChange) {
  file_menu("Open", kFixture);
  // "set" without a change: every input gives its row's bytes back, the
  // comment row's ten lines with their broken sequences among them.
  for (int row : {0, 3, 4}) {
    select_row(row);
    press_set();
  }
  EXPECT_EQ(saved("set.zub"), read_file(kFixture));

  // A change of one input writes what was typed there and nothing else.
  select_row(4);
  GtkWidget* file = input_for("read", COL_RES1);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(file)), "fichier \xc3\xa9.dat");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(rirerav.edit.p[1]), FALSE);
  type_into(rirerav.edit.p[0], "lu \xc3\xa9");
  press_set();
  EXPECT_EQ(cell(4, COL_NAME), "lu \xc3\xa9");
  EXPECT_EQ(cell(4, COL_ENABLE), "no");
  EXPECT_EQ(cell(4, COL_RES1), "fichier \xe9.dat");
}

// Cells longer than their entries, in Latin-1 or ASCII, as project files and
// imports bring them: "set" without an edit keeps every one byte for byte
// (the entries show as much as they take, so typing stays limited).
TEST_F(KeptBytesTest, SetWithoutAnEditKeepsCellsLongerThanTheirEntries) {
  const std::string e9(1, '\xe9');
  struct long_cell {
    const char* keyword;
    int column;
    std::string text;
  };
  const long_cell cells[] = {
      {"KOLVAR", COL_NAME, "Run " + std::string(146, 't')},  // the title, in an entry of 80
      {"beam", COL_NAME, "beam " + std::string(55, 'b')},    // 40
      {"drift", COL_NAME, std::string(45, '\xe9')},          // 40, Latin-1
      {"matrix", cols::matrix::file, "/data/" + std::string(298, 'm')},  // 80
      {"*", COL_NAME, "Kommentar f\xfcr " + std::string(30, 'k') + e9},
      {"*", cols::comment::line(0), std::string(120, 'c')},
      {"*", cols::comment::line(1), "caf" + e9 + std::string(85, 'l')},
      {"*", cols::comment::line(9), "caf" + e9},  // fits, not UTF-8
      {"read", cols::read::file, "fichier " + std::string(90, 'r') + e9 + ".dat"},
      {"call", cols::call::library, "/lib/" + std::string(95, 'l') + ".so"},
      {"call", cols::call::name, std::string(41, 'n')},
      {"matrixfile", cols::matrixfile::directory, "/mat/" + std::string(90, 'd') + "/"},
      {"fragment", cols::fragment::file, "fragments-" + std::string(20, 'f') + ".lst"},
  };
  // Rows of each type with their cells as "set" writes them, then the long ones.
  for (const char* keyword : {"beam", "drift", "matrix", "*", "read", "call", "matrixfile", "fragment"}) {
    insert_element(keyword, rirerav.clist);
    press_set();
  }
  select_row(0);
  press_set();
  auto row_of = [](const char* keyword) {
    for (int r = 0; r < element_row_count(element_list()); ++r)
      if (cell(r, COL_KEYWORD) == keyword) return r;
    return -1;
  };
  for (const long_cell& c : cells) {
    ASSERT_GE(row_of(c.keyword), 0) << c.keyword;
    element_list().set_text(row_of(c.keyword), c.column, c.text);
  }
  const std::string section_name = "Stra\xdf" "e " + std::string(50, 's');  // in an entry of 40
  rirerav.field[2].name = section_name;
  const std::string before = saved("before.zub");

  file_menu("Open", dir.file("before.zub"));
  for (int r = 0; r < element_row_count(element_list()); ++r) {
    select_row(r);
    press_set();
  }
  for (const long_cell& c : cells)
    EXPECT_EQ(cell(row_of(c.keyword), c.column), c.text) << c.keyword << " " << c.column;
  open_section_window(nullptr);
  pump();
  gtk_button_clicked(GTK_BUTTON(rirerav.field[2].button));
  pump();
  ASSERT_NE(rirerav.field_window, nullptr);
  GtkWidget* set_name = find_named(rirerav.field_window, widget_names::kFieldSetName);
  ASSERT_NE(set_name, nullptr);
  gtk_button_clicked(GTK_BUTTON(set_name));
  pump();
  EXPECT_EQ(rirerav.field[2].name, section_name);
  EXPECT_EQ(saved("after.zub"), before);
}

TEST_F(KeptBytesTest, TheFieldWindowKeepsANameItDoesNotChange) {
  file_menu("Open", kFixture);
  open_section_window(nullptr);
  pump();
  EXPECT_EQ(widget_label(rirerav.field[0].button), "Qu\xc3\xa9" "bec");
  gtk_button_clicked(GTK_BUTTON(rirerav.field[0].button));
  pump();
  ASSERT_NE(rirerav.field_window, nullptr);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(rirerav.set.p[4])), "Qu\xc3\xa9" "bec");
  // The energy's "set" also takes the name from its entry.
  set_field_by_e(nullptr, GINT_TO_POINTER(0));
  EXPECT_EQ(rirerav.field[0].name, "Qu\xe9" "bec");
  // The name line is saved as it was read (the energy's "set" changed Brho).
  auto name_line = [](const std::string& text) {
    const std::size_t a = text.find("\nsection-name\t");
    return a == std::string::npos ? std::string() : text.substr(a, text.find('\n', a + 1) - a);
  };
  EXPECT_EQ(name_line(saved("names.zub")), name_line(read_file(kFixture)));
  EXPECT_FALSE(name_line(read_file(kFixture)).empty());
  gtk_entry_set_text(GTK_ENTRY(rirerav.set.p[4]), "Montr\xc3\xa9" "al");
  set_field_name(nullptr, GINT_TO_POINTER(0));
  EXPECT_EQ(rirerav.field[0].name, "Montr\xc3\xa9" "al");
}

TEST_F(KeptBytesTest, ImportThenTheEngineFileKeepsTheBytes) {
  const std::string in = dir.file("latin1.in");
  write_file(in,
             "*KOLVAR: caf\xe9 \xff\xfe run\n"
             "BEAM \"faisceau \xe9\"\n1\n2 3 4 5 6\n7\n8\n9\n10\n11\n12\n"
             "FRAGMENT \"fragment \xc3\x28\"\n1 1\n50 132\n"
             "MATRIX\ndip\xf4le.mat\n12 6 100\n1 1\n"
             "END\n");
  file_menu("Import", in);
  ASSERT_EQ(element_row_count(element_list()), 5);
  EXPECT_EQ(cell(1, COL_NAME), "faisceau \xe9");

  // The engine file from the list is the one from the import's own rows.
  std::FILE* fp = std::fopen(in.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  const import_result r = import_engine_input(fp);
  std::fclose(fp);
  memory_table t;
  replace_element_rows(t, r.rows, r.matrix_dirname);
  std::string want;
  std::string matrix_dir;
  write_engine_input(t, section_values(), want, matrix_dir);
  std::string got;
  matrix_dir.clear();
  write_engine_input(element_list(), section_values(), got, matrix_dir);
  EXPECT_EQ(got, want);
  EXPECT_NE(got.find("caf\xe9 \xff\xfe run\n"), std::string::npos) << got;
  EXPECT_NE(got.find("BEAM \"faisceau \xe9\"\n"), std::string::npos) << got;
  EXPECT_NE(got.find("fragment \xc3\x28"), std::string::npos) << got;
}

// The run title, the header row's NAME, is there after start-up and after
// File > New, in the header editor and in the saved file.
TEST_F(KeptBytesTest, TheHeaderRowKeepsItsNameThroughStartUpNewAndSave) {
  const std::string header_line =
      "KOLVAR\tKOLVAR\t0\tno\t \t \t \t \t \t1\t" + [] {
        std::string zeros;
        for (int c = COL_P01; c < kColumns; ++c) zeros += "0\t";
        return zeros;
      }() + "\n";
  auto check_header = [&](const char* when) {
    const row_cells want = header_row_cells(1);
    for (int c = 0; c < kColumns; ++c)
      EXPECT_EQ(cell(0, c), *want[c]) << when << ", column " << c;
    EXPECT_EQ(shown(0, COL_NAME), "KOLVAR") << when;
    EXPECT_EQ(edtest::title(), "KOLVAR") << when;
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(rirerav.edit.p[0])), "KOLVAR") << when;
    const std::string text = saved("header.zub");
    EXPECT_NE(text.find("\n" + header_line), std::string::npos) << when << "\n" << text;
  };
  check_header("after start-up");
  file_menu("Open", kFixture);
  activate("File", "New");
  ASSERT_TRUE(press_dialog_button("Yes"));
  select_row(0);
  check_header("after New");
}
