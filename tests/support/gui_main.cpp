// main() of every GUI test: a test binary without a display fails, it never
// skips, so a broken Xvfb set-up cannot pass unnoticed.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/files.h"

int main(int argc, char** argv) {
  // GTK keeps the choosers' settings and the recently-used list in the user's
  // folders. Each test program gets folders of its own, set before GTK reads
  // them, so tests neither write the user's files nor meet what an earlier
  // run left there. The settings folder is made beforehand: on a machine
  // where it is still missing, GTK's first save of a chooser's settings
  // leaks, and the leak check would blame the test.
  const temp_dir home{"kolvar-gui-home"};
  std::filesystem::create_directories(home.path / "config" / "gtk-2.0");
  std::filesystem::create_directories(home.path / "data");
  setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "GUI test: cannot open the display (DISPLAY=%s)\n",
                 g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "");
    return 1;
  }
  return RUN_ALL_TESTS();
}
