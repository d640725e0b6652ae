// The program's state lives on the GUI ground, below every window that reads
// or writes it.
#include "app/shell/rirerav.h"

rirerav_format rirerav;
