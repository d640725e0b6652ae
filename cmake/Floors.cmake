# The floors of the program, from the ground up, and the floors each may
# include. A floor names only floors earlier in this list, below it (so no circle and
# no arrow back up); a file includes freely within its own floor. The
# floors_includes test holds every product file to this table, and each
# floor's library links only the libraries of the floors it may include.
#
#   name | directory (from the source root) | floors it may include | gtk?
#
# "gtk" marks the GUI floors; the others must not include the toolkit.
set(KOLVAR_FLOORS
  "text|ground/text||"
  "document|ground/document|text|"
  "draw|ground/draw|text|"
  "nucdata|nucdata|text,document|"
  "histo|plots/histo|text,document,draw|"
  "editors_core|editors/core|text,document,nucdata|"
  "engine_core|engine/core|text,document,draw,nucdata,editors_core|"
  "shell|app/shell|text,document,draw,nucdata|gtk"
  "plots_gui|plots/gui|text,document,draw,histo,shell|gtk"
  "editors_gui|editors/gui|text,document,nucdata,editors_core,shell|gtk"
  "engine_gui|engine/gui|text,document,draw,nucdata,editors_core,engine_core,shell|gtk"
  "app|app|text,document,draw,nucdata,histo,editors_core,engine_core,shell,plots_gui,editors_gui,engine_gui|gtk"
  # The dump program runs without a display: the toolkit-free floors only.
  "tools|tools|text,document,draw,nucdata,histo,editors_core,engine_core|"
)
