# nightwake_module(NAME SOURCES... [DEPENDS libs...])
# One object library per engine module or game subsystem. Components register themselves with
# the type registry from static initialisers; as object files linked straight into each program
# (see nightwake_link_whole) none of those registrations can be dropped by the linker.
function(nightwake_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE nightwake_warnings)
endfunction()

# Links the object files of every module in ARGN into TARGET (a program).
function(nightwake_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
