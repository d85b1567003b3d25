# The fuzz configuration (ZRT_BUILD_FUZZ, clang). libFuzzer steers by the
# coverage of the code under test, so every library of ours that a fuzz
# target reaches is compiled with -fsanitize=fuzzer-no-link
# (zrt_instrument_for_fuzzing, called for each target by tests/fuzz); every
# program and module links with it, which brings the coverage callbacks of
# those libraries into the programs that are no fuzz targets as well.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZRT_BUILD_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
add_link_options(-fsanitize=fuzzer-no-link)

# The libraries `target` links, directly or through others: ours only (not
# imported ones), each once.
function(zrt_libraries_reached target out)
  set(reached "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(item IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(NOT TARGET ${item})
        continue()
      endif()
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      get_target_property(imported ${item} IMPORTED)
      if(imported OR item IN_LIST reached)
        continue()
      endif()
      list(APPEND reached ${item})
      list(APPEND pending ${item})
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Compiles every library of ours that `target` reaches with the coverage
# instrumentation libFuzzer reads.
function(zrt_instrument_for_fuzzing target)
  zrt_libraries_reached(${target} libraries)
  foreach(library IN LISTS libraries)
    get_target_property(type ${library} TYPE)
    get_target_property(done ${library} ZRT_FUZZ_INSTRUMENTED)
    if(type STREQUAL "INTERFACE_LIBRARY" OR done)
      continue()
    endif()
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    set_target_properties(${library} PROPERTIES ZRT_FUZZ_INSTRUMENTED ON)
  endforeach()
endfunction()
