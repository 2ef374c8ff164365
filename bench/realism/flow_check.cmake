# Runs "realism 2 1 --flow" (with the extra arguments of EXTRA, a
# semicolon list, and quarters of QUARTER minutes when given) and checks that
# both games finished and that the play-by-play explains every score.
set(quarter)
if(DEFINED QUARTER)
  set(quarter --quarter ${QUARTER})
endif()
execute_process(COMMAND ${PROGRAM} 2 1 --flow ${quarter} ${EXTRA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "realism --flow ended with ${rc}")
endif()
foreach(check "games_finished: 2" "illegal_scores: 0" "stalled_games: 0")
  string(FIND "${out}" "\n${check}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "realism --flow did not print \"${check}\"")
  endif()
endforeach()
