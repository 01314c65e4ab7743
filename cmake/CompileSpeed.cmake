# Compile-time levers, applied to every library, test program, benchmark and fuzz
# target by velmarsh_compile_fast (called from velmarsh_layer and the folder loops),
# so new targets get them without an edit here.
#
# Most of a translation unit's time goes into the nlohmann/json and GoogleTest
# templates and into debug information, so: sources are compiled in unity batches
# (one parse and one instantiation of those templates per batch), the heavy
# third-party headers of test programs are precompiled once, and builds that only
# need backtraces carry line tables instead of full debug information.

option(VELMARSH_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
option(VELMARSH_PCH "Precompile the heavy third-party headers (GoogleTest, nlohmann/json) of test programs" ON)
set(VELMARSH_DEBUG_INFO full CACHE STRING
  "Debug information in Debug and RelWithDebInfo builds: full (-g) or lines (-g1: enough for backtraces and sanitizer reports)")
set_property(CACHE VELMARSH_DEBUG_INFO PROPERTY STRINGS full lines)
if(VELMARSH_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
elseif(NOT VELMARSH_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VELMARSH_DEBUG_INFO must be full or lines, not '${VELMARSH_DEBUG_INFO}'")
endif()

set(VELMARSH_TEST_PCH_HEADERS <gmock/gmock.h> <gtest/gtest.h> <nlohmann/json.hpp>)

# velmarsh_compile_fast(target [PRECOMPILE header...] [PCH_FROM other]): unity
# batches for the target; PRECOMPILE gives it precompiled headers, PCH_FROM reuses
# those of `other`, which must be compiled with the same definitions (the compilers
# refuse a header built with others). Libraries take no precompiled headers: within
# a unity batch the headers are parsed once anyway, and a precompiled header costs
# more than the parses it saves (measured on gcc: 5.6 s to build, under 0.6 s saved
# per batch).
function(velmarsh_compile_fast target)
  cmake_parse_arguments(F "" "PCH_FROM" "PRECOMPILE" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VELMARSH_UNITY_BUILD})
  if(NOT VELMARSH_PCH)
    return()
  endif()
  if(F_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${F_PRECOMPILE})
  endif()
  if(F_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${F_PCH_FROM})
  endif()
endfunction()
