# cmake -DCHECK=<check_floors.cmake> -DWORK=<scratch dir> -P refuses_test.cmake
#
# The floor check, run on small trees of its own: it passes a tree that keeps
# to the floors and refuses each planted wrong include, naming the file, the
# include and the rule.
cmake_minimum_required(VERSION 3.20)

set(failures "")

# Runs the check on the tree `root` (with table `floors`, when given) and
# compares its outcome with `expect` ("pass", or a text its message holds).
function(expect_check label root expect)
  set(args -DROOT=${root})
  if(ARGC GREATER 3)
    list(APPEND args -DFLOORS=${ARGV3})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(failures "${failures}${label}: refused a good tree:\n${err}\n" PARENT_SCOPE)
    endif()
  else()
    string(FIND "${err}" "${expect}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}${label}: expected a refusal naming\n  ${expect}\ngot (rc ${rc}):\n${err}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# A tree that keeps to the floors: the ground, a core above it, a GUI floor
# that uses the toolkit.
function(good_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/ground/text/words.h "#pragma once\n#include <string>\n")
  file(WRITE ${root}/ground/document/table.h "#pragma once\n#include \"ground/text/words.h\"\n")
  file(WRITE ${root}/engine/core/run.cpp "#include \"ground/document/table.h\"\n#include \"engine/core/run.h\"\n")
  file(WRITE ${root}/engine/core/run.h "#pragma once\n")
  file(WRITE ${root}/app/shell/window.cpp "#include <gtk/gtk.h>\n#include \"ground/text/words.h\"\n")
endfunction()

set(tree ${WORK}/tree)
good_tree(${tree})
expect_check("good tree" ${tree} pass)

# An arrow back up: the text kit includes the GUI ground.
good_tree(${tree})
file(WRITE ${tree}/ground/text/bad.h "#pragma once\n#include \"app/shell/rirerav.h\"\n")
expect_check("arrow back up" ${tree}
             "ground/text/bad.h: #include \"app/shell/rirerav.h\": floor text may not include floor shell")

# A sideways arrow that the table does not list: engine core -> histograms.
good_tree(${tree})
file(WRITE ${tree}/engine/core/plot.cpp "  #  include \"plots/histo/histogram.h\"\n")
expect_check("sideways arrow" ${tree}
             "engine/core/plot.cpp: #include \"plots/histo/histogram.h\": floor engine_core may not include floor histo")

# The toolkit in a toolkit-free floor.
good_tree(${tree})
file(WRITE ${tree}/nucdata/mass.cpp "#include <gtk/gtk.h>\n")
expect_check("toolkit in a core" ${tree} "nucdata/mass.cpp: #include <gtk/gtk.h>: floor nucdata is toolkit-free")

# A header that lies on no floor (named from its own folder).
good_tree(${tree})
file(WRITE ${tree}/editors/core/cells.cpp "#include \"cells.h\"\n")
expect_check("no floor" ${tree} "editors/core/cells.cpp: #include \"cells.h\": lies on no floor")

# A table whose floor names one above it.
good_tree(${tree})
file(WRITE ${WORK}/circle.cmake "set(KOLVAR_FLOORS \"low|ground|high|\" \"high|app|low|gtk\")\n")
expect_check("arrow up in the table" ${tree} "floor table: low may include high, which is not a floor below it"
             ${WORK}/circle.cmake)

file(REMOVE_RECURSE ${WORK})
if(NOT failures STREQUAL "")
  message("${failures}")
  message(FATAL_ERROR "the floor check let a planted include through")
endif()
message(STATUS "the floor check refuses every planted include")
