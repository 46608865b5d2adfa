# What keeps a cold build of the tree short: unity batches of our sources, precompiled system headers,
# the debug level of a Debug build and LLVM's linker. Each is a cache option, so one build folder can go
# back to the plain form (the README shows how); none changes what the code does.

# Sources per unity batch: each batch compiles as one translation unit, so the headers the sources share
# are read once per batch, not once per source. 0 or 1 compiles every source on its own.
set(ORV_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one unity batch (0: none)")
# The heavy system and third-party headers a target's sources include, precompiled once per target. Off by
# default: with unity batches the headers are already read once per batch, while each target's precompiled
# header is 100-190 MB on disk (about 12 GB for one build folder of the tests' tree) and ccache keeps a copy.
option(ORV_PRECOMPILED_HEADERS "Precompile the system and third-party headers each target includes" OFF)
# A Debug build carries line tables only (-g1): enough for a stack trace with file and line, a fraction of
# full debug information, which made every test executable several hundred megabytes and its link minutes
# long. "full" (-g) gives the debugger variables and types again.
set(ORV_DEBUG_INFO lines CACHE STRING "Debug information in a Debug build: lines (-g1) or full (-g)")
set_property(CACHE ORV_DEBUG_INFO PROPERTY STRINGS lines full)
# LLVM's linker (lld, MinGW mode) links the same PE images many times faster than GNU ld; "bfd" is the
# toolchain's own.
set(ORV_LINKER lld CACHE STRING "Linker of the programs and DLLs: lld or bfd")
set_property(CACHE ORV_LINKER PROPERTY STRINGS lld bfd)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORV_UNITY_BATCHES ${CMAKE_CURRENT_LIST_DIR}/unity-batches.py)

if(ORV_DEBUG_INFO STREQUAL "lines")
  set(orv_debug_flag -g1)
elseif(ORV_DEBUG_INFO STREQUAL "full")
  set(orv_debug_flag -g)
else()
  message(FATAL_ERROR "ORV_DEBUG_INFO is 'lines' or 'full', not '${ORV_DEBUG_INFO}'")
endif()
# For every target of the tree, GoogleTest's included.
set(CMAKE_C_FLAGS_DEBUG ${orv_debug_flag})
set(CMAKE_CXX_FLAGS_DEBUG ${orv_debug_flag})

if(ORV_LINKER STREQUAL "lld")
  find_program(ORV_LLD ld.lld)
  if(NOT ORV_LLD)
    message(FATAL_ERROR "ld.lld not found: tools/setup installs it (Debian package lld), or configure with -DORV_LINKER=bfd")
  endif()
  # Debian's mingw-w64 GCC is built with its linker fixed (--with-ld), so -fuse-ld=lld still runs GNU ld. A
  # specs file makes lld the program the driver links with, in place of collect2 (which only runs the
  # linker on this target); lld sees -m i386pep (i386pe) and links in its MinGW mode. The linker plugin,
  # for link-time optimisation, which the tree does not use, stays off: lld takes no GCC plugin.
  file(WRITE ${CMAKE_BINARY_DIR}/lld.specs "*linker:\n${ORV_LLD}\n\n")
  add_link_options(-specs=${CMAKE_BINARY_DIR}/lld.specs -fno-use-linker-plugin)
elseif(NOT ORV_LINKER STREQUAL "bfd")
  message(FATAL_ERROR "ORV_LINKER is 'lld' or 'bfd', not '${ORV_LINKER}'")
endif()

# The headers a target may have precompiled, in the order they are included: a target gets those of them
# that its own sources include. <winsock2.h> stays ahead of <windows.h>; the Direct3D headers are only
# ever included by the libraries decisions allow, so only those get them.
set(ORV_PRECOMPILED_CANDIDATES
  winsock2.h windows.h d3d9.h d3dx9.h d3d10.h
  cstddef cstdint cstdio cstdlib cstring cwchar cmath climits cfloat cstdarg
  algorithm array atomic bit chrono deque filesystem fstream functional initializer_list iterator limits list
  map memory mutex new optional set span sstream string string_view thread tuple type_traits unordered_map
  utility vector
  gtest/gtest.h gmock/gmock.h)

# orv_build_speed(<target>): the target compiles in unity batches with precompiled headers. Applied when
# the folder's CMakeLists.txt is done, so sources and source properties set after the call count.
# A source that cannot share a translation unit with others (file-scope names that clash with another
# source's, or macros it defines before the system headers) is kept out with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)   # and the reason
# and SKIP_PRECOMPILE_HEADERS ON where the precompiled headers would come before its own defines.
function(orv_build_speed target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL orv_apply_build_speed [[${target}]])")
endfunction()

function(orv_apply_build_speed target)
  get_target_property(srcs ${target} SOURCES)
  set(batchable)
  set(includes)
  foreach(src IN LISTS srcs)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(generated ${path} GENERATED)
    if(generated)
      continue()
    endif()
    if(ORV_PRECOMPILED_HEADERS)
      file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]+>")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
        list(APPEND includes ${header})
      endforeach()
    endif()
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${path} SKIP_UNITY_BUILD_INCLUSION)
    # A library installer (*Installer.cpp) registers its library's start-up with the engine from a
    # file-scope object, so it stays an object of its own, linked only into a program that calls its install
    # function: in a batch any use of a neighbour would link it, and start the library, in every test.
    if(path MATCHES "Installer\\.cpp$")
      set(skip ON)
    endif()
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    if(NOT skip AND NOT options AND NOT definitions)
      list(APPEND batchable ${path})
    endif()
  endforeach()

  if(ORV_PRECOMPILED_HEADERS)
    set(headers)
    foreach(header IN LISTS ORV_PRECOMPILED_CANDIDATES)
      if(header IN_LIST includes)
        list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
      endif()
    endforeach()
    if(headers)
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endif()

  list(LENGTH batchable count)
  if(ORV_UNITY_BATCH_SIZE LESS 2 OR count LESS 2)
    return()
  endif()
  set_target_properties(${target} PROPERTIES ORV_UNITY_SOURCES "${batchable}"
                                             ORV_UNITY_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set_property(GLOBAL APPEND PROPERTY ORV_UNITY_TARGETS ${target})
endfunction()

# Once every folder is read: the batches of all targets, made by one run of unity-batches.py. Each batch
# includes its sources by their path in the tree, found through the tree's root, so a source's __FILE__
# and the compiler's messages name it as a plain build does, and every clone of the project writes the
# same batches (the compiler cache shares them). The script keeps sources whose file-scope names would
# meet apart.
function(orv_make_unity_batches)
  get_property(targets GLOBAL PROPERTY ORV_UNITY_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(requests "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} ORV_UNITY_SOURCES)
    get_target_property(folder ${target} ORV_UNITY_FOLDER)
    string(REPLACE ";" "\t" sources "${sources}")
    string(APPEND requests "${target}\t${folder}\t${sources}\n")
  endforeach()
  set(request_file ${CMAKE_BINARY_DIR}/unity-requests.txt)
  set(result_file ${CMAKE_BINARY_DIR}/unity-batches.cmake)
  file(WRITE ${request_file} "${requests}")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${ORV_UNITY_BATCHES} --root ${PROJECT_SOURCE_DIR}
                          --size ${ORV_UNITY_BATCH_SIZE} ${request_file} ${result_file}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake/unity-batches.py failed")
  endif()
  include(${result_file})
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} ORV_UNITY_SOURCES)
    get_target_property(directory ${target} SOURCE_DIR)
    set(batches ${orv_unity_${target}_batches})
    if(NOT batches)
      continue()
    endif()
    list(REMOVE_ITEM sources ${orv_unity_${target}_alone})
    set_source_files_properties(${sources} DIRECTORY ${directory} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${batches} DIRECTORY ${directory} PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
    # The batches of the tests (and of the fuzz and benchmark executables):
    #  - GCC takes every source of a batch for a header, and warns of a class there that derives from one in
    #    an unnamed namespace, which in a real header would be a fault. The tests' TEST_F classes derive from
    #    fixtures kept in unnamed namespaces, in source files, where it is none.
    #  - Eight test sources instantiate more templates than a PE object file has sections for (32,767): the
    #    batch objects use the big-object format. (A library batch that ever grows past it takes it too.)
    if(NOT directory MATCHES "^${PROJECT_SOURCE_DIR}/src(/|$)")
      set_source_files_properties(${batches} DIRECTORY ${directory} PROPERTIES
                                  COMPILE_OPTIONS "-Wno-subobject-linkage;-Wa,-mbig-obj")
    endif()
    # Each batch takes the place of its first source in the target's list, so the objects link in the
    # sources' order.
    get_target_property(listed ${target} SOURCES)
    set(ordered)
    foreach(src IN LISTS listed)
      list(APPEND ordered ${src})
      get_filename_component(path ${src} ABSOLUTE BASE_DIR ${directory})
      list(FIND orv_unity_${target}_firsts ${path} index)
      if(index GREATER -1)
        list(GET batches ${index} batch)
        list(APPEND ordered ${batch})
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${ordered})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL orv_make_unity_batches)
