# Shared build helpers of the suite.

set(TZ8_WARNINGS -Wall -Wextra)

# tz8_glob_library(<name> <dir> [LINK <libs...>])
# A static library of every .cpp below <dir>; an interface library while the folder has none yet.
function(tz8_glob_library name dir)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  # Qt's automatic moc step does not notice a file added to an existing target (its time stamp depends only on
  # the files it knew and on the CMake files read). Writing the file list into a CMake file that is read here makes
  # a new or removed file count as a changed CMake file, so moc runs again.
  string(REPLACE ";" "\n# " listing "${srcs};${hdrs}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.files.cmake CONTENT "# ${listing}\n")
  include(${CMAKE_CURRENT_BINARY_DIR}/${name}.files.cmake)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_compile_options(${name} PRIVATE ${TZ8_WARNINGS})
    target_include_directories(${name} PUBLIC ${dir})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# The version record embedded in every executable: a marker followed by the version text, found again by
# scanning the file (see platform/VersionRecord.h).
set(TZ8_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/tz8_version_record.cpp)
file(WRITE ${TZ8_VERSION_SOURCE}.in
  "// generated: the version record of this executable\n"
  "extern \"C\" __attribute__((used, visibility(\"default\"))) const char tz8_version_record[] =\n"
  "    \"@TZ8_VERSION_MARKER@@PROJECT_VERSION_MAJOR@.@PROJECT_VERSION_MINOR@.@PROJECT_VERSION_PATCH@.0\";\n")
set(TZ8_VERSION_MARKER "TZ8-VERSION-RECORD:")
configure_file(${TZ8_VERSION_SOURCE}.in ${TZ8_VERSION_SOURCE} @ONLY)

# tz8_add_program(<name> SOURCES <files...> LINK <libs...>)
# An executable of the suite, placed in bin/ with its version record.
function(tz8_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${TZ8_VERSION_SOURCE})
  target_compile_options(${name} PRIVATE ${TZ8_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
endfunction()

# tz8_add_test(<name> LABEL <label> SOURCES <files...> LINK <libs...> [ENV <VAR=value...>] [TIMEOUT s])
# A GoogleTest executable registered with CTest under its area label, with the shared helpers of tests/support;
# GUI tests run offscreen, on that platform's own screen at a scale of 1 and 96 dots per inch whatever scaling
# the desktop of the machine asks for, so the screen's size, pixel ratio and font sizes are the same everywhere.
function(tz8_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LINK;ENV" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "tz8_add_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${TZ8_VERSION_SOURCE})
  target_compile_options(${name} PRIVATE ${TZ8_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} tz8_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;QT_SCREEN_SCALE_FACTORS=;QT_FONT_DPI=96;TZ8_REGISTRY_FILE=${CMAKE_CURRENT_BINARY_DIR}/${name}.registry.reg;${ARG_ENV}")
endfunction()

# Fuzz entry points (LLVMFuzzerTestOneInput). tz8_add_fuzz(<name> LABEL <label> CORPUS <dir> SOURCES <files...>
# LINK <libs...>) replays the committed corpus in <dir> through the entry point as an ordinary test (every build,
# GCC too); with clang the entry point is also built for libFuzzer as <name>_libfuzzer. TZ8_FUZZ=ON (clang only;
# scripts/fuzz) instruments the whole build for libFuzzer with ASan and UBSan; target tz8_fuzz builds them all.
option(TZ8_FUZZ "Instrument the build for libFuzzer with ASan and UBSan (clang only)" OFF)
if(TZ8_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TZ8_FUZZ needs clang")
  endif()
  set(TZ8_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(-fsanitize=fuzzer-no-link ${TZ8_SANITIZERS})
  add_link_options(${TZ8_SANITIZERS})
endif()
if(NOT TARGET tz8_fuzz)
  add_custom_target(tz8_fuzz)
endif()

function(tz8_add_fuzz name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS" "SOURCES;LINK" ${ARGN})
  tz8_add_test(${name} LABEL ${ARG_LABEL} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplay.cpp
               LINK ${ARG_LINK})
  target_compile_definitions(${name} PRIVATE TZ8_FUZZ_CORPUS="${ARG_CORPUS}")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_libfuzzer ${ARG_SOURCES})
    target_compile_options(${name}_libfuzzer PRIVATE ${TZ8_WARNINGS} -fsanitize=fuzzer)
    target_link_options(${name}_libfuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_libfuzzer PRIVATE ${ARG_LINK} tz8_test_support)
    add_dependencies(tz8_fuzz ${name}_libfuzzer)
  endif()
endfunction()

# tz8_add_bench(<name> SOURCES <files...> LINK <libs...>): a Google Benchmark executable bin/bench_<name>.
function(tz8_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${TZ8_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LINK} tz8_bench_support benchmark::benchmark)
endfunction()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt.
function(tz8_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
