/*
 * Decodes HBOOK files into histograms and puts those of the top directory into histogram memory.
 * find_layout settles byte order and record length, read_directory walks the key table and the
 * subdirectories, gather joins an object's words from its records, and decode_object finds the
 * banks in them and fills a histogram. Problems become diagnostics: a bad object is skipped and
 * reading goes on with the next key, so a damaged file can still give part of its contents.
 */
#include "plots/histo/hbook_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>

#include "ground/text/escaped_text.h"
#include "ground/text/text_file.h"

namespace {

using u32 = std::uint32_t;

// The file as fixed-length records of 32-bit words. Word and record numbers
// are 1-based, as the RZ structures count them.
struct rz_file {
  // A view only: the caller's bytes must outlive the reader.
  std::span<const unsigned char> bytes;
  bool big_endian = true;
  std::size_t lrec = 1024;  // words per record

  std::size_t word_count() const { return bytes.size() / 4; }

  // Checks no bounds; callers compare the index with word_count() first.
  u32 word_at(std::size_t index0) const {  // 0-based word of the file
    const unsigned char* p = bytes.data() + index0 * 4;
    if (big_endian)
      return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
    return (u32(p[3]) << 24) | (u32(p[2]) << 16) | (u32(p[1]) << 8) | u32(p[0]);
  }

  // Appends the words of record n that the file holds (a last record cut
  // short gives fewer); false when the record lies beyond the end.
  bool append_record(u32 n, std::vector<u32>& out) const {
    if (n < 1) return false;
    std::size_t first = (static_cast<std::size_t>(n) - 1) * lrec;
    if (first >= word_count()) return false;
    std::size_t end = std::min(first + lrec, word_count());
    for (std::size_t k = first; k < end; ++k) out.push_back(word_at(k));
    return true;
  }
};

// Text of a word as the file holds it, left to right.
std::string word_text(u32 w) {
  std::string s(4, ' ');
  // The high byte comes first: 0x48494431 gives HID1.
  for (int b = 0; b < 4; ++b) s[static_cast<std::size_t>(b)] = static_cast<char>((w >> (24 - 8 * b)) & 0xFF);
  return s;
}

// Text words are stored in file byte order whatever the byte order of the
// numbers, so a little-endian file's words are turned back first.
u32 text_word(const rz_file& f, u32 w) {
  if (f.big_endian) return w;
  // Swaps the bytes: HID1 read from a little-endian file arrives as 0x31444948 and leaves as
  // 0x48494431.
  return (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24);
}

float as_float(u32 w) {
  // Takes over the bit pattern, so 0x3F800000 becomes 1.0; a cast would convert the number
  // instead.
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

int as_int(u32 w) { return static_cast<int>(static_cast<std::int32_t>(w)); }

// Names of directories are packed six bits a character.
std::string rz_name(const std::vector<u32>& words, std::size_t length) {
  static const char* table =
      " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/()$= ,.#'!:\"_]&@?[>< ^;%";
  std::string s;
  for (std::size_t c = 0; c < length && c / 4 < words.size(); ++c) {
    // The first character of a word sits in its lowest six bits: a word of 129 is 1 + 2 * 64 and
    // starts with AB.
    u32 v = (words[c / 4] >> (6 * (c % 4))) & 0x3F;
    s += v < std::strlen(table) ? table[v] : '?';
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Words looked at so far; a damaged file can point many keys at the same
// large area, so reading stops once every word has been looked at a few times.
struct budget {
  std::size_t left;
  bool take(std::size_t n) {
    if (n > left) {
      // Left at zero as a mark: read_directory tells by it that the budget ran out and not that
      // one object was bad.
      left = 0;
      return false;
    }
    left -= n;
    return true;
  }
};

struct reader {
  rz_file f;
  hbook_read_options options;
  hbook_file out;
  budget work{0};
  std::set<u32> directories_seen;

  void problem(const std::string& s) { out.diagnostics.push_back(s); }

  bool find_layout();
  void read_directory(u32 first_record, const std::string& path, int depth);
  bool gather(u32 ir1, u32 ip1, u32 ir2, u32 nw, std::vector<u32>& obj);
  void decode_object(const std::vector<u32>& obj, int id, int cycle, const std::string& path);
};

// Record 2 begins the top directory. A layout is right when its word LB (25)
// lies in the record, word LB+1 repeats the record length, and NRD (at LD, 24)
// times the record length is LE (30).
bool reader::find_layout() {
  // Big-endian is tried first with every length, then little-endian; the first plausible layout
  // wins.
  for (bool big : {true, false}) {
    f.big_endian = big;
    auto plausible = [&](std::size_t l) {
      std::size_t base = l;  // word l+1 of the file (1-based) is word 1 of record 2
      auto w = [&](std::size_t k) -> u32 { return f.word_at(base + k - 1); };
      if (base + 30 > f.word_count()) return false;
      u32 lb = w(25), ld = w(24);
      // lb stays below l, so word lb + 1 is still inside the record.
      if (lb < 1 || lb >= l || ld < 1 || ld > l) return false;
      if (base + lb + 1 > f.word_count() || base + ld > f.word_count()) return false;
      if (w(lb + 1) != l) return false;
      return static_cast<std::uint64_t>(w(ld)) * l == w(30);
    };
    if (plausible(1024)) {
      f.lrec = 1024;
      return true;
    }
    for (std::size_t l = 64; l <= 8192; ++l)
      if (l != 1024 && plausible(l)) {
        f.lrec = l;
        return true;
      }
  }
  f.big_endian = true;
  return false;
}

// Collects nw words starting at word ip1 of record ir1, then from record ir2 and those following
// it. With 1024-word records, ip1 1000 and nw 2000, it takes 25 words from ir1, 1024 from ir2 and
// 951 from ir2 + 1. It succeeds only with exactly nw words.
bool reader::gather(u32 ir1, u32 ip1, u32 ir2, u32 nw, std::vector<u32>& obj) {
  obj.clear();
  // decode_object reads three header words unchecked, so shorter objects are refused here.
  if (ip1 < 1 || ip1 > f.lrec || nw < 3) return false;
  // An impossible count is refused before take, so it does not use up the budget for the objects
  // after it.
  if (nw > f.word_count() || !work.take(nw)) return false;
  std::size_t first = (static_cast<std::size_t>(ir1) - 1) * f.lrec + (ip1 - 1);
  if (ir1 < 1 || first >= f.word_count()) return false;
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(ir1) * f.lrec, f.word_count());
  for (std::size_t k = first; k < end && obj.size() < nw; ++k) obj.push_back(f.word_at(k));
  // The file ended inside this record; going on at ir2 would close the gap and shift all later
  // words.
  if (obj.size() < nw && end < static_cast<std::size_t>(ir1) * f.lrec) return false;  // cut short
  for (u32 r = ir2; obj.size() < nw; ++r) {
    if (r < 1) return false;
    std::size_t rf = (static_cast<std::size_t>(r) - 1) * f.lrec;
    if (rf >= f.word_count()) return false;
    std::size_t re = std::min(rf + f.lrec, f.word_count());
    for (std::size_t k = rf; k < re && obj.size() < nw; ++k) obj.push_back(f.word_at(k));
    if (obj.size() < nw && re < rf + f.lrec) return false;
  }
  return true;
}

void reader::read_directory(u32 first_record, const std::string& path, int depth) {
  const std::string where = path.empty() ? "top directory" : "directory " + path;
  // insert reports whether the record is new, so a directory is read once even when two tables
  // point to it; the depth limit bounds the recursion.
  if (depth > 64 || !directories_seen.insert(first_record).second) {
    problem(where + ": directory loop");
    return;
  }
  // The directory's records joined end to end. The pointers inside it count words from 1 over the
  // whole of it, which is what D takes.
  std::vector<u32> d;
  if (!f.append_record(first_record, d) || !work.take(f.lrec)) {
    problem(where + ": record " + std::to_string(first_record) + " missing");
    return;
  }
  // Fails without touching v when k lies outside the words gathered so far; d grows below, and D
  // sees the growth.
  auto D = [&](std::size_t k, u32& v) {
    if (k < 1 || k > d.size()) return false;
    v = d[k - 1];
    return true;
  };
  u32 ld = 0, nrd = 0;
  if (!D(24, ld) || !D(ld, nrd) || nrd < 1 ||
      static_cast<std::size_t>(nrd) > f.word_count() / f.lrec + 1) {
    problem(where + ": bad record list");
    return;
  }
  // Starts at 2 because word ld + 1 stands for the first record, already in d.
  for (u32 p = 2; p <= nrd; ++p) {
    u32 r = 0;
    if (!D(static_cast<std::size_t>(ld) + p, r)) break;
    std::size_t before = d.size();
    if (!work.take(f.lrec) || !f.append_record(r, d)) {
      problem(where + ": record " + std::to_string(r) + " missing");
      break;
    }
    if (d.size() - before < f.lrec) break;  // the file ends inside it
  }
  if (d.size() < static_cast<std::size_t>(nrd) * f.lrec)
    problem(where + ": directory incomplete, keys beyond its end are lost");

  u32 format = 0, lk = 0, nkeys = 0, nwkey = 0;
  D(16, format);
  if (!D(27, lk) || !D(31, nkeys) || !D(32, nwkey) || nwkey < 1 || nwkey > 100) {
    problem(where + ": bad key table");
    return;
  }
  // A cycle entry is read as four packed words in format 0 and seven otherwise.
  std::size_t cycle_words = format == 0 ? 4 : 7;
  for (std::size_t i = 0; i < nkeys; ++i) {
    // Each key takes nwkey + 1 words, a pointer to its cycle and then the key itself: with lk 101
    // and nwkey 2, the third key starts at 107.
    std::size_t e = lk + i * (static_cast<std::size_t>(nwkey) + 1);
    u32 lcyc = 0, key1 = 0, key2 = 0;
    if (!D(e, lcyc) || !D(e + 1, key1) || (nwkey >= 2 && !D(e + 2, key2))) {
      problem(where + ": key table cut short after " + std::to_string(i) + " keys");
      break;
    }
    if (key2 != 0) continue;  // n-tuple data buffer
    int id = as_int(key1);
    u32 c[7] = {};
    bool ok = true;
    for (std::size_t k = 0; k < cycle_words; ++k) ok = ok && D(lcyc + k, c[k]);
    if (!ok) {
      problem("id " + std::to_string(id) + ": cycle outside the directory");
      continue;
    }
    u32 ir1, ip1, ir2, nw;
    int cycle;
    if (format == 0) {
      // Format 0 packs two numbers into a word: 0x00100050 in c[3] is cycle 1 with 80 words. The
      // other format gives record numbers and length a word each.
      ir2 = c[0] >> 16;
      ir1 = c[2] >> 16;
      ip1 = c[2] & 0xFFFF;
      nw = c[3] & 0xFFFFF;
      cycle = static_cast<int>(c[3] >> 20);
    } else {
      ir1 = c[2];
      ip1 = c[3] & 0xFFFFF;
      cycle = static_cast<int>(c[3] >> 20);
      nw = c[4];
      ir2 = c[5];
    }
    std::vector<u32> obj;
    if (!gather(ir1, ip1, ir2, nw, obj)) {
      problem("id " + std::to_string(id) + ": object outside the file");
      // With the budget spent each further key would fail the same way, so the directory is left;
      // otherwise only this key is skipped.
      if (work.left == 0) {
        problem("reading stopped: the file points at the same words too often");
        return;
      }
      continue;
    }
    decode_object(obj, id, cycle, path);
  }

  if (!options.subdirectories) return;
  u32 nsd = 0, ls = 0;
  if (!D(23, nsd) || !D(26, ls)) return;
  for (std::size_t s = 0; s < nsd; ++s) {
    // An entry has seven words: four of packed name, the name's length, the record number and one
    // not read here.
    std::size_t e = ls + s * 7;
    std::vector<u32> name(4);
    u32 length = 0, record = 0;
    bool ok = true;
    for (std::size_t k = 0; k < 4; ++k) ok = ok && D(e + k, name[k]);
    if (!ok || !D(e + 4, length) || !D(e + 5, record)) {
      problem(where + ": subdirectory table cut short");
      break;
    }
    if (format == 0) record &= 0x3FFFF;
    std::string sub = rz_name(name, std::min<u32>(length, 16));
    read_directory(record, path.empty() ? sub : path + "/" + sub, depth + 1);
  }
}

// One ZEBRA bank inside an object's bank material.
struct bank {
  std::size_t lpos;  // position of the "next" link: the bank's address word
  u32 name, nl, nd;
};

void reader::decode_object(const std::vector<u32>& obj, int id, int cycle,
                           const std::string& path) {
  const std::string who = "id " + std::to_string(id);
  u32 nwtab = obj[0], nwbk = obj[1], lentry = obj[2];
  // The table holds start and end pairs, so its length must be even; the sum is 64 bits wide so
  // that it cannot wrap past the size check.
  if (nwtab % 2 != 0 || static_cast<std::uint64_t>(nwtab) + nwbk + 3 > obj.size()) {
    problem(who + ": bad object header");
    return;
  }
  // Address ranges of the writer's memory: the bank words are these ranges
  // one after another.
  struct range {
    u32 start, end;
    std::size_t offset;
  };
  std::vector<range> ranges;
  std::size_t offset = 0;
  for (u32 k = 0; k < nwtab; k += 2) {
    u32 s = obj[3 + k], e = obj[4 + k];
    if (e < s) {
      problem(who + ": bad address table");
      return;
    }
    ranges.push_back({s, e, offset});
    // Ranges exclude their end. With ranges 100 to 150 and 300 to 400, the second begins at offset
    // 50, and word position 60 has address 310.
    offset += e - s;
  }
  const u32* w = obj.data() + 3 + nwtab;
  const std::size_t n = nwbk;
  auto address_of = [&](std::size_t pos, u32& a) {
    for (const range& r : ranges)
      if (pos >= r.offset && pos < r.offset + (r.end - r.start)) {
        a = r.start + static_cast<u32>(pos - r.offset);
        return true;
      }
    return false;
  };

  std::vector<bank> banks;
  std::unordered_map<u32, std::size_t> by_address;
  for (std::size_t pos = 0; pos < n;) {
    // The low half of the first word tells what follows: below 12 it is the length of a gap, from
    // 12 on it starts a bank with first - 12 link words. With 14, the links are at pos + 1 and pos
    // + 2 and lpos is pos + 3.
    u32 first = w[pos] & 0xFFFF;
    if (first < 12) {
      // A zero length would keep the loop in place forever.
      if (first == 0) {
        problem(who + ": bad bank material");
        break;
      }
      pos += first;  // a gap
      continue;
    }
    std::size_t lpos = pos + 1 + (first - 12);
    if (lpos + 8 >= n) {
      problem(who + ": bank cut short");
      break;
    }
    bank b{lpos, text_word(f, w[lpos + 4]), w[lpos + 5], w[lpos + 7]};
    // Keeps the links read backwards from lpos and the data after lpos + 8 inside the material, so
    // link and data need no check against n.
    if (b.nl > first - 12 || b.nd > n - (lpos + 9)) {
      problem(who + ": bad bank");
      break;
    }
    u32 a;
    if (address_of(lpos, a)) by_address.emplace(a, banks.size());
    banks.push_back(b);
    pos = lpos + 9 + b.nd;
  }

  auto lookup = [&](u32 address) -> const bank* {
    if (address == 0) return nullptr;
    auto it = by_address.find(address);
    return it == by_address.end() ? nullptr : &banks[it->second];
  };
  auto link = [&](const bank& b, u32 k) -> const bank* {
    // Links are counted backwards from the address word: link 1 is the word just before it.
    return k >= 1 && k <= b.nl ? lookup(w[b.lpos - k]) : nullptr;
  };
  auto next = [&](const bank& b) -> const bank* { return lookup(w[b.lpos]); };
  // Counts from 1 and checks nothing; callers compare with nd first.
  auto data = [&](const bank& b, std::size_t k) -> u32 { return w[b.lpos + 8 + k]; };
  auto named = [&](const bank* b, const char* s) {
    return b && word_text(b->name) == s;
  };
  auto title_of = [&](const bank& b, std::size_t from) {
    std::string t;
    for (std::size_t k = from; k <= b.nd; ++k) t += word_text(text_word(f, data(b, k)));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };

  const bank* head = lookup(lentry);
  if (!head) {
    problem(who + ": header bank not found");
    return;
  }
  const std::string hname = word_text(head->name);
  if (head->nd < 1) {
    problem(who + ": empty header");
    return;
  }
  hbook_object o;
  o.directory = path;
  o.cycle = cycle;
  histogram& h = o.hist;
  h.id = id;
  h.status = data(*head, 1);
  // Status bits and bank name must agree below; any other pairing is reported as not read.
  const int kind = histogram_kind_of(h.status);

  if ((kind == KIND_1D || kind == KIND_PROFILE) && (hname == "HID1" || hname == "HIDP")) {
    if (head->nd < 9) {
      problem(who + ": header cut short");
      return;
    }
    h.nx = as_int(data(*head, 3));
    h.xmin = as_float(data(*head, 4));
    h.xmax = as_float(data(*head, 5));
    // A header of exactly nine words has no title and gives an empty one.
    h.title = title_of(*head, 10);
    const bank* con = link(*head, 1);
    if (h.nx < 1 || !con || con->nd < 9 ||
        !(named(con, "HCO1") || named(con, "HCOP"))) {
      problem(who + ": contents missing");
      return;
    }
    u32 nbit = data(*con, 1);
    h.entries = as_int(data(*con, 2));
    // Underflow is channel 0 and overflow channel nx + 1.
    const std::size_t channels = static_cast<std::size_t>(h.nx) + 2;
    if (nbit == 32) {
      if (con->nd < channels + 8) {
        problem(who + ": contents cut short");
        return;
      }
      h.cells.resize(channels);
      for (std::size_t c = 0; c < channels; ++c) h.cells[c] = as_float(data(*con, 9 + c));
    } else if (nbit >= 1 && nbit < 32) {
      // Whole channels per word, packed from the low end. With 12-bit channels two fit, so channel
      // 5 is in data word 11, shifted by 12.
      std::size_t per = 32 / nbit;
      if (con->nd < 9 + (channels - 1) / per) {
        problem(who + ": contents cut short");
        return;
      }
      u32 mask = (u32(1) << nbit) - 1;
      h.cells.resize(channels);
      for (std::size_t c = 0; c < channels; ++c) {
        u32 word = data(*con, 9 + c / per);
        h.cells[c] = static_cast<float>((word >> ((c % per) * nbit)) & mask);
      }
    } else {
      problem(who + ": bad channel width");
      return;
    }
    // The bank has values for bins 1 to nx only, so underflow and overflow stay zero.
    auto per_bin = [&](const bank* b, std::vector<float>& v) {
      if (!b || b->nd < static_cast<u32>(h.nx)) return false;
      v.assign(channels, 0.0f);
      for (int i = 1; i <= h.nx; ++i) v[static_cast<std::size_t>(i)] = as_float(data(*b, static_cast<std::size_t>(i)));
      return true;
    };
    if (h.status & HBIT_VARIABLE_BINS) {
      const bank* edges = link(*head, 2);
      if (edges && edges->nd >= static_cast<u32>(h.nx) + 1) {
        h.edges.resize(static_cast<std::size_t>(h.nx) + 1);
        for (std::size_t k = 0; k < h.edges.size(); ++k) h.edges[k] = as_float(data(*edges, k + 1));
      } else {
        problem(who + ": bin edges missing");
        h.status &= ~HBIT_VARIABLE_BINS;
      }
    }
    if (kind == KIND_PROFILE) {
      // The sums hang behind the contents as a chain: first sumw2, then sumw. A profile without
      // them is dropped, whereas missing errors only leave sumw2 empty.
      const bank* e = next(*con);
      const bank* nw = e ? next(*e) : nullptr;
      if (!per_bin(e, h.sumw2) || !per_bin(nw, h.sumw)) {
        problem(who + ": profile sums missing");
        return;
      }
    } else if (h.status & HBIT_ERRORS) {
      if (!per_bin(next(*con), h.sumw2)) problem(who + ": errors missing");
    }
  } else if (kind == KIND_2D && hname == "HID2") {
    if (head->nd < 11) {
      problem(who + ": header cut short");
      return;
    }
    h.nx = as_int(data(*head, 3));
    h.xmin = as_float(data(*head, 4));
    h.xmax = as_float(data(*head, 5));
    h.ny = as_int(data(*head, 7));
    h.ymin = as_float(data(*head, 8));
    h.ymax = as_float(data(*head, 9));
    h.title = title_of(*head, 12);
    const bank* con = link(*head, 1);
    if (h.nx < 1 || h.ny < 1 || !named(con, "HCO2") || con->nd < 2) {
      problem(who + ": contents missing");
      return;
    }
    u32 nbit = data(*con, 1);
    h.entries = as_int(data(*con, 2));
    const std::uint64_t row = static_cast<std::uint64_t>(h.nx) + 2;
    const std::uint64_t cells = row * (static_cast<std::uint64_t>(h.ny) + 2);
    std::size_t per = nbit == 32 ? 1 : (nbit >= 1 && nbit < 32 ? 32 / nbit : 0);
    if (per == 0 || cells > (static_cast<std::uint64_t>(con->nd) - 2) * per) {
      problem(who + (per == 0 ? ": bad channel width" : ": contents cut short"));
      return;
    }
    h.cells.resize(static_cast<std::size_t>(cells));
    // Shifting a 32-bit value by 32 is undefined, so the full width gets its mask written out.
    u32 mask = nbit == 32 ? 0xFFFFFFFFu : (u32(1) << nbit) - 1;
    // With nx 3 and ny 2 a row has 5 cells: k 0 lands in row 3, the y overflow, and k 19 in row 0,
    // column 4.
    for (std::uint64_t k = 0; k < cells; ++k) {
      // The file runs from the y-overflow row down to the y-underflow row.
      std::uint64_t i = k % row, j = static_cast<std::uint64_t>(h.ny) + 1 - k / row;
      float v;
      if (nbit == 32) {
        v = as_float(data(*con, 3 + k));
      } else {
        u32 word = data(*con, 3 + k / per);
        // Here the first cell of a word is in the highest packed bits, opposite to the
        // one-dimensional case: with 8-bit cells the first is shifted by 24.
        v = static_cast<float>((word >> ((per - 1 - k % per) * nbit)) & mask);
      }
      h.cells[j * row + i] = v;
    }
  } else if (kind == KIND_NTUPLE && (hname == "HIDN" || hname == "HIDT")) {
    if (head->nd < 9) {
      problem(who + ": header cut short");
      return;
    }
    h.entries = as_int(data(*head, 3));
    u32 from = data(*head, 9);
    if (from >= 10 && from <= head->nd + 1) h.title = title_of(*head, from);
  } else {
    problem(who + ": kind " + std::to_string(kind) + " (" + hname + ") not read");
    return;
  }
  // The returns above drop only this object; those decoded before it stay in out.
  out.objects.push_back(std::move(o));
}

}  // namespace

hbook_file read_hbook(std::span<const unsigned char> bytes, const hbook_read_options& options) {
  reader r;
  r.f.bytes = bytes;
  r.options = options;
  // Four looks at each word plus 1048576 more, so small files are not stopped early: 102400 words
  // give 1458176.
  r.work.left = 4 * (bytes.size() / 4) + (1u << 20);
  if (!r.find_layout()) {
    r.problem("not an HBOOK file");
    return std::move(r.out);
  }
  r.read_directory(2, "", 0);
  return std::move(r.out);
}

hbook_file read_hbook_file(const std::string& path, const hbook_read_options& options) {
  std::vector<unsigned char> bytes;
  file_status why;
  if (!read_binary_file(path, bytes, kNoSizeLimit, &why)) {
    hbook_file f;
    f.diagnostics.push_back("cannot open " + path + (why.refused() ? ": " + why.reason() : ""));
    return f;
  }
  return read_hbook(bytes, options);
}

namespace {

void append_reals(std::string& out, const char* what, const std::vector<float>& v) {
  out += "  ";
  out += what;
  out += " " + std::to_string(v.size());
  char b[32];
  for (float x : v) {
    // Nine significant digits are enough to tell any two single-precision values apart.
    std::snprintf(b, sizeof b, " %.9g", static_cast<double>(x));
    out += b;
  }
  out += '\n';
}

}  // namespace

std::string dump_hbook(const hbook_file& f) {
  std::string out = "objects " + std::to_string(f.objects.size()) + "\n";
  char b[160];
  for (std::size_t k = 0; k < f.objects.size(); ++k) {
    const hbook_object& o = f.objects[k];
    const histogram& h = o.hist;
    out += "object " + std::to_string(k) + " directory \"" + escaped_text(o.directory) +
           "\" cycle " + std::to_string(o.cycle) + " id " + std::to_string(h.id) + " kind " +
           std::to_string(histogram_kind_of(h));
    std::snprintf(b, sizeof b, " status 0x%x\n", h.status);
    out += b;
    out += "  title \"" + escaped_text(h.title) + "\"\n";
    std::snprintf(b, sizeof b, "  x %d %.9g %.9g\n  y %d %.9g %.9g\n", h.nx,
                  static_cast<double>(h.xmin), static_cast<double>(h.xmax), h.ny,
                  static_cast<double>(h.ymin), static_cast<double>(h.ymax));
    out += b;
    out += "  entries " + std::to_string(h.entries) + "\n";
    if (!h.edges.empty()) append_reals(out, "edges", h.edges);
    append_reals(out, "cells", h.cells);
    if (!h.sumw2.empty()) append_reals(out, "sumw2", h.sumw2);
    if (!h.sumw.empty()) append_reals(out, "sumw", h.sumw);
  }
  for (const std::string& d : f.diagnostics) out += "diagnostic \"" + escaped_text(d) + "\"\n";
  return out;
}

int load_hbook(histogram_memory& m, const hbook_file& file, int id,
               std::vector<std::string>& diag) {
  diag.insert(diag.end(), file.diagnostics.begin(), file.diagnostics.end());
  int stored = 0;
  for (const hbook_object& o : file.objects) {
    // Objects from subdirectories are passed over, and every cycle of a wanted histogram is
    // offered to memory in file order.
    if (!o.directory.empty() || (id != 0 && o.hist.id != id)) continue;
    int kind = histogram_kind_of(o.hist);
    if (kind != KIND_1D && kind != KIND_2D && kind != KIND_PROFILE) continue;
    if (!store_histogram(m, o.hist, diag)) continue;  // memory is full; smaller ones may fit
    ++stored;
  }
  return stored;
}

int load_hbook_file(histogram_memory& m, const std::string& path, int id,
                    std::vector<std::string>& diag) {
  return load_hbook(m, read_hbook_file(path), id, diag);
}
