// The field tuning's completion: installed for the engine child's signal by
// button_tune_field_clicked (app/gui/commands.h). Closes the field window and,
// after a successful run, sets the sections named in the expected-value
// blocks of "%s.out"; no output window.
#pragma once

void tune_field_finished(int code);
