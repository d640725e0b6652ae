// Entry point: detach, read the environment, load the data, build the main
// window and run the toolkit's main loop.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/shell/rirerav.h"
#include "nucdata/mass.h"
#include "plots/gui/plot_window.h"

int main(int argc, char** argv) {
  // A standard stream started closed is opened on /dev/null: otherwise the
  // next file opened, the X connection as it happens, takes its number and
  // gets the program's messages written into it.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) break;
  // The engine child signals the process that runs the main loop, so detach
  // before the process id is taken.
  if (daemon(1, 1) != 0) std::perror("daemon");
  setenv("LC_ALL", "en_US", 1);
  rirerav_set_defaults();
  rirerav.pid = static_cast<int>(getpid());

  const resolved_paths paths =
      resolve_paths({std::getenv("KOLVAR_DATA"), std::getenv("KOLVAR_DIR"), std::getenv("KOLVAR_EXE")});
  KOLVAR_DATA = paths.data;
  KOLVAR_filename = "kolvar-work";
  // Ends the process with status -51 when neither table can be opened.
  load_mass_tables(KOLVAR_DATA);
  std::fflush(stdout);  // a detached process's output is a file or pipe: show it now
  rirerav_initialize_root(&argc, argv);
  KOLVAR_EXE = paths.exe;

  gtk_set_locale();
  gtk_init(&argc, &argv);
  rirerav_build_main_window();
  gtk_main();
  return 0;
}
