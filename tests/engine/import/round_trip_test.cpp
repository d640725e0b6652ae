// Rows -> engine input text -> import: which cells come back as they were,
// which the file format changes or loses, and import -> write -> import
// stability of the fixtures.
#include "engine/import/round_trip.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace {

using cell_list = std::vector<std::pair<int, std::string>>;

// An enabled row as an editor leaves it: blank cells, LENGTH "0".
row_cells make(const std::string& keyword, const cell_list& cells) {
  row_cells r;
  r.fill(" ");
  r[0] = keyword;
  r[2] = "0";
  r[3] = "yes";
  for (const auto& [c, t] : cells) r[c] = t;
  return r;
}

row_cells header(const std::string& name) {
  row_cells r;
  r.fill(" ");
  r[0] = "KOLVAR";
  r[1] = name;
  r[2] = "0";
  r[3] = "no";
  for (int c = 10; c < kColumns; ++c) r[c] = "0";
  return r;
}

section_array sections() {
  section_array s = default_sections();
  s[3].a = 12;
  s[3].q = 6;
  s[3].e = 100;
  return s;
}

// The rows after the header row that the import of the written list gives.
std::vector<row_cells> trip(const std::vector<row_cells>& rows) {
  std::vector<row_cells> list{header("run")};
  list.insert(list.end(), rows.begin(), rows.end());
  bool ok = false;
  const std::string text = round_trip::write_rows(list, sections(), &ok);
  EXPECT_TRUE(ok);
  import_result r = import_engine_text(text);
  EXPECT_FALSE(r.rows.empty());
  if (!r.rows.empty()) r.rows.erase(r.rows.begin());
  return r.rows;
}

// Every cell but the element id.
void expect_row(const row_cells& got, const row_cells& want, const std::string& what) {
  for (int c = 0; c < kColumns; ++c) {
    if (c == COL_ID) continue;
    EXPECT_EQ(got[c].value_or("<none>"), want[c].value_or("<none>")) << what << " c" << c;
  }
}

row_cells changed(row_cells r, const cell_list& changes) {
  for (const auto& [c, t] : changes) r[c] = t;
  return r;
}

cell_list run(int first, const std::vector<std::string>& texts) {
  cell_list l;
  for (std::size_t i = 0; i < texts.size(); ++i)
    l.emplace_back(first + static_cast<int>(i), texts[i]);
  return l;
}

cell_list operator+(cell_list a, const cell_list& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> five = {"1.0000000", "2.5000000", "-3.0000000", "4.0000000",
                                       "0.0000000"};

struct trip_case {
  const char* what;
  row_cells row;
  cell_list changes;  // how the imported row differs
};

// Rows of one block each, in the writer's own number forms, so that what
// comes back can be compared as text.
std::vector<trip_case> single_row_cases() {
  return {
      // Only the LENGTH cells of drift, drift-in-gas and the decays are
      // written; every other row comes back with LENGTH "0".
      {"beam",
       make("beam",
            cell_list{{1, "primary beam"}, {2, "12.500000"}, {cols::beam::particles, "1000"}} +
                run(cols::beam::energy, five) + cell_list{{cols::beam::xa_mode, "1"}} +
                run(cols::beam::x_max, five) + cell_list{{cols::beam::yb_mode, "2"}} +
                run(cols::beam::y_max, five) + cell_list{{cols::beam::et_mode, "3"}} +
                run(cols::beam::e_max, five)),
       {{2, "0"}}},
      // Drifts, apertures, in-flight decays, coolers, loops: the name is not written.
      {"drift", make("drift", {{1, "d"}, {2, "12.500000"}}), {{1, ""}}},
      {"drift-in-gas",
       make("drift-in-gas",
            cell_list{{1, "gas"}, {2, "100.00000"}} + run(cols::drift_in_gas::a, five)),
       {{15, "0"}}},  // not written, read as a missing third value
      {"coll",
       make("coll", cell_list{{1, "c"}, {cols::coll::mode, "1"}} + run(cols::coll::x0, five)),
       {{1, ""}}},
      {"slit",
       make("slit", cell_list{{1, "s"}} + run(cols::slit::x_min, {"-1.0000000", "1.0000000",
                                                                  "-2.0000000", "2.0000000"})),
       {{1, ""}}},
      {"br-slit",
       make("br-slit", cell_list{{1, "b"}} + run(cols::br_slit::a, five) +
                           run(cols::br_slit::y0, five) +
                           run(cols::br_slit::a_max, {"7.0000000", "8.0000000"})),
       {}},
      {"stop",
       make("stop", {{1, "st"}, {cols::stop::a, "12.000000"}, {cols::stop::z, "6.0000000"}}),
       {}},
      // The length comes from the transfer-matrix file and is not written.
      {"matrix with its own particle",
       make("matrix", {{1, "m"},
                       {2, "33.000000"},
                       {4, "q1.mat"},
                       {cols::matrix::section, "-1"},
                       {cols::matrix::order1, "2"},
                       {cols::matrix::order2, "3"},
                       {cols::matrix::a, "238.00000"},
                       {cols::matrix::z, "92.000000"},
                       {cols::matrix::energy, "500.00000"}}),
       {{1, ""}, {2, "0"}}},
      // The section's particle comes back as the element's own.
      {"matrix of a section",
       make("matrix", {{4, "q2.mat"},
                       {cols::matrix::section, "3"},
                       {cols::matrix::order1, "1"},
                       {cols::matrix::order2, "1"}}),
       {{1, ""},
        {cols::matrix::section, "-1"},
        {cols::matrix::a, "12.000000"},
        {cols::matrix::z, "6"},
        {cols::matrix::energy, "100.00000"}}},
      {"matrixfile", make("matrixfile", {{1, "dir"}, {4, "/mats/"}}), {}},
      {"target",
       make("target",
            cell_list{{1, "t"},
                      {2, "0"},
                      {cols::target::at, "9.0000000"},
                      {cols::target::zt, "4"},
                      {cols::target::thickness, "1000.0000"},
                      {cols::target::distribution, "1"},
                      {cols::target::af, "238.00000"},
                      {cols::target::zf, "92"}} +
                run(cols::target::fklwi, five) +
                cell_list{{cols::target::freac, "0.50000000"},
                          {cols::target::density, "1.8500000"}} +
                run(cols::target::e1, {"1.0000000", "2.0000000", "3.0000000", "4.0000000"})),
       {}},
      {"target without a density",
       make("target", {{cols::target::at, "9.0000000"}, {cols::target::density, "0.0000000"}}),
       {{cols::target::zt, "0"},
        {cols::target::thickness, "0.0000000"},
        {cols::target::distribution, "0"},
        {cols::target::af, "0.0000000"},
        {cols::target::zf, "0"},
        {cols::target::fklwi, "0.0000000"},
        {cols::target::fenstr, "0.0000000"},
        {cols::target::fgold, "0.0000000"},
        {cols::target::fwico, "0.0000000"},
        {cols::target::fkauf, "0.0000000"},
        {cols::target::freac, "0.0000000"},
        {cols::target::density, "100"},
        {cols::target::e1, "0.0000000"},
        {cols::target::e2, "0.0000000"},
        {cols::target::th_min, "0.0000000"},
        {cols::target::th_max, "0.0000000"}}},
      // Reaction targets keep their LENGTH in the list, but the file has none.
      {"reaction-target",
       make("reaction-target",
            cell_list{{1, "rt"}, {2, "7.0000000"}} + run(cols::reaction_target::at, five) +
                run(cols::reaction_target::zf, five) + run(cols::reaction_target::fwico, five) +
                run(cols::reaction_target::e2, {"8.0000000", "9.0000000", "10.000000"})),
       {{2, "0"}}},
      {"wedge",
       make("wedge", cell_list{{1, "w"}, {2, "0"}} + run(cols::wedge::at, five) +
                         run(cols::wedge::fklwi, five) +
                         run(cols::wedge::thick_u0,
                             {"1.0000000", "2.0000000", "3.0000000", "2.7000000", "0.50000000"})),
       {}},
      {"matter",
       make("matter", cell_list{{1, "mat"}, {2, "0"}} + run(cols::matter::am, five) +
                          run(cols::matter::g2, five) + run(cols::matter::fenstr, five) +
                          cell_list{{cols::matter::density, "2.2500000"},
                                    {cols::matter::fchstr, "0.50000000"}}),
       {}},
      {"matter without a density",
       make("matter", cell_list{{1, "mat"}} + run(cols::matter::am, five) +
                          run(cols::matter::g2, five) + run(cols::matter::fenstr, five) +
                          cell_list{{cols::matter::density, "0.0000000"},
                                    {cols::matter::fchstr, "0.0000000"}}),
       {{cols::matter::density, "1"}}},
      {"fragment of mode 2",
       make("fragment", {{1, "f"},
                         {cols::fragment::mode, "2"},
                         {cols::fragment::count, "2"},
                         {cols::fragment::z(1), "50.000000"},
                         {cols::fragment::a(1), "132.00000"},
                         {cols::fragment::z(2), "49.000000"},
                         {cols::fragment::a(2), "131.00000"}}),
       {}},
      {"fragment of mode 1",
       make("fragment", {{1, "f"}, {cols::fragment::mode, "1"}, {cols::fragment::count, "25"}}),
       {}},
      {"table",
       make("table", {{1, "tb"},
                      {cols::table::count, "2"},
                      {cols::table::ev(1), "1.0000000"},
                      {cols::table::element(1), "2.0000000"},
                      {cols::table::ev(2), "3.0000000"},
                      {cols::table::element(2), "4.0000000"}}),
       {}},
      // The offset is not read, nor the values past the first n - 2.
      {"charge-states",
       make("charge-states", cell_list{{1, "cs"}, {6, "3"}, {cols::charge_states::count, "5"}} +
                                 run(cols::charge_states::value(0),
                                     {"1.0000000", "2.0000000", "3.0000000", "4.0000000"})),
       {{cols::charge_states::offset, " "}, {cols::charge_states::value(3), " "}}},
      {"cross sections from sigma1.cs",
       make("cross-section", {{cols::cross_section::mode, "0"}}),
       {{1, ""}}},
      {"cross sections from a file",
       make("cross-section", {{cols::cross_section::mode, "1"}, {4, "xs.dat"}}),
       {{1, ""}}},
      {"cross sections by parameters",
       make("cross-section", {{cols::cross_section::mode, "2"},
                              {cols::cross_section::count, "2"},
                              {cols::cross_section::z(1), "50"},
                              {cols::cross_section::a(1), "132"},
                              {cols::cross_section::sigma(1), "1.5000000"},
                              {cols::cross_section::z(2), "49"},
                              {cols::cross_section::a(2), "130"},
                              {cols::cross_section::sigma(2), "2.0000000"}}),
       {{1, ""}}},
      // A count of 0 is written as the line of mode 0.
      {"cross sections by no parameters",
       make("cross-section", {{cols::cross_section::mode, "2"}, {cols::cross_section::count, "0"}}),
       {{1, ""}, {cols::cross_section::mode, "0"}, {cols::cross_section::count, " "}}},
      {"primary-beam", make("primary-beam", {{1, "pb"}, {cols::primary_beam::option, "1"}}), {}},
      // The length is read from the decay line.
      {"in-flight-decay",
       make("in-flight-decay",
            cell_list{{1, "ifd"}, {2, "5.0000000"}} + run(cols::decay::length, five) +
                cell_list{{cols::decay::q, "6.0000000"}, {cols::decay::turn, "1"}}),
       {{1, ""}, {2, "1.0000000"}}},
      {"decay-in-magnet",
       make("decay-in-magnet", cell_list{{2, "1.0000000"}} + run(cols::decay::length, five) +
                                   cell_list{{cols::decay::q, "6.0000000"},
                                             {cols::decay::turn, "1"},
                                             {cols::decay::magnet_type, "2"},
                                             {cols::decay::a_ref, "132.00000"},
                                             {cols::decay::z_ref, "50"},
                                             {cols::decay::e_ref, "400.00000"},
                                             {cols::decay::param1, "0.0000000"},
                                             {cols::decay::param2, "1.0000000"}}),
       {{1, ""}}},
      {"cooler",
       make("cooler", {{1, "co"},
                       {cols::cooler::mode, "1"},
                       {cols::cooler::energy, "400.00000"},
                       {cols::cooler::sigma, "0.10000000"}}),
       {{1, ""}}},
      {"equilibrium_charge_states",
       make("equilibrium_charge_states", {{cols::equilibrium_charge_states::mode, "1"},
                                          {cols::equilibrium_charge_states::param1, "2.0000000"},
                                          {cols::equilibrium_charge_states::param2, "3.0000000"}}),
       {{1, ""}}},
      {"rand",
       make("rand", cell_list{{1, "r"}} + run(cols::rand::sigma_x, five) +
                        run(cols::rand::sigma_t, {"1.0000000", "2.0000000"})),
       {}},
      {"shift",
       make("shift", cell_list{{1, "sh"}} + run(cols::shift::dx, five) +
                         cell_list{{cols::shift::dtof, "9.0000000"}}),
       {}},
      {"save", make("save", {{1, "after target"}}), {}},
      {"expected-value", make("expected-value", {{1, "ev"}}), {}},
      {"reset", make("reset", {{1, "rs"}}), {}},
      // Histogram titles are not read.
      {"hbook1",
       make("hbook1", {{1, "h"},
                       {cols::hbook1::id, "10"},
                       {cols::hbook1::bins, "100"},
                       {cols::hbook1::x_min, "-10.000000"},
                       {cols::hbook1::x_max, "10.000000"},
                       {cols::hbook1::title, "x position"}}),
       {{1, " "}, {cols::hbook1::title, " "}}},
      {"hbook2",
       make("hbook2", {{1, "h"},
                       {cols::hbook2::x_id, "10"},
                       {cols::hbook2::x_bins, "100"},
                       {cols::hbook2::x_min, "-10.000000"},
                       {cols::hbook2::x_max, "10.000000"},
                       {cols::hbook2::y_id, "11"},
                       {cols::hbook2::y_bins, "50"},
                       {cols::hbook2::y_min, "0.0000000"},
                       {cols::hbook2::y_max, "1.0000000"},
                       {cols::hbook2::title, "x vs y"}}),
       {{1, ""}, {cols::hbook2::title, " "}}},
      {"read",
       make("read", {{1, "rd"},
                     {4, "beam.dat"},
                     {cols::read::beams, "1000"},
                     {cols::read::format, "1"},
                     {cols::read::save_point, "2"},
                     {cols::read::fragment_id, "3"},
                     {cols::read::ntuple_id, "4"}}),
       {}},
      {"loop", make("loop", {{1, "l"}, {cols::loop::count, "5"}}), {{1, ""}}},
      {"endloop", make("endloop", {{1, "el"}}), {{1, ""}}},
      {"end", make("end", {{1, "e"}}), {{1, ""}}},
      // The option string comes back with its line end as a blank.
      {"call",
       make("call", cell_list{{1, "c"}, {4, "libx.so"}, {5, "fn"}, {6, "opt1 opt2"}} +
                        run(cols::call::param(0), five) + run(cols::call::param(5), five) +
                        run(cols::call::param(10), five)),
       {{1, ""}, {6, "opt1 opt2 "}}},
  };
}

}  // namespace

TEST(RoundTrip, EachBlockComesBackAsTheFormatAllows) {
  for (const trip_case& c : single_row_cases()) {
    const std::vector<row_cells> got = trip({c.row});
    ASSERT_EQ(got.size(), 1u) << c.what;
    expect_row(got[0], changed(c.row, c.changes), c.what);
  }
}

TEST(RoundTrip, AllBlocksInOneFile) {
  std::vector<row_cells> rows;
  for (const trip_case& c : single_row_cases()) rows.push_back(c.row);
  const std::vector<row_cells> got = trip(rows);
  ASSERT_EQ(got.size(), rows.size());
  const std::vector<trip_case> cases = single_row_cases();
  for (std::size_t i = 0; i < got.size(); ++i)
    expect_row(got[i], changed(cases[i].row, cases[i].changes), cases[i].what);
  // The element ids are numbered afresh, the header row 1.
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(*got[i][COL_ID], std::to_string(i + 2));
}

TEST(RoundTrip, HeaderTitleGainsThePrefix) {
  const import_result r = import_engine_text(round_trip::write_rows({header("run")}, sections()));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(*r.rows[0][1], "*KOLVAR: run");
  EXPECT_EQ(*r.rows[0][3], " ");
}

TEST(RoundTrip, RowsThatChangeShape) {
  // An option row comes back as one row per line written; the matrix order
  // override is not written.
  namespace o = cols::option;
  std::vector<row_cells> got = trip({make("option", {{o::pmatrix, "1"},
                                                     {o::pcoll, "0"},
                                                     {o::listmode, "4"},
                                                     {o::electric, "0"},
                                                     {o::debug, "1"},
                                                     {o::clist, "0"},
                                                     {o::order, "2"}})});
  ASSERT_EQ(got.size(), 3u);
  const row_cells zeros =
      make("option",
           run(cols::option::pmatrix, {"0", "0", "0", "0", "0", "0", "0"}) + cell_list{{1, ""}});
  expect_row(got[0], changed(zeros, {{o::pmatrix, "1"}}), "option PMATRIX");
  expect_row(got[1], changed(zeros, {{o::listmode, "4"}}), "option LISTMODE");
  expect_row(got[2], changed(zeros, {{o::debug, "1"}}), "option DEBUG");
  // An option row without a line written is lost.
  EXPECT_TRUE(
      trip({make("option", run(cols::option::pmatrix, {"0", "0", "0", "0", "0", "0", "3"}))})
          .empty());
  // List mode 6 is written "tree", read as 1; 3 "kabro" is not read.
  got = trip({make("option", {{cols::option::listmode, "6"}}),
              make("option", {{cols::option::listmode, "3"}})});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(*got[0][o::listmode], "1");
  EXPECT_EQ(*got[1][o::listmode], "0");

  // A velto row of version 1 is written as two lines, read as two rows; the
  // first takes the spline form remembered so far (gzipped at the start).
  got = trip({make("velto", {{cols::velto::version, "1"}, {cols::velto::splines, "0"}})});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(*got[0][cols::velto::splines], "1");
  EXPECT_EQ(*got[1][cols::velto::splines], "0");
  for (const row_cells& r : got) EXPECT_EQ(*r[cols::velto::version], "1");
  got = trip({make("velto", {{cols::velto::version, "0"}, {cols::velto::splines, "1"}})});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(*got[0][cols::velto::version], "1");

  // EPAX versions 2 and 3 are not read; version 1's parameters come back
  // in their cells, with the version -1.
  EXPECT_TRUE(trip({make("epax", {{cols::epax::version, "1"}})}).empty());
  EXPECT_TRUE(trip({make("epax", {{cols::epax::version, "2"}})}).empty());
  got = trip({make("epax", {{cols::epax::version, "0"},
                            {cols::epax::normalization, "1.0000000"},
                            {cols::epax::u_heavy, "1.5000000"},
                            {cols::epax::u_light, "2.0000000"}})});
  ASSERT_EQ(got.size(), 1u);
  expect_row(got[0],
             make("epax", {{1, ""},
                           {cols::epax::version, "-1"},
                           {cols::epax::normalization, "1.0000000"},
                           {cols::epax::u_heavy, "1.5000000"},
                           {cols::epax::u_light, "2.0000000"}}),
             "epax");

  // RANDOMIZE lines and focus rows give no row.
  EXPECT_TRUE(trip({make("randomize", {{cols::randomize::seed, "7"}}), make("focus", {})}).empty());

  // More than 19 fragments or table entries: 19 pairs are written but n
  // lines read, so the block takes the lines after it and, at the end of
  // the file, is lost.
  cell_list pairs;
  for (int k = 1; k <= cols::fragment::pairs; ++k) {
    pairs.emplace_back(cols::fragment::z(k), "1.0000000");
    pairs.emplace_back(cols::fragment::a(k), "2.0000000");
  }
  EXPECT_TRUE(
      trip({make("fragment",
                 cell_list{{cols::fragment::mode, "2"}, {cols::fragment::count, "25"}} + pairs)})
          .empty());
  got = trip({make("fragment",
                   cell_list{{cols::fragment::mode, "2"}, {cols::fragment::count, "21"}} + pairs),
              make("end", {}), make("drift", {{2, "3.0000000"}}), make("save", {{1, "s"}})});
  ASSERT_EQ(got.size(), 2u);  // END and DRIFT went into the fragment
  EXPECT_EQ(*got[0][0], "fragment");
  EXPECT_EQ(*got[1][0], "save");
}

TEST(RoundTrip, CommentsAndDisabledRows) {
  // A comment row is written as one "*" line per text, each read as a row.
  std::vector<row_cells> got = trip({make("*", {{1, "note"},
                                                {2, "0"},
                                                {3, "no"},
                                                {cols::comment::line(0), ""},
                                                {cols::comment::line(1), "second"},
                                                {cols::comment::line(2), " "}})});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(*got[0][1], "note");
  EXPECT_EQ(*got[1][1], "second");
  EXPECT_EQ(*got[1][cols::comment::line(0)], "");

  // A disabled wrapped block comes back as a comment row named after its
  // keyword line, holding its value lines.
  got = trip({make("drift", {{2, "12.500000"}, {3, "no"}})});
  ASSERT_EQ(got.size(), 1u);
  expect_row(got[0],
             make("*", cell_list{{1, "DRIFT"}, {3, "no"}, {cols::comment::line(0), "12.500000"}} +
                           run(cols::comment::line(1), {"", "", "", "", "", "", "", "", ""})),
             "disabled drift");

  // Rows between "/*" and "*/" rows likewise; the markers with a blank
  // name leave no line; a disabled one-line block is a "*" line.
  got = trip({make("/*", {{3, "no"}}), make("save", {{1, "s"}}), make("*/", {{3, "no"}}),
              make("end", {{3, "no"}})});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(*got[0][1], "SAVE \"s\"");
  EXPECT_EQ(*got[1][1], "END");
  EXPECT_EQ(*got[1][3], "no");

  // A disabled bracketed block: an unnamed comment row.
  got = trip({make("cross-section", {{3, "no"}, {cols::cross_section::mode, "0"}})});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(*got[0][1], " ");
  EXPECT_EQ(*got[0][cols::comment::line(0)], "CROSS-SECTION ");
}

// Import -> write -> import -> write gives the same text after the title for
// every fixture that the file format lets round-trip, and the unstable ones
// are unstable for the reason named.
TEST(RoundTrip, FixturesAreStableWhereTheFormatAllows) {
  const std::filesystem::path dir = test_area_dir("engine/import");
  const std::vector<std::string> names = fixture_names(dir, ".in");
  ASSERT_GE(names.size(), 10u);
  int stable = 0;
  for (const std::string& n : names) {
    const std::vector<row_cells> r1 =
        round_trip::without_matrix_directories(import_engine_text(read_file(dir / n)).rows);
    bool ok = false;
    const std::string t1 = round_trip::write_rows(r1, sections(), &ok);
    EXPECT_TRUE(ok) << n;
    const import_result written = import_engine_text(t1);
    const std::vector<row_cells> r2 = written.rows;
    const std::string t2 = round_trip::write_rows(r2, sections(), &ok);
    const std::string why = round_trip::round_trip_unstable(r1);
    if (why.empty()) {
      ++stable;
      // What the writer wrote is all read: no line skipped or cut short.
      EXPECT_TRUE(written.problems.empty()) << n << "\n" << import_problem_lines("written", written);
      EXPECT_EQ(round_trip::after_title(t2), round_trip::after_title(t1)) << n;
      EXPECT_EQ(r2.size(), import_engine_text(t2).rows.size()) << n;
    }
  }
  EXPECT_GE(stable, 8);
  // The file as the writer would write it holds a call row first among the
  // rows that cannot come back the same.
  EXPECT_EQ(
      round_trip::round_trip_unstable(import_engine_text(read_file(dir / "y_writer_blocks.in")).rows),
      "the call option string gains a blank (row 34)");
}
