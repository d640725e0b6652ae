// Reader of HBOOK histogram files (ZEBRA RZ files as HBOOK writes them): a
// pure function over the file's bytes that returns the histograms it could
// decode and a line per problem. It never reads outside the bytes it is
// given, so a truncated or damaged file yields what could be read.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "plots/histo/histogram.h"

struct hbook_object {
  // RZ directory below the top directory: "" for the top, "SUB", "SUB/DEEP".
  std::string directory;
  int cycle = 0;  // the highest cycle of the key, the one that is read
  // The histogram (1D, 2D, profile). An n-tuple carries its status, title and
  // entries only.
  histogram hist;
};

struct hbook_read_options {
  bool subdirectories = false;  // also walk the RZ subdirectories
};

struct hbook_file {
  std::vector<hbook_object> objects;  // in the order of the directory keys
  std::vector<std::string> diagnostics;
};

hbook_file read_hbook(std::span<const unsigned char> bytes,
                      const hbook_read_options& options = {});

// Reads the whole file; a file that cannot be opened gives no objects and one
// diagnostic.
hbook_file read_hbook_file(const std::string& path, const hbook_read_options& options = {});

// Canonical text of what the reader read, for golden tests and the dump
// program: per object its directory, cycle, identifier, kind, status bits,
// title, binning, entries and every stored number (cells with the under- and
// overflow channels, then sums of squares and weights where kept), reals as
// "%.9g" so that each float reads back the same; then the diagnostics.
std::string dump_hbook(const hbook_file& f);

// What HRGET leaves in memory: the histograms (1D, 2D, profiles) of the top
// directory, each at its highest cycle, replacing ones with the same
// identifier; n-tuples are not kept (HBOOK drops them when it closes the
// file). id 0 takes all, another id only that one. Returns how many were
// stored; the file's diagnostics and memory's complaints go to diag.
int load_hbook(histogram_memory& m, const hbook_file& file, int id,
               std::vector<std::string>& diag);
int load_hbook_file(histogram_memory& m, const std::string& path, int id,
                    std::vector<std::string>& diag);
