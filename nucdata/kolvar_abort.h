// The one way in which the data modules end the process on a fatal error.
#pragma once

// Ends the process with `status` through the library's normal exit, so that
// buffered standard output reaches the terminal first.
[[noreturn]] void kolvar_abort(int status);
