// The element registry: every element type is registered and has an entry in
// every per-type table unless it is declared to go without it.
#include "engine/core/element_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(ElementRegistry, OneRecordPerTypeInTheDispatchersOrder) {
  const std::vector<element_record>& records = element_records();
  // Has to stop the test on a mismatch, because the loop indexes both lists up to kElementTypes.
  ASSERT_EQ(static_cast<int>(records.size()), kElementTypes);
  for (int i = 0; i < kElementTypes; ++i) {
    EXPECT_STREQ(records[i].keyword(), element_types()[i].keyword);
    // Compares addresses: the lookup returns the record inside the list, not a copy. For an
    // unknown or empty keyword it returns null, so callers that dereference the result at once
    // need a keyword that exists.
    EXPECT_EQ(element_record_of(element_types()[i].keyword), &records[i]);
  }
  EXPECT_EQ(element_record_of("no-such-type"), nullptr);
  EXPECT_EQ(element_record_of(""), nullptr);
}

TEST(ElementRegistry, TheListNamesEachTypeOnce) {
  const std::vector<std::string> listed = registered_keywords();
  // The right count, no unknown keyword and no duplicate together prove that the list and the
  // types match one to one.
  EXPECT_EQ(static_cast<int>(listed.size()), kElementTypes);
  for (const std::string& k : listed) {
    EXPECT_NE(element_record_of(k), nullptr) << k << ": registered but no element type";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), k), 1) << k;
  }
}

// Walks every type and every table: a missing entry fails naming both.
TEST(ElementRegistry, EveryTypeHasEveryTableItDoesNotGoWithout) {
  for (const element_record& r : element_records())
    for (const std::string& gap : registry_gaps(r)) ADD_FAILURE() << gap;
}

TEST(ElementRegistry, TheCheckReportsAPlantedGap) {
  // A copy, so the planted gaps stay out of the shared records. The assertion below shows that it
  // starts without gaps, so the one reported is the planted one.
  element_record save = *element_record_of("save");
  ASSERT_TRUE(registry_gaps(save).empty());
  save.glyph = nullptr;
  EXPECT_EQ(registry_gaps(save), std::vector<std::string>{"save: no glyph"});

  element_record drift = *element_record_of("drift");
  drift.writer = nullptr;
  drift.spellings.clear();
  // Gaps come in the order of the check and not of the damage: the writer was removed first but is
  // reported second.
  EXPECT_EQ(registry_gaps(drift),
            (std::vector<std::string>{"drift: no spellings", "drift: no writer block"}));

  // Declaring absent what is there is a fault too: the data must say the truth.
  element_record matrix = *element_record_of("matrix");
  matrix.without.push_back(element_table::length_rule);
  EXPECT_EQ(registry_gaps(matrix),
            std::vector<std::string>{"matrix: length rule declared absent but present"});

  element_record unlisted = *element_record_of("beam");
  unlisted.registered = false;
  EXPECT_TRUE(contains(registry_gaps(unlisted), "beam: no registry entry"));
}

TEST(ElementRegistry, RecordsReachEachTable) {
  const element_record& m = *element_record_of("matrix");
  EXPECT_STREQ(m.type->title, "MATRIX");
  EXPECT_TRUE(contains(m.spellings, "magnet"));
  // Each pointer is asserted before it is followed, since a record may lack that table.
  ASSERT_NE(m.insert, nullptr);
  EXPECT_STREQ(m.insert->menu_label, "matrix");
  ASSERT_NE(m.panel, nullptr);
  EXPECT_EQ(m.panel->keyword, "matrix");
  ASSERT_NE(m.defaults, nullptr);
  for (element_table t :
       {element_table::writer_block, element_table::reader_layout, element_table::tuning_rule,
        element_table::glyph, element_table::length_rule})
    EXPECT_TRUE(m.has(t)) << element_table_name(t);

  // Types whose lines the importer reads under another keyword.
  EXPECT_TRUE(contains(element_record_of("hbook2")->spellings, "hbook"));
  EXPECT_TRUE(contains(element_record_of("randomize")->spellings, "random-init"));
  EXPECT_TRUE(contains(element_record_of("option")->spellings, "debug"));
  EXPECT_TRUE(contains(element_record_of("velto")->spellings, "velto_splines_ascii"));
  // An empty list is reported as a gap unless the record declares that it goes without spellings,
  // so this type has to declare it.
  EXPECT_TRUE(element_record_of("focus")->spellings.empty());
}
