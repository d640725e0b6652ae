// main() of every GUI test: a test binary without a display fails, it never
// skips, so a broken Xvfb set-up cannot pass unnoticed.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "GUI test: cannot open the display (DISPLAY=%s)\n",
                 g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "");
    return 1;
  }
  return RUN_ALL_TESTS();
}
