# Runs CheckLayers.cmake over small made-up trees, one per fault it must find, and a clean one.
#   cmake -DWORK_DIR=<scratch folder> -P CheckLayersCases.cmake
cmake_minimum_required(VERSION 3.25)
set(check "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake")

# The tree every case starts from: core at the bottom, render on it, the game's flow on render.
set(base_layers "layer engine/core\nlayer engine/render\nlayer game/flow\nlayer app\n")
set(base_modules "module engine/core\nmodule engine/render engine/core\nmodule game/flow engine/render\n")
set(base_files
  "engine/core/Core.h|#pragma once"
  "engine/core/Time.h|#include \"engine/core/Core.h\""
  "engine/render/Render.h|#include \"engine/core/Core.h\"\n#include <vector>"
  "game/flow/Flow.cpp|#include \"engine/render/Render.h\""
  "app/main.cpp|#include \"game/flow/Flow.h\"\n#include \"engine/core/Core.h\"")

# name | extra file (path|text, or empty) | layers.txt (empty: the base) | what the check must say
set(cases
  "clean||"
  "engine_includes_game|engine/render/Light.cpp|#include \"game/flow/Flow.h\"||engine/render/Light.cpp includes game/flow/Flow.h: the engine never includes the game"
  "includes_upward|engine/core/Scene.cpp|#include \"engine/render/Render.h\"||engine/core/Scene.cpp includes engine/render/Render.h, but engine/render is above engine/core"
  "includes_unlinked|game/flow/Stages.cpp|#include \"engine/core/Core.h\"||game/flow does not link engine/core"
  "includes_no_layer|game/flow/Hud.cpp|#include \"engine/window/Hud.h\"||game/flow/Hud.cpp includes engine/window/Hud.h, which is in no layer"
  "links_unused|||${base_layers}module engine/core\nmodule engine/render engine/core\nmodule game/flow engine/render engine/core\n|game/flow links engine/core but includes nothing from it"
  "links_upward|||${base_layers}module engine/core engine/render\nmodule engine/render engine/core\nmodule game/flow engine/render\n|engine/core links engine/render, which is above it"
  "stale_exception|||${base_layers}exception engine/render game/flow\n${base_modules}|engine/render no longer includes game/flow"
  "header_cycle|engine/core/Core.h|#include \"engine/core/Time.h\"||headers include each other round a cycle: engine/core/Core.h engine/core/Time.h"
  "tolerated_exception|engine/render/Old.cpp|#include \"game/flow/Flow.h\"|${base_layers}exception engine/render game/flow\n${base_modules}|")

set(failed "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}||||")
  list(GET fields 0 name)
  list(GET fields 1 extra_path)
  list(GET fields 2 extra_text)
  list(GET fields 3 layers)
  list(GET fields 4 expected)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(files ${base_files})
  if(extra_path)
    list(APPEND files "${extra_path}|${extra_text}")
  endif()
  foreach(entry ${files})
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} path)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${entry}" ${start} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE "${root}/src/${path}" "${text}\n")
  endforeach()
  if(NOT layers)
    set(layers "${base_layers}${base_modules}")
  endif()
  string(REPLACE "\\n" "\n" layers "${layers}")
  file(WRITE "${root}/layers.txt" "${layers}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${root}/layers.txt -DSOURCE_DIR=${root}/src -P ${check}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(expected STREQUAL "")
    if(NOT code EQUAL 0)
      list(APPEND failed "${name}: the check failed on a clean tree: ${said}")
    endif()
  else()
    string(FIND "${said}" "${expected}" at)
    if(code EQUAL 0)
      list(APPEND failed "${name}: the check passed; it should have said: ${expected}")
    elseif(at EQUAL -1)
      list(APPEND failed "${name}: expected \"${expected}\", the check said: ${said}")
    endif()
  endif()
endforeach()

if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases")
