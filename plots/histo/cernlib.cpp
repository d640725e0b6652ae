/*
 * Carries the library's calls out on one shared histo_library, which holds the histograms, the
 * plot options, the recorded picture and the PostScript outputs. HPLOT draws through a fanout
 * device into the picture and every active workstation at once, and IGTERM shows that picture on
 * the screen between HPLINT and HPLEND. PostScript output needs its calls in order: for_open_
 * connects a file to a unit, IOPWK puts a workstation on it, IACWK activates it, and ICLWK or
 * for_close_ finishes it. Failures are reported as messages rather than returned.
 */
#include "plots/histo/cernlib.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "ground/text/text_file.h"
#include "plots/histo/hbook_reader.h"

histo_library& histo() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static histo_library lib;
  return lib;
}

void set_graphics_screen(graphics_screen* s) { histo().screen = s; }

void histo_message(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  auto& m = histo().messages;
  m.push_back(text);
  ++histo().message_count;
  // The 201st message drops the oldest 100 and leaves 101; message_count keeps growing, so marks
  // taken earlier stay usable.
  if (m.size() > 200) m.erase(m.begin(), m.begin() + 100);
}

std::string histo_messages_since(std::size_t mark) {
  const histo_library& l = histo();
  // The inner min keeps a mark beyond the count from wrapping the unsigned difference. With 201
  // messages counted, 101 kept and mark 50, the difference 151 is cut to 101; with mark 195 the
  // last 6 are returned.
  const std::size_t n = std::min(l.message_count - std::min(mark, l.message_count), l.messages.size());
  std::string text;
  for (std::size_t i = l.messages.size() - n; i < l.messages.size(); ++i) text += l.messages[i] + "\n";
  return text;
}

namespace {

void report(const std::vector<std::string>& diag) {
  for (const auto& d : diag) histo_message(d);
}

// Option texts compare as upper case without trailing blanks.
std::string word(const std::string& s) {
  std::string t;
  for (char c : s) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

void error(const char* routine, const std::string& what, int id) {
  histo_message(std::string(" ***** ERROR in ") + routine + " : " + what +
                " : ID= " + std::to_string(id));
}

}  // namespace

void HLIMIT(int words) { histogram_limit(histo().memory, words); }

void HBOOK1(int id, const std::string& title, int nx, float xmin, float xmax, float) {
  std::vector<std::string> diag;
  book_1d(histo().memory, id, title, nx, xmin, xmax, diag);
  report(diag);
}

void HBOOK2(int id, const std::string& title, int nx, float xmin, float xmax, int ny,
            float ymin, float ymax, float) {
  std::vector<std::string> diag;
  book_2d(histo().memory, id, title, nx, xmin, xmax, ny, ymin, ymax, diag);
  report(diag);
}

void HF1(int id, float x, float weight) {
  histogram* h = find_histogram(histo().memory, id);
  // An unknown identifier or one of another kind is passed over without a message.
  if (h && histogram_kind_of(*h) == KIND_1D) fill_1d(*h, x, weight);
}

void HF2(int id, float x, float y, float weight) {
  histogram* h = find_histogram(histo().memory, id);
  if (h && histogram_kind_of(*h) == KIND_2D) fill_2d(*h, x, y, weight);
}

void HDELET(int id) { delete_histogram(histo().memory, id); }

void HRGET(int id, const std::string& file, const std::string&) {
  std::string name = file;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::vector<std::string> diag;
  load_hbook_file(histo().memory, name, id, diag);
  auto& problems = histo().read_problems;
  // Emptied on each call, so the list describes this file alone, while messages goes on across
  // files and loses its oldest entries.
  problems.clear();
  for (const auto& d : diag) {
    problems.push_back(" HRGET: " + name + ": " + d);
    histo_message(problems.back());
  }
}

void HIDALL(std::span<int> ids, int& n) {
  n = 0;
  for (const auto& [id, h] : histo().memory.histograms) {
    if (static_cast<std::size_t>(n) >= ids.size()) break;
    ids[static_cast<std::size_t>(n++)] = id;
  }
}

void HKIND(int id, int& kind, const std::string&) {
  const histogram* h = find_histogram(histo().memory, id);
  kind = h ? histogram_kind_of(*h) : KIND_ABSENT;
}

void HGIVE(int id, std::string& chtitl, int& nx, float& xmin, float& xmax, int& ny,
           float& ymin, float& ymax, int& nwt, int& loc) {
  // Taken before anything is assigned, because both branches must hand back a text of the caller's
  // length.
  const std::size_t length = chtitl.size();
  const histogram* h = find_histogram(histo().memory, id);
  if (!h) {
    error("HGIVE", "Unknown histogram", id);
    chtitl.assign(length, ' ');
    nx = ny = nwt = loc = 0;
    xmin = xmax = ymin = ymax = 0.0f;
    return;
  }
  chtitl = h->title.substr(0, length);
  chtitl.resize(length, ' ');
  nx = h->nx;
  xmin = h->xmin;
  xmax = h->xmax;
  ny = h->ny;
  ymin = h->ymin;
  ymax = h->ymax;
  // Title length in words of four characters, rounded up: 10 characters give 13 / 4 = 3.
  nwt = static_cast<int>((h->title.size() + 3) / 4);
  loc = 1;
}

void HPLINT(int) {
  histo_library& l = histo();
  l.picture.clear();
  l.frame.valid = false;
  l.plotting = true;
  if (l.screen) l.screen->open();
}

void HPLEND() {
  histo_library& l = histo();
  // Finishes the devices before they are dropped. Their units stay connected, so for_close_ is
  // still needed to close the files.
  for (auto& [wkid, ws] : l.workstations) ws.device->finish();
  l.workstations.clear();
  if (l.screen) l.screen->close();
  l.plotting = false;
  l.picture.clear();
  l.frame.valid = false;
}

void HPLOPT(const std::string& option, int) {
  std::string o = word(option);
  if (o == "STAT" || o == "STA") histo().options.stat = true;
  else if (o == "NSTA" || o == "NSTAT") histo().options.stat = false;
  else histo_message(" +++ HPLOPT: unknown option " + option);
}

void HPLSET(const std::string& name, float value) {
  if (word(name) == "HCOL") histo().options.hcol = static_cast<int>(value);
  else histo_message(" +++ HPLSET: unknown parameter " + name);
}

void HPLOT(int id, const std::string& chopt, const std::string&, int) {
  histo_library& l = histo();
  const histogram* h = find_histogram(l.memory, id);
  if (!h) {
    error("HPLOT", "Unknown histogram", id);
    // A new picture was asked for: the one standing is not it.
    if (word(chopt).find('S') == std::string::npos) {
      l.picture.clear();
      for (auto& [wkid, ws] : l.workstations)
        if (ws.active) ws.device->clear();
      l.frame.valid = false;
    }
    return;
  }
  int kind = histogram_kind_of(*h);
  if (kind != KIND_1D && kind != KIND_2D && kind != KIND_PROFILE) {
    error("HPLOT", "Not a histogram", id);
    return;
  }
  // The drawing is given in picture units and scaled for each target; an inactive workstation is
  // left out and misses this plot.
  fanout_device out(kPictureSize, kPictureSize);
  out.add(&l.picture);
  for (auto& [wkid, ws] : l.workstations)
    if (ws.active) out.add(ws.device.get());
  hplot(out, *h, word(chopt), l.options, l.frame);
}

void IGTERM() {
  histo_library& l = histo();
  if (l.screen && l.plotting) l.screen->show(l.picture);
}

void IOPWK(int wkid, int conid, int wktype) {
  histo_library& l = histo();
  auto unit = l.units.find(conid);
  // The four types -114 to -111 are accepted, and all get the same kind of device.
  if (wktype > -111 || wktype < -114) {
    histo_message(" IOPWK: workstation type " + std::to_string(wktype) + " not available");
    return;
  }
  if (unit == l.units.end()) {
    histo_message(" IOPWK: unit " + std::to_string(conid) + " is not connected to a file");
    return;
  }
  // Reusing an identifier finishes its old workstation first. ICLWK leaves the units map alone, so
  // the iterator found above is still valid.
  if (l.workstations.count(wkid)) ICLWK(wkid);
  ps_workstation ws;
  // The new workstation starts inactive and receives nothing until IACWK.
  ws.unit = conid;
  ws.device = std::make_unique<ps_device>(unit->second);
  l.workstations[wkid] = std::move(ws);
}

void IACWK(int wkid) {
  auto& w = histo().workstations;
  if (auto it = w.find(wkid); it != w.end()) it->second.active = true;
}

void IDAWK(int wkid) {
  auto& w = histo().workstations;
  if (auto it = w.find(wkid); it != w.end()) it->second.active = false;
}

void ICLWK(int wkid) {
  auto& w = histo().workstations;
  auto it = w.find(wkid);
  if (it == w.end()) return;
  if (!it->second.device->finish()) {
    histo().write_failed = true;
    histo_message(" ICLWK: the PostScript file could not be written completely");
  }
  w.erase(it);
}

void for_open_(int* unit, const char* name) {
  if (!unit || !name) return;
  // strnlen stops at 80, so a name field of that size needs no terminating zero.
  std::string file(name, strnlen(name, 80));
  while (!file.empty() && file.back() == ' ') file.pop_back();
  // Comes before the flag is cleared: this close may set write_failed for the unit's previous
  // file, which must not count against the new one.
  for_close_(unit);
  histo().write_failed = false;
  // A named pipe as the file would make the open wait for a reader.
  file_status opened;
  const int fd = open_for_writing(file, &opened);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!f) {
    if (fd >= 0) {
      // errno of fdopen is saved before close can change it; the descriptor is still ours to close
      // because no stream took it over.
      opened.error = errno;
      ::close(fd);
    }
    histo_message(" OPEN: cannot open " + file + " on unit " + std::to_string(*unit) + ": " +
                  opened.reason());
    return;
  }
  histo().units[*unit] = f;
}

void for_close_(int* unit) {
  if (!unit) return;
  histo_library& l = histo();
  auto it = l.units.find(*unit);
  if (it == l.units.end()) return;
  // A workstation still writing to the unit ends first, so the file is whole.
  for (auto w = l.workstations.begin(); w != l.workstations.end();) {
    if (w->second.unit == *unit) {
      if (!w->second.device->finish()) {
        // The stream may have dropped what it could not write: fclose
        // below need not fail as well.
        l.write_failed = true;
        histo_message(" CLOSE: the PostScript file on unit " + std::to_string(*unit) +
                      " could not be written completely");
      }
      w = l.workstations.erase(w);
    } else {
      ++w;
    }
  }
  // Data still buffered is written now: a full disk shows here.
  if (std::fclose(it->second) != 0) {
    l.write_failed = true;
    histo_message(" CLOSE: the file on unit " + std::to_string(*unit) + " could not be written: " +
                  std::strerror(errno));
  }
  // The entry goes even when fclose failed, since the stream may not be used after fclose in
  // either case.
  l.units.erase(it);
}
