# vosk_fuzz(<name> SOURCES ... [LINKS ...] [INCLUDES ...] [RC <script>] [SEEDS <pattern>...]
#           [REGRESSION <dir or file>...])
#
# One reader's fuzz target: SOURCES define LLVMFuzzerTestOneInput. With
# VOSK_FUZZ (clang, scripts/fuzz.sh) they become the libFuzzer program
# <name>_fuzz. In every test build the same sources are also linked with a
# small driver as <name>_replay (RC gives both the resources of a script,
# for readers whose input is shown in the program's dialogs), and the CTest
# test fuzz.<name> feeds it every seed (the generated data directory's files matching SEEDS, such as
# "*.TDF") and every regression file (damaged inputs kept in the source
# tree), so that the normal and the sanitizer builds replay them all.
#
# build/fuzz_targets.txt lists the targets for scripts/fuzz.sh: a line of
# name, seed patterns and regression paths, separated by tabs.
option(VOSK_FUZZ "Build the libFuzzer targets (clang only)" OFF)
file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "")
if(VOSK_TESTS)
  # scripts/fuzz.sh reads that list: every target's regression files must
  # reach its corpus.
  add_test(NAME fuzz.seeding COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fuzz.sh --seed
                                     ${CMAKE_BINARY_DIR}/fuzz_targets.txt)
endif()

function(vosk_fuzz name)
  cmake_parse_arguments(F "" "RC" "SOURCES;LINKS;INCLUDES;SEEDS;REGRESSION" ${ARGN})
  set(rc "")
  if(F_RC)
    set(rc RC ${F_RC})
  endif()
  set(seeds "")
  foreach(pattern IN LISTS F_SEEDS)
    list(APPEND seeds ${CMAKE_BINARY_DIR}/data/${pattern})
  endforeach()
  set(regression "")
  foreach(path IN LISTS F_REGRESSION)
    get_filename_component(path ${path} ABSOLUTE)
    list(APPEND regression ${path})
  endforeach()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${name}\t${F_SEEDS}\t${regression}\n")

  if(VOSK_FUZZ)
    add_executable(${name}_fuzz ${F_SOURCES})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzz PRIVATE vosk_fuzzing ${F_LINKS})
    target_include_directories(${name}_fuzz PRIVATE ${F_INCLUDES})
    vosk_module(${name}_fuzz NAME ${name}_fuzz PROGRAM ${rc})
  endif()
  if(VOSK_TESTS)
    add_executable(${name}_replay ${F_SOURCES})
    target_link_libraries(${name}_replay PRIVATE vosk_fuzzing vosk_fuzz_replay ${F_LINKS})
    target_include_directories(${name}_replay PRIVATE ${F_INCLUDES})
    vosk_module(${name}_replay NAME ${name}_replay PROGRAM ${rc})
    if(seeds)
      add_dependencies(${name}_replay data)
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name}_replay ${regression} ${seeds})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT
                         "PLATFORM_BACKEND=headless;VOSK_DATA_DIR=${CMAKE_BINARY_DIR}/data")
  endif()
endfunction()
