// The spectrometer drawing: golden pictures of small beam lines, the region
// rules, the labels' counters, and which row a click selects.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editors/core/element_columns.h"
#include "engine/core/beamline_drawing.h"
#include "engine_rows.h"
#include "ground/draw/record_device.h"

namespace {

// Runs draw_spectrometer on tables built in memory and checks what it leaves behind: the
// operations kept by a recording device, the corrected region, the recorded row positions and the
// row where the walk stopped. draw gathers these in one value, which the tests compare with a
// golden text or pick apart by kind of operation. The recorded positions are also the input of
// drawing_hit_row, so the click tests draw a line first. Pixel conversion is tested directly,
// without a table.
struct drawn {
  recording_device picture{620, 200};
  // Parentheses make kDrawingPositions zeros; braces would be read as a list of two numbers.
  std::vector<double> length = std::vector<double>(kDrawingPositions, 0.0);
  drawing_view view;
  int stop = 0;
};

// A negative end stands for the whole line: draw_spectrometer puts total in its place. The
// corrected region is written back into d.view, where the tests read it.
drawn draw(const memory_table& t, double total, double start = 0.0, double end = -1.0) {
  drawn d;
  d.view.start = start;
  d.view.end = end;
  d.stop = draw_spectrometer(t, total, d.view, d.length, d.picture, x11_drawing_palette());
  return d;
}

// The picture followed by the recorded row positions up to the end mark.
std::string dump(const drawn& d) {
  std::string s = dump_picture(d.picture);
  char line[96];
  std::snprintf(line, sizeof line, "region %.6f %.6f\n", d.view.start, d.view.end);
  s += line;
  for (int i = 0; i <= d.stop; ++i) {
    std::snprintf(line, sizeof line, "length[%d] %.6f\n", i, d.length[i]);
    s += line;
  }
  return s;
}

// Texts drawn, in order.
std::vector<std::string> texts(const recording_device& r) {
  std::vector<std::string> out;
  for (const draw_op& op : r.ops)
    if (op.kind == draw_op::TEXT) out.push_back(op.s);
  return out;
}

// The pointers lead into r.ops, so the recording must outlive the result and stay unchanged; a
// temporary picture would leave them dangling.
std::vector<const draw_op*> ops_of(const recording_device& r, draw_op::kind_t k) {
  std::vector<const draw_op*> out;
  for (const draw_op& op : r.ops)
    if (op.kind == k) out.push_back(&op);
  return out;
}

memory_table simple_line() {
  return table_of({header(), element("drift", "100"), element("target", "0"),
                   element("drift", "100"), element("end")});
}

TEST(Drawing, SimpleLine) {
  const drawn d = draw(simple_line(), 200.0);
  expect_golden("drawing_simple.golden", dump(d));
  // The drifts draw nothing; the target is a red outline of width 0 at 310;
  // the red axis runs from 10 to 610.
  const auto rects = ops_of(d.picture, draw_op::RECT);
  ASSERT_EQ(rects.size(), 1u);
  // Left, top, width, height. With 200 cm over 600 pixels the target at 100 cm lands at 10 + 100 *
  // 600 / 200 = 310.
  EXPECT_EQ(rects[0]->v, (std::vector<double>{310, 50, 0, 20}));
  const auto lines = ops_of(d.picture, draw_op::LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->v, (std::vector<double>{10, 60, 610, 60}));
}

// Every glyph once, a loop with expected-value points inside, rows that take
// no part, and rows after the end.
memory_table every_glyph() {
  return table_of({
      header(),
      element("beam", "0"),
      element("drift", "50"),
      element("coll", "0"),
      element("slit", "1"),
      element("br-slit", "1"),
      element("matrix", "40", "yes", {{cols::matrix::section, "3"}}),
      element("save", "0"),
      element("drift-in-gas", "20"),
      element("target", "2"),
      element("reaction-target", "1"),
      element("wedge", "0"),
      element("matter", "5"),
      element("call", "2"),
      element("in-flight-decay", "10"),
      element("decay-in-magnet", "10"),
      element("expected-value", "0"),
      element("stop", "0"),
      element("reset", "0"),
      element("rand", "0"),
      element("shift", "0"),
      element("cooler", "4"),
      element("drift", "13", "no"),
      element("/*", " ", "no"),
      element("target", "99"),
      element("*/", " ", "no"),
      element("loop", "0"),
      element("expected-value", "0"),
      element("matrix", "30", "yes", {{cols::matrix::section, "-1"}}),
      element("expected-value", "0"),
      element("endloop", "0"),
      element("expected-value", "0"),
      element("matrix", "10", "yes", {{cols::matrix::section, "29"}}),
      element("matrix", "10", "yes", {{cols::matrix::section, "abc"}}),
      element("drift", "20"),
      element("end"),
      element("drift", "30"),
      element("save", "0"),
  });
}

TEST(Drawing, EveryGlyph) {
  // 216 is the sum of the LENGTH cells up to end, without the disabled drift of 13 and the target
  // of 99 in the comment block.
  const drawn d = draw(every_glyph(), 216.0);
  expect_golden("drawing_every_glyph.golden", dump(d));
  // Each point inside the loop uses up two numbers: E2 takes 2 and 3, E4 takes 4 and 5, so the
  // first point after the loop is E6. LOOP comes after the labels inside the loop, and the save
  // behind end gets no S2.
  EXPECT_EQ(texts(d.picture),
            (std::vector<std::string>{"S1", "E1", "C", "E2", "E4", "LOOP", "E6"}));
  EXPECT_EQ(d.stop, 35);
  EXPECT_EQ(d.length[35], -1.0);
}

TEST(Drawing, ZoomedRegion) {
  const drawn d = draw(every_glyph(), 216.0, 60.0, 150.0);
  expect_golden("drawing_zoomed.golden", dump(d));
}

TEST(Drawing, RegionIsClampedAndOrdered) {
  const memory_table t = simple_line();
  struct region_case {
    double start, end, want_start, want_end;
  };
  // A negative end, or one beyond the line, becomes the total. This happens before the two are put
  // in order: 300 .. 900 first becomes 300 .. 200 and then 200 .. 300, so a start beyond the line
  // is not cut.
  for (const region_case& c : {region_case{0, -1, 0, 200}, region_case{0, -5, 0, 200},
                               region_case{0, 900, 0, 200}, region_case{150, 50, 50, 150},
                               region_case{300, 900, 200, 300}}) {
    drawn d = draw(t, 200.0, c.start, c.end);
    EXPECT_EQ(d.view.start, c.want_start) << c.start << " " << c.end;
    EXPECT_EQ(d.view.end, c.want_end) << c.start << " " << c.end;
  }
  // Exchanged: positions still count from 0 (the target at 100 cm sits in
  // the middle of 50 .. 150).
  const drawn d = draw(t, 200.0, 150.0, 50.0);
  const auto rects = ops_of(d.picture, draw_op::RECT);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->v[0], 310);
}

TEST(Drawing, RowsWithoutPartTakeThePositionOfTheNextElement) {
  const memory_table t =
      table_of({header(), element("drift", "10"), element("drift", "50", "no"),
                element("/*", " ", "no"), element("drift", "7"), element("*/", " ", "no"),
                element("target", "0"), element("end")});
  const drawn d = draw(t, 10.0);
  // The lengths 50 and 7 add nothing: rows 2 to 5 stand at 10, where the target in row 6 begins.
  // The end row gets the mark -1 instead of a position.
  const std::vector<double> want{0, 0, 10, 10, 10, 10, 10, -1};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(d.length[i], want[i]) << i;
}

TEST(Drawing, SavesOutsideTheRegionStillCount) {
  const memory_table t = table_of({header(), element("save"), element("drift", "50"),
                                   element("save"), element("drift", "50"), element("save"),
                                   element("drift", "50"), element("end")});
  // The saves stand at 0, 50 and 100 cm. Only the third is in the region, yet the first two have
  // moved the counter on.
  const drawn d = draw(t, 150.0, 90.0, 150.0);
  EXPECT_EQ(texts(d.picture), (std::vector<std::string>{"S3"}));
}

TEST(Drawing, ExpectedValuesInsideAVisibleLoopSkipOne) {
  const memory_table t = table_of(
      {header(), element("expected-value"), element("drift", "10"), element("loop"),
       element("expected-value"), element("drift", "10"), element("endloop"),
       element("expected-value"), element("drift", "10"), element("end")});
  const drawn d = draw(t, 30.0);
  EXPECT_EQ(texts(d.picture), (std::vector<std::string>{"E1", "E2", "LOOP", "E4"}));
}

TEST(Drawing, AnInvisibleLoopNeitherOpensNorClosesTheMark) {
  const memory_table t = table_of(
      {header(), element("loop"), element("drift", "100"), element("expected-value"),
       element("endloop"), element("drift", "100"), element("end")});
  const drawn d = draw(t, 200.0, 150.0, 200.0);
  EXPECT_TRUE(texts(d.picture).empty());
  // The expected-value point outside the region counts once.
  const memory_table t2 = table_of(
      {header(), element("loop"), element("expected-value"), element("drift", "100"),
       element("expected-value"), element("drift", "100"), element("end")});
  // The first point takes only number 1 because its loop was opened out of sight; inside a visible
  // loop it would use up 2 as well and the second point would be E3.
  const drawn d2 = draw(t2, 200.0, 50.0, 200.0);
  EXPECT_EQ(texts(d2.picture), (std::vector<std::string>{"E2"}));
}

TEST(Drawing, ZeroWidthRegionDrawsOnlyTheBackground) {
  const memory_table t = simple_line();
  // The scale divides by end minus start, which is 0 here, so neither the axis nor an element can
  // be placed.
  const drawn d = draw(t, 200.0, 100.0, 100.0);
  EXPECT_TRUE(ops_of(d.picture, draw_op::LINE).empty());
  EXPECT_TRUE(ops_of(d.picture, draw_op::RECT).empty());
  EXPECT_EQ(ops_of(d.picture, draw_op::FILL_RECT).size(), 1u);
  EXPECT_EQ(d.length[2], 100.0);  // positions are still recorded
}

TEST(Drawing, HugeCoordinatesStayNearThePicture) {
  const memory_table t =
      table_of({header(), element("target", "1e300"),
                element("matrix", "1e300", "yes", {{cols::matrix::section, "1"}}),
                element("save", "0"), element("end")});
  // The region is about 2e285 cm wide, so a point at 0 would map to roughly -3e17 pixels, far
  // outside the range of a 32-bit int.
  const drawn d = draw(t, 2e300, 1e300 - 1e285, 1e300 + 1e285);
  for (const draw_op& op : d.picture.ops) {
    if (op.kind != draw_op::LINE && op.kind != draw_op::RECT && op.kind != draw_op::FILL_RECT &&
        op.kind != draw_op::TEXT)
      continue;
    for (double v : op.v) {
      EXPECT_GE(v, -1024.0 - 2048.0);
      EXPECT_LE(v, 1644.0 + 2048.0);
    }
  }
}

TEST(Drawing, TheWalkStopsBeforeASmallStoreOverflows) {
  memory_table t;
  for (int i = 0; i < 10; ++i) t.insert_row(i, element("drift", "1"));
  std::vector<double> store(5, 7.0);
  recording_device r(620, 200);
  drawing_view v;
  // Five slots hold four positions and the end mark. The mark needs the last slot, or a reader of
  // the positions would not know where they stop.
  EXPECT_EQ(draw_spectrometer(t, 10.0, v, store, r, x11_drawing_palette()), 4);
  EXPECT_EQ(store, (std::vector<double>{0, 1, 2, 3, -1}));
}

TEST(Drawing, PixelMapping) {
  // 100 cm over 600 pixels gives 6 pixels per cm, to which the left margin of 10 is added.
  const drawing_view v{50.0, 150.0, 600, 200};
  EXPECT_EQ(drawing_x(v, 50.0), 10);
  EXPECT_EQ(drawing_x(v, 150.0), 610);
  EXPECT_EQ(drawing_x(v, 100.1), 310);  // 310.6 truncated
  EXPECT_EQ(drawing_x(v, 49.9), 9);     // 9.4 truncated toward zero
  EXPECT_EQ(drawing_x(v, 48.0), -2);    // -2.0
  // Rounding down would give -2 here; the two ways differ only for negative results.
  EXPECT_EQ(drawing_x(v, 48.1), -1);    // -1.4 truncated toward zero
  EXPECT_DOUBLE_EQ(drawing_z(v, 310.0), 100.0);
  EXPECT_DOUBLE_EQ(drawing_z(v, 10.0), 50.0);
  // The way back is not limited to the region: a click in the left margin gives a position before
  // start, here about 48.33.
  EXPECT_DOUBLE_EQ(drawing_z(v, 0.0), 50.0 - 10.0 / 6.0);
}

struct hit_case {
  const char* name;
  double z;
  int row;
};

TEST(Drawing, ClickSelectsTheElementUnderIt) {
  // 0 header, 1 drift 100, 2 target, 3 drift 100, 4 end.
  const drawn plain = draw(simple_line(), 200.0);
  // The recorded positions are 0, 0, 100, 100, -1. A row is hit when z lies below the position of
  // the row after it: 50 is not below the 0 of row 1 but below the 100 of row 2, which gives row
  // 1. From 100 on only the end mark follows, so nothing is hit. -5 is already below the position
  // of row 1 and gives the header.
  for (const hit_case& c : {hit_case{"inside the first drift", 50.0, 1},
                            hit_case{"just before the target", 99.9, 1},
                            hit_case{"on the target (length 0)", 100.0, -1},
                            hit_case{"on the last element before end", 150.0, -1},
                            hit_case{"beyond the line", 500.0, -1},
                            hit_case{"left of the line", -5.0, 0}})
    EXPECT_EQ(drawing_hit_row(plain.length, c.z), c.row) << c.name;

  // A disabled row between the last element and "end" makes it selectable.
  const drawn with_disabled =
      draw(table_of({header(), element("drift", "100"), element("target", "0"),
                     element("drift", "100"), element("drift", "5", "no"), element("end")}),
           200.0);
  // The disabled row 4 is recorded at 200, so row 3 now has a following position above 150.
  EXPECT_EQ(drawing_hit_row(with_disabled.length, 150.0), 3);

  // Nothing drawn yet: the end mark stands at the start.
  std::vector<double> none(kDrawingPositions, 0.0);
  none[0] = -1.0;
  EXPECT_EQ(drawing_hit_row(none, -5.0), -1);
  EXPECT_EQ(drawing_hit_row(std::vector<double>{}, 1.0), -1);
}

}  // namespace
