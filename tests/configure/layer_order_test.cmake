# Configures a copy of the core as a project of its own: unchanged it
# configures; an include up the layer order, an include between two
# subsystems of one layer and a folder outside the order each make the
# configure fail with a message naming the fault.
# cmake -DCORE=<src/core> -DWORK=<scratch folder> -P layer_order_test.cmake

set(copy ${WORK}/project)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${copy}/src)
file(COPY ${CORE} DESTINATION ${copy}/src)
file(WRITE ${copy}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.22)\nproject(layer_order CXX)\nset(CMAKE_CXX_STANDARD 20)\nadd_subdirectory(src/core)\n")

function(configure_copy result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${WORK}/build
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_failure what expected)
  configure_copy(code output)
  if(code EQUAL 0)
    message(FATAL_ERROR "${what}: the configure succeeded")
  endif()
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no '${expected}' in:\n${output}")
  endif()
endfunction()

configure_copy(code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the unchanged core does not configure:\n${output}")
endif()

set(header ${copy}/src/core/numtext/number_text.h)
file(READ ${header} original)
file(APPEND ${header} "#include \"script/script.h\"\n")
expect_failure("an upward include" "numtext/number_text.h includes script/, which is not below numtext")
file(WRITE ${header} "${original}")

set(source ${copy}/src/core/files/native_file.cpp)
file(READ ${source} original)
file(APPEND ${source} "  #  include \"synthesis/generators.h\"\n")
expect_failure("an include within one layer" "files/native_file.cpp includes synthesis/, which is not below files")
file(WRITE ${source} "${original}")

file(WRITE ${copy}/src/core/extra/extra.h "#pragma once\n")
expect_failure("a folder outside the order" "The core folder extra has no place in the layer order")
file(REMOVE_RECURSE ${copy}/src/core/extra)

configure_copy(code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the restored core does not configure:\n${output}")
endif()
