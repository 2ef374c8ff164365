cmake_minimum_required(VERSION 3.25)
# Compares the generated manifest with the checked-in one and names every
# file whose bytes changed. A generator change that is meant updates the
# golden file in the same commit: cp build/data/MANIFEST.sha256 tools/data.sha256
file(STRINGS ${MANIFEST} made)
file(STRINGS ${GOLDEN} golden)
set(diff "")
foreach(line IN LISTS made)
  if(NOT line IN_LIST golden)
    string(APPEND diff "  generated: ${line}\n")
  endif()
endforeach()
foreach(line IN LISTS golden)
  if(NOT line IN_LIST made)
    string(APPEND diff "  golden:    ${line}\n")
  endif()
endforeach()
if(diff)
  message(FATAL_ERROR "The generated data directory differs from ${GOLDEN}:\n${diff}"
                      "If the change is meant, copy ${MANIFEST} over ${GOLDEN}.")
endif()
