# Engine modules and game subsystems are shared libraries, one per folder of NIGHTWAKE_LAYERS
# (see the top CMakeLists.txt), each linked once and used by the game, every test program and
# every benchmark. A module links the modules it includes, all of them lower in the layers:
#
#   nightwake_module(nightwake_nav
#     SOURCES NavMesh.cpp NavMeshAgent.cpp
#     DEPENDS nightwake_core ${DETOUR_LIBRARY})
#
# tests/layers checks that its includes and its links name the same modules.

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

function(nightwake_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  file(RELATIVE_PATH layer "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")  # "engine/nav"
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE nightwake_warnings)
  set_target_properties(${name} PROPERTIES NIGHTWAKE_LAYER "${layer}")
  set_property(GLOBAL APPEND PROPERTY NIGHTWAKE_MODULES ${name})
  # Older module files read these lists; they hold the same libraries.
  if(layer MATCHES "^engine/")
    set_property(GLOBAL APPEND PROPERTY NIGHTWAKE_ENGINE_LIBS ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY NIGHTWAKE_GAME_LIBS ${name})
  endif()
endfunction()

# Links every module (and any library in ARGN) into a program. Components register themselves
# from static initialisers, so a module must be loaded even when the program names none of its
# symbols: --no-as-needed keeps it even under a packager's -Wl,--as-needed.
function(nightwake_link_whole target)
  get_property(modules GLOBAL PROPERTY NIGHTWAKE_MODULES)
  target_link_options(${target} PRIVATE LINKER:--no-as-needed)
  target_link_libraries(${target} PRIVATE ${modules} ${ARGN})
endfunction()

# Writes what tests/layers checks: the layers in order, the tolerated upward includes, and for
# each module the modules it links. Called once every module is defined.
function(nightwake_write_layers file)
  set(text "# Generated from NIGHTWAKE_LAYERS in CMakeLists.txt; read by tests/layers.\n")
  foreach(layer ${NIGHTWAKE_LAYERS})
    string(APPEND text "layer ${layer}\n")
  endforeach()
  foreach(exception ${NIGHTWAKE_LAYER_EXCEPTIONS})
    string(REPLACE " -> " ";" pair "${exception}")
    list(JOIN pair " " pair)
    string(APPEND text "exception ${pair}\n")
  endforeach()
  get_property(modules GLOBAL PROPERTY NIGHTWAKE_MODULES)
  foreach(module ${modules})
    get_target_property(layer ${module} NIGHTWAKE_LAYER)
    get_target_property(links ${module} LINK_LIBRARIES)
    set(uses "")
    foreach(lib ${links})
      if(TARGET ${lib})
        get_target_property(used ${lib} NIGHTWAKE_LAYER)
        if(used)
          list(APPEND uses ${used})
        endif()
      endif()
    endforeach()
    list(JOIN uses " " uses)
    string(APPEND text "module ${layer} ${uses}\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${text}")
endfunction()
