# Project-wide compile options and the helpers every folder uses to declare its library, its test
# executable and its benchmark executable.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(ORV_BUILD_TESTS "Build the test and benchmark executables" ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
endif()

# Options for our own code only; third-party code is built with its own settings.
add_library(orv_options INTERFACE)
target_compile_options(orv_options INTERFACE
  -Wall -Wextra -Werror
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-invalid-offsetof>)
target_compile_definitions(orv_options INTERFACE
  WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _CRT_SECURE_NO_WARNINGS)
target_include_directories(orv_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# Executables carry no mingw run-time DLL dependency.
target_link_options(orv_options INTERFACE -static -static-libgcc -static-libstdc++)

set(ORV_TEST_SUPPORT_DIR ${PROJECT_SOURCE_DIR}/tests/support)

include(${CMAKE_CURRENT_LIST_DIR}/BuildSpeed.cmake)

# Adds every immediate sub-folder that has a CMakeLists.txt.
function(orv_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Sources of the current folder (and of the listed sub-folders), not of nested libraries.
function(orv_glob_sources out)
  cmake_parse_arguments(ARG "" "" "SUBDIRS" ${ARGN})
  set(patterns *.cpp *.c *.h *.rc)
  set(found)
  foreach(dir . ${ARG_SUBDIRS})
    foreach(p IN LISTS patterns)
      file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${p})
      list(APPEND found ${files})
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# orv_library(<target> [SUBDIRS d...] [DEPS t...] [SYSLIBS l...])
# A static library made of the sources in the current folder.
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;SYSLIBS" ${ARGN})
  orv_glob_sources(srcs SUBDIRS ${ARG_SUBDIRS})
  if(NOT srcs)
    # A library whose first file has not landed yet: an empty interface, so dependents still link.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE orv_options ${ARG_DEPS} ${ARG_SYSLIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC orv_options ${ARG_DEPS} ${ARG_SYSLIBS})
  orv_build_speed(${target})
endfunction()

# orv_test(<target> [SUBDIRS d...] [DEPS t...] [SYSLIBS l...] [TIMEOUT s])
# One gtest executable for the sources in the current folder, registered with ctest (run under Wine).
function(orv_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SUBDIRS;DEPS;SYSLIBS" ${ARGN})
  orv_glob_sources(srcs SUBDIRS ${ARG_SUBDIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE orv_testsupport ${ARG_DEPS} ${ARG_SYSLIBS})
  orv_build_speed(${target})
  orv_place_pathengine_dll(${target})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Puts the path finder's DLL, "pathengine.dll", beside the target's executable: the client loads it from
# its own folder, and so do the tests of the code that loads it.
function(orv_place_pathengine_dll target)
  add_dependencies(${target} orv_pathengine_dll)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:orv_pathengine_dll>
                             $<TARGET_FILE_DIR:${target}>)
endfunction()

# orv_bench(<target> [DEPS t...]) - a benchmark executable; not a test.
function(orv_bench target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;SYSLIBS" ${ARGN})
  orv_glob_sources(srcs SUBDIRS ${ARG_SUBDIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE orv_benchsupport ${ARG_DEPS} ${ARG_SYSLIBS})
  orv_build_speed(${target})
  add_dependencies(benchmarks ${target})
endfunction()
