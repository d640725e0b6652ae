/*
 * Ends the process through std::exit, so locals on the stack are not destroyed.
 */
#include "nucdata/kolvar_abort.h"

#include <cstdlib>

void kolvar_abort(int status) { std::exit(status); }
