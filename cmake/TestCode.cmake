# vosk_test_code(<directory>)
#
# Compiles every source in a "tests" folder, in every target of the directory
# and its subdirectories, without optimisation. Called once, after every
# target exists.
#
# Test code is GoogleTest's templates and fixtures: optimising it took most
# of the compile time of the test programs (2.5 times as long at -O2, 4 times
# at -O1 with the sanitizers) for code that runs little; what the tests
# exercise is the libraries, which keep their build's optimisation.
#
# A target of test code alone takes its -O0 on the target, so its sources
# stay in its unity build (CMakeLists.txt). Where a target mixes test code
# with other sources, each test source gets its -O0 of its own, and CMake
# then compiles it alone.
function(vosk_test_code dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(test_sources "")
    set(other_sources FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      # Generated sources (the module descriptor, compiled resources) go
      # with whatever the target is.
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} NORMALIZE generated)
      if(generated)
        continue()
      endif()
      # Where the source lies in the project (a test folder's own list names
      # its files without the folder), whatever folder holds the project.
      file(RELATIVE_PATH in_project ${CMAKE_SOURCE_DIR} ${source})
      if(in_project MATCHES "(^|/)tests/")
        list(APPEND test_sources ${source})
      else()
        set(other_sources TRUE)
      endif()
    endforeach()
    if(NOT test_sources)
      continue()
    endif()
    if(other_sources)
      set_property(SOURCE ${test_sources} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -O0)
    else()
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vosk_test_code(${sub})
  endforeach()
endfunction()
