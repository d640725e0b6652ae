// The reader against every histogram file written by genuine HBOOK, figure by
// figure, using the manifest of what HBOOK itself reported for each file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plots/histo/hbook_reader.h"
#include "plots/histo/histogram.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

fs::path fixture_dir() { return hbook_fixture_dir(); }

struct id_block {
  int id = 0;
  std::map<std::string, std::string> v;
};
struct dir_block {
  std::string directory;
  int nids = 0;
  std::vector<int> ids;
  std::vector<id_block> blocks;
};
struct section {
  std::string file, read_with;
  std::map<std::string, std::string> v;
  std::vector<dir_block> dirs;
};

std::vector<section> parse_manifest(const fs::path& p) {
  std::ifstream in(p);
  std::vector<section> out;
  std::string line;
  while (std::getline(in, line)) {
    auto c = line.find(": ");
    if (c == std::string::npos) continue;
    std::string k = line.substr(0, c), v = line.substr(c + 2);
    if (k == "file") {
      out.push_back({});
      out.back().file = v;
    } else if (out.empty()) {
      continue;
    } else if (k == "read_with") {
      out.back().read_with = v;
    } else if (k == "directory") {
      out.back().dirs.push_back({});
      out.back().dirs.back().directory = v;
    } else if (k == "nids") {
      out.back().dirs.back().nids = std::stoi(v);
    } else if (k == "ids") {
      std::istringstream s(v);
      int id;
      while (s >> id) out.back().dirs.back().ids.push_back(id);
    } else if (k == "id") {
      out.back().dirs.back().blocks.push_back({});
      out.back().dirs.back().blocks.back().id = std::stoi(v);
    } else if (!out.back().dirs.empty() && !out.back().dirs.back().blocks.empty()) {
      out.back().dirs.back().blocks.back().v[k] = v;
    } else {
      out.back().v[k] = v;
    }
  }
  return out;
}

std::vector<float> floats(const std::string& s) {
  std::vector<float> v;
  std::istringstream in(s);
  std::string t;
  while (in >> t) v.push_back(std::strtof(t.c_str(), nullptr));
  return v;
}

float one_float(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Values HBOOK stored or derived with one rounding must match to the bit;
// the statistics HBOOK sums in its own order are allowed a few units in the
// last place.
void expect_same(const std::vector<float>& want, const std::vector<float>& got,
                 const std::string& what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  for (std::size_t k = 0; k < want.size(); ++k)
    ASSERT_EQ(want[k], got[k]) << what << " [" << k << "]";
}

void expect_close(float want, float got, const std::string& what) {
  EXPECT_NEAR(want, got, 4e-7 * std::fabs(want) + 1e-30) << what;
}

// Checks one manifest block against a histogram; returns the figures checked.
int check_block(const id_block& b, const histogram& h) {
  int checked = 0;
  const std::string who = "id " + std::to_string(b.id) + " ";
  auto has = [&](const char* k) { return b.v.count(k) != 0; };
  auto get = [&](const char* k) { return b.v.at(k); };
  EXPECT_EQ(h.id, b.id);
  EXPECT_EQ(std::stoi(get("kind")), histogram_kind_of(h)) << who;
  ++checked;
  {
    std::istringstream s(get("kind_bits"));
    for (int bit = 0; bit < 31; ++bit) {
      int v;
      s >> v;
      EXPECT_EQ(v, static_cast<int>((h.status >> bit) & 1u)) << who << "bit " << bit + 1;
    }
    ++checked;
  }
  EXPECT_EQ(get("title"), h.title) << who;
  EXPECT_EQ(std::stoul(get("title_length")), h.title.size()) << who;
  EXPECT_EQ(get("title79"), trim_right(h.title.substr(0, 79))) << who;
  EXPECT_EQ(std::stoul(get("nwt")), (h.title.size() + 3) / 4) << who;
  EXPECT_EQ(std::stoi(get("entries")), h.entries) << who;
  checked += 5;
  const int kind = histogram_kind_of(h);
  if (kind == KIND_NTUPLE) return checked;
  EXPECT_EQ(std::stoi(get("nx")), h.nx) << who;
  EXPECT_EQ(one_float(get("xmin")), h.xmin) << who;
  EXPECT_EQ(one_float(get("xmax")), h.xmax) << who;
  checked += 3;
  if (kind == KIND_2D) {
    EXPECT_EQ(std::stoi(get("ny")), h.ny) << who;
    EXPECT_EQ(one_float(get("ymin")), h.ymin) << who;
    EXPECT_EQ(one_float(get("ymax")), h.ymax) << who;
    std::vector<float> in;
    for (int j = 1; j <= h.ny; ++j)
      for (int i = 1; i <= h.nx; ++i) in.push_back(cell_content(h, i, j));
    expect_same(floats(get("contents")), in, who + "contents");
    for (int j = 0; j <= h.ny + 1; ++j) {
      std::vector<float> row;
      for (int i = 0; i <= h.nx + 1; ++i) row.push_back(cell_content(h, i, j));
      expect_same(floats(get(("row_with_border." + std::to_string(j)).c_str())), row,
                  who + "row " + std::to_string(j));
    }
    EXPECT_EQ(one_float(get("hsum")), histogram_sum(h)) << who;
    return checked + 6 + h.ny + 2;
  }
  std::vector<float> c, e, edges;
  for (int i = 1; i <= h.nx; ++i) {
    c.push_back(channel_content(h, i));
    e.push_back(channel_error(h, i));
  }
  for (int i = 1; i <= h.nx + 1; ++i) edges.push_back(bin_low_edge(h, i));
  expect_same(floats(get("contents")), c, who + "contents");
  expect_same(floats(get("errors")), e, who + "errors");
  expect_same(floats(get("bin_low_edges_and_xmax")), edges, who + "edges");
  EXPECT_EQ(one_float(get("underflow")), channel_content(h, 0)) << who;
  EXPECT_EQ(one_float(get("overflow")), channel_content(h, h.nx + 1)) << who;
  EXPECT_EQ(one_float(get("hsum")), histogram_sum(h)) << who;
  auto st = floats(get("hstati_mean_rms_neff"));
  histogram_statistics s = statistics_of(h);
  expect_close(st.at(0), s.mean_x, who + "mean");
  expect_close(st.at(1), s.rms_x, who + "rms");
  EXPECT_EQ(st.at(2), static_cast<float>(s.entries)) << who << "neff";
  checked += 9;
  (void)has;
  return checked;
}

const char* kFiles[] = {"two", "kinds", "many", "subdir", "longtitle", "cycles", "big", "order"};

class manifest : public ::testing::TestWithParam<const char*> {};

TEST_P(manifest, every_figure_matches) {
  const fs::path file = fixture_dir() / (std::string(GetParam()) + ".hbk");
  auto sections = parse_manifest(file.string() + ".txt");
  ASSERT_FALSE(sections.empty()) << "no manifest " << file.string() << ".txt";
  int figures = 0;
  for (const section& sec : sections) {
    SCOPED_TRACE(sec.read_with);
    EXPECT_EQ("0", sec.v.at("iquest1_after_read"));
    if (sec.read_with == "HRGET(0,file,' ')") {
      // The library call the program makes: everything in memory afterwards.
      histogram_memory m;
      histogram_limit(m, 500000);
      std::vector<std::string> diag;
      load_hbook_file(m, file.string(), 0, diag);
      EXPECT_TRUE(diag.empty()) << diag.front();
      ASSERT_EQ(1u, sec.dirs.size());
      EXPECT_EQ("//PAWC", sec.dirs[0].directory);
      EXPECT_EQ(sec.dirs[0].ids, histogram_ids(m));
      EXPECT_EQ(sec.dirs[0].nids, static_cast<int>(m.histograms.size()));
      for (const id_block& b : sec.dirs[0].blocks) {
        const histogram* h = find_histogram(m, b.id);
        ASSERT_NE(nullptr, h) << b.id;
        figures += check_block(b, *h);
      }
    } else {
      // Straight from the reader: with the file left open HBOOK still holds
      // the n-tuples; option T walks the subdirectories.
      hbook_read_options o;
      o.subdirectories = sec.read_with == "HRGET(0,file,'T')";
      hbook_file f = read_hbook_file(file.string(), o);
      EXPECT_TRUE(f.diagnostics.empty()) << f.diagnostics.front();
      for (const dir_block& d : sec.dirs) {
        std::map<int, const histogram*> in_dir;
        for (const hbook_object& ob : f.objects)
          if ("//PAWC" + (ob.directory.empty() ? "" : "/" + ob.directory) == d.directory)
            in_dir[ob.hist.id] = &ob.hist;
        std::vector<int> ids;
        for (auto& [id, h] : in_dir) ids.push_back(id);
        EXPECT_EQ(d.ids, ids) << d.directory;
        for (const id_block& b : d.blocks) {
          ASSERT_TRUE(in_dir.count(b.id)) << b.id;
          figures += check_block(b, *in_dir[b.id]);
        }
      }
    }
  }
  EXPECT_GT(figures, 0);
}

INSTANTIATE_TEST_SUITE_P(fixtures, manifest, ::testing::ValuesIn(kFiles));

// The highest cycle is the one read, and the cycle number comes with it.
TEST(hbook_reader, reads_highest_cycle) {
  hbook_file f = read_hbook_file((fixture_dir() / "cycles.hbk").string());
  ASSERT_EQ(2u, f.objects.size());
  EXPECT_EQ(1, f.objects[0].hist.id);
  EXPECT_EQ(2, f.objects[0].cycle);
}

// Keys come in file order; memory lists them sorted.
TEST(hbook_reader, keys_in_file_order) {
  hbook_file f = read_hbook_file((fixture_dir() / "order.hbk").string());
  std::vector<int> ids;
  for (auto& o : f.objects) ids.push_back(o.hist.id);
  EXPECT_EQ((std::vector<int>{30, 10, -5, 20, 7}), ids);
}

std::vector<unsigned char> bytes_of(const fs::path& p) {
  const std::string bytes = read_test_file(p);
  return {bytes.begin(), bytes.end()};
}

// Damaged files: whatever can be read is returned, the rest reported, and
// nothing outside the bytes is touched (the sanitizer build checks that).
TEST(hbook_reader, truncated_files_keep_what_was_read) {
  auto all = bytes_of(fixture_dir() / "big.hbk");
  // Cut after record 6: id 1 (records 4..6) is whole, id 2 is not.
  std::vector<unsigned char> cut(all.begin(), all.begin() + 6 * 4096);
  hbook_file f = read_hbook(cut);
  ASSERT_EQ(1u, f.objects.size());
  EXPECT_EQ(1, f.objects[0].hist.id);
  EXPECT_EQ(3000, f.objects[0].hist.nx);
  EXPECT_FALSE(f.diagnostics.empty());
  // Every length from 0 to the whole file reads without harm.
  for (std::size_t n = 0; n <= all.size(); n += 509) {
    std::vector<unsigned char> part(all.begin(), all.begin() + static_cast<long>(n));
    hbook_file g = read_hbook(part);
    EXPECT_LE(g.objects.size(), 2u);
    if (g.objects.size() < 2) {
      EXPECT_FALSE(g.diagnostics.empty()) << n;
    }
  }
}

TEST(hbook_reader, not_hbook) {
  std::string text = "this is no histogram file\n";
  std::vector<unsigned char> b(text.begin(), text.end());
  hbook_file f = read_hbook(b);
  EXPECT_TRUE(f.objects.empty());
  ASSERT_EQ(1u, f.diagnostics.size());
  EXPECT_EQ("not an HBOOK file", f.diagnostics[0]);
  EXPECT_TRUE(read_hbook({}).objects.empty());
  hbook_file missing = read_hbook_file("/nonexistent/x.hbk");
  EXPECT_TRUE(missing.objects.empty());
  EXPECT_FALSE(missing.diagnostics.empty());
}

// Corrupt words anywhere in a file: each one alone, over a whole fixture.
TEST(hbook_reader, corrupt_words_never_crash) {
  auto all = bytes_of(fixture_dir() / "two.hbk");
  for (std::size_t k = 4096; k + 4 <= all.size(); k += 4) {
    auto bad = all;
    bad[k] ^= 0xFF;
    bad[k + 3] ^= 0x5A;
    hbook_file f = read_hbook(bad);
    EXPECT_LE(f.objects.size(), 2u);
  }
}

}  // namespace

namespace {

// A file of our own with 64-word records (HBOOK's own files use 1024): the
// record length is found from the directory, as RZ finds it. It holds id 42
// "seed lrec64", 4 bins from -2 to 2, 7 entries.
TEST(hbook_reader, record_length_found_from_the_directory) {
  hbook_file f = read_hbook_file((test_area_dir("plots/histo") / "y_lrec64.hbk").string());
  EXPECT_TRUE(f.diagnostics.empty());
  ASSERT_EQ(1u, f.objects.size());
  const histogram& h = f.objects[0].hist;
  EXPECT_EQ(42, h.id);
  EXPECT_EQ("seed lrec64", h.title);
  EXPECT_EQ(4, h.nx);
  EXPECT_EQ(-2.0f, h.xmin);
  EXPECT_EQ(7, h.entries);
  EXPECT_EQ(1.0f, channel_content(h, 0));
  EXPECT_EQ((std::vector<float>{2, 4, 0.5f, 3}),
            (std::vector<float>{channel_content(h, 1), channel_content(h, 2),
                                channel_content(h, 3), channel_content(h, 4)}));
  EXPECT_EQ(2.0f, channel_content(h, 5));
}

// The canonical text of the same file, as the dump program prints it.
TEST(hbook_reader, dump_of_the_lrec64_file) {
  const fs::path file = test_area_dir("plots/histo") / "y_lrec64.hbk";
  expect_golden_file(file.string() + ".golden",
                     dump_hbook(read_hbook_file(file.string(), {.subdirectories = true})));
}

}  // namespace

namespace {

// Files the fuzzer once found harmful; each must be read without harm and
// reported.
TEST(hbook_reader, refused_files) {
  fs::path dir = test_area_dir("plots/histo");
  int seen = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind("n_", 0) != 0) continue;
    ++seen;
    hbook_file f = read_hbook_file(e.path().string());
    EXPECT_FALSE(f.diagnostics.empty()) << name;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
