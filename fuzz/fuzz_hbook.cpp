// Any bytes as an HBOOK file: the reader, memory, statistics and the plot of
// every histogram read must neither crash nor read outside their data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "plots/histo/hbook_reader.h"
#include "plots/histo/hplot.h"
#include "ground/draw/record_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hbook_file f = read_hbook(std::span<const unsigned char>(data, size), {.subdirectories = true});
  histogram_memory m;
  histogram_limit(m, 500000);
  std::vector<std::string> diag;
  load_hbook(m, f, 0, diag);
  recording_device d(600, 600);
  plot_frame frame;
  hplot_options o;
  o.stat = true;
  for (auto& [id, h] : m.histograms) {
    statistics_of(h);
    histogram_sum(h);
    hplot(d, h, " ", o, frame);
    hplot(d, h, "SH", o, frame);
    fill_1d(h, 0.5f, 1.0f);
  }
  return 0;
}
