// The histogram library under the names its users call: histogram memory
// (HLIMIT, HBOOK1, HBOOK2, HF1, HF2, HDELET, HRGET, HIDALL, HKIND, HGIVE),
// plotting (HPLINT, HPLOPT, HPLSET, HPLOT, IGTERM, HPLEND) and the PostScript
// workstation on a file unit (for_open_, IOPWK, IACWK, IDAWK, ICLWK,
// for_close_). Reals go in single precision; texts are compared without their
// trailing blanks. Each call is a thin wrapper over histo_library; messages go
// to standard output, as the library's own output.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ground/draw/cairo_device.h"
#include "plots/histo/histogram.h"
#include "plots/histo/hplot.h"
#include "ground/draw/record_device.h"

// The graphics window; the toolkit layer provides it (set_graphics_screen).
// Without one, pictures are still drawn into the library's picture record.
struct graphics_screen {
  virtual ~graphics_screen() = default;
  virtual void open() = 0;                                // HPLINT
  virtual void show(const recording_device& picture) = 0;  // IGTERM
  virtual void close() = 0;                               // HPLEND
};

struct ps_workstation {
  int unit = 0;
  std::unique_ptr<ps_device> device;
  bool active = false;
};

// Size of the picture in its own units; the screen and the PostScript page
// scale it to theirs.
inline constexpr double kPictureSize = 600.0;

struct histo_library {
  histogram_memory memory;
  hplot_options options;
  plot_frame frame;
  recording_device picture{kPictureSize, kPictureSize};
  bool plotting = false;  // between HPLINT and HPLEND
  graphics_screen* screen = nullptr;
  std::map<int, ps_workstation> workstations;
  std::map<int, std::FILE*> units;  // connected by for_open_
  // A file of a unit was not written whole (ICLWK, for_close_); for_open_
  // clears it.
  bool write_failed = false;
  std::vector<std::string> messages;  // the latest messages, oldest first
  std::size_t message_count = 0;      // every message so far
  // Every message of the last HRGET about its file, oldest first.
  std::vector<std::string> read_problems;
};

histo_library& histo();
void set_graphics_screen(graphics_screen* s);
// Prints a message of the library and keeps the latest ones.
void histo_message(const std::string& text);
// The messages after the first `mark` of message_count (as many as are
// kept), a line each.
std::string histo_messages_since(std::size_t mark);

void HLIMIT(int words);
void HBOOK1(int id, const std::string& title, int nx, float xmin, float xmax, float vmx);
void HBOOK2(int id, const std::string& title, int nx, float xmin, float xmax, int ny,
            float ymin, float ymax, float vmx);
void HF1(int id, float x, float weight);
void HF2(int id, float x, float y, float weight);
// id 0 deletes all histograms.
void HDELET(int id);
// Reads histogram id (0: all) of the top directory of an HBOOK file; its
// messages are also kept whole in read_problems.
void HRGET(int id, const std::string& file, const std::string& chopt);
// Identifiers in memory in ascending order, at most ids.size() of them; n is
// the number written.
void HIDALL(std::span<int> ids, int& n);
// kind: 1 1D, 2 2D, 4 n-tuple, 8 profile, 0 no such histogram.
void HKIND(int id, int& kind, const std::string& chopt);
// chtitl is a fixed-length text: its length on entry is kept and the title is
// cut to it or padded with blanks. loc is 1 when the histogram exists, else 0.
void HGIVE(int id, std::string& chtitl, int& nx, float& xmin, float& xmax, int& ny,
           float& ymin, float& ymax, int& nwt, int& loc);

void HPLINT(int wkid);
void HPLEND();
// "STAT" (or "STA") shows the statistics box, "NSTA" hides it.
void HPLOPT(const std::string& option, int n);
// "HCOL": colour index of the histogram line.
void HPLSET(const std::string& name, float value);
// chopt " " or "SH" (S superimposes on the last plot, H draws a histogram line).
void HPLOT(int id, const std::string& chopt, const std::string& chcase, int num);
void IGTERM();

// PostScript workstation wkid on file unit conid; type -111 (A4 portrait).
void IOPWK(int wkid, int conid, int wktype);
void IACWK(int wkid);
void IDAWK(int wkid);
// Writes the last page and the end of the PostScript.
void ICLWK(int wkid);

// Connects unit to the file name (at most 80 characters, trailing blanks
// ignored), creating or emptying it; for_close_ completes anything still
// writing to it and closes it.
void for_open_(int* unit, const char* name);
void for_close_(int* unit);
