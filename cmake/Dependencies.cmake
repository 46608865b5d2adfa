# Third-party libraries, built from Debian's source packages by tools/setup into a per-machine
# prefix (ORV_DEPS_PREFIX). zlib comes from the mingw zlib package. Every one is linked statically: a
# shipped program imports system DLLs of Windows only (.ci/check-imports checks it).

# Kept in the cache: a re-configure started by the build itself does not see the script's environment.
# A configure from the scripts does, and takes the prefix they give (it changes with the libraries).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(orv_deps_env "$ENV{ORV_DEPS_X64}")
else()
  set(orv_deps_env "$ENV{ORV_DEPS_X86}")
endif()
if(orv_deps_env OR NOT ORV_DEPS_PREFIX)
  set(ORV_DEPS_PREFIX "${orv_deps_env}" CACHE PATH "Third-party libraries for this target" FORCE)
endif()
if(NOT ORV_DEPS_PREFIX OR NOT EXISTS ${ORV_DEPS_PREFIX}/lib)
  message(FATAL_ERROR "Third-party prefix not found (ORV_DEPS_PREFIX='${ORV_DEPS_PREFIX}'): run tools/setup")
endif()

function(orv_imported name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${ORV_DEPS_PREFIX}/lib/${lib})
  target_include_directories(${name} SYSTEM INTERFACE ${ORV_DEPS_PREFIX}/include ${ARGN})
endfunction()

# The static archive by name: the package also has the import library of zlib1.dll, which no Windows has
# (Wine brings its own copy, so only a clean Windows would notice).
find_library(ORV_ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(ORV_ZLIB_INCLUDE zlib.h REQUIRED)
add_library(dep_zlib STATIC IMPORTED GLOBAL)
set_target_properties(dep_zlib PROPERTIES IMPORTED_LOCATION ${ORV_ZLIB_STATIC})
target_include_directories(dep_zlib SYSTEM INTERFACE ${ORV_ZLIB_INCLUDE})
orv_imported(dep_freetype libfreetype.a ${ORV_DEPS_PREFIX}/include/freetype2)
# Its compressed-font support inflates through our zlib: a program that uses fonts and inflates data
# links one zlib, not two.
target_link_libraries(dep_freetype INTERFACE dep_zlib)
orv_imported(dep_tinyxml libtinyxml.a)
target_compile_definitions(dep_tinyxml INTERFACE TIXML_USE_STL)
orv_imported(dep_jsoncpp libjsoncpp.a)
orv_imported(dep_sndfile libsndfile.a)
orv_imported(dep_mpg123 libmpg123.a)
target_link_libraries(dep_mpg123 INTERFACE shlwapi)  # its file helpers use the path functions
orv_imported(dep_minizip libminizip.a)
target_link_libraries(dep_minizip INTERFACE dep_zlib)

# GoogleTest, built from the distribution's sources with the cross compiler.
if(ORV_BUILD_TESTS)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
