# vosk_unoptimised_test_code(<directory>)
#
# Compiles every source in a "tests" folder, in every target of the directory
# and its subdirectories, without optimisation. Test code is GoogleTest's
# templates and fixtures: optimising it took most of the compile time of
# the test programs (2.5 times as long at -O2, 4 times at -O1 with the
# sanitizers) for code that runs little; what the tests exercise is the
# libraries, which keep their build's optimisation. Called once, after every
# target exists.
function(vosk_unoptimised_test_code dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(test_sources "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      # Where the source lies in the project (a test folder's own list names
      # its files without the folder), whatever folder holds the project.
      file(RELATIVE_PATH in_project ${CMAKE_SOURCE_DIR} ${source})
      if(in_project MATCHES "(^|/)tests/")
        list(APPEND test_sources ${source})
      endif()
    endforeach()
    if(test_sources)
      set_property(SOURCE ${test_sources} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -O0)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vosk_unoptimised_test_code(${sub})
  endforeach()
endfunction()
