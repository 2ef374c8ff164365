# Runs "realism 5 1 --csv FILE" twice: the two files must be byte for byte the
# same, one row a game, and the summary must name every gated figure and keep
# every play invariant. A frame limit outside 1-100000 is refused as a usage
# error.
foreach(run a b)
  execute_process(COMMAND ${PROGRAM} 5 1 --csv ${WORKDIR}/realism-${run}.csv
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "realism run ${run} ended with ${rc}:\n${out_${run}}${err}")
  endif()
endforeach()
message("${out_a}")

file(READ ${WORKDIR}/realism-a.csv csv_a)
file(READ ${WORKDIR}/realism-b.csv csv_b)
if(NOT csv_a STREQUAL csv_b)
  message(FATAL_ERROR "the same arguments wrote different CSV files:\n${csv_a}\n---\n${csv_b}")
endif()
string(REGEX MATCHALL "\n" rows "${csv_a}")
list(LENGTH rows lines)
if(NOT lines EQUAL 6 OR NOT csv_a MATCHES "^seed,visitor,home,score,visitor_points,")
  message(FATAL_ERROR "expected a header and five games in the CSV:\n${csv_a}")
endif()

set(summary "\n${out_a}")
foreach(figure points_per_team_game yards_per_rush completion_pct yards_per_attempt
               interceptions_per_team_game fumbles_lost_per_team_game plays_per_team_game
               punts_per_team_game field_goal_attempts_per_game)
  if(NOT summary MATCHES "\n${figure}: -?[0-9]+\\.[0-9]+\n")
    message(FATAL_ERROR "realism did not print ${figure}")
  endif()
endforeach()
if(NOT summary MATCHES "\ninvariant_breaches: 0\n")
  message(FATAL_ERROR "realism broke a play invariant or did not say")
endif()

foreach(frames 0 100001 many)
  execute_process(COMMAND ${PROGRAM} 1 1 --maxframes ${frames}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--maxframes must be 1-100000")
    message(FATAL_ERROR "--maxframes ${frames} was not refused (${rc}): ${err}")
  endif()
endforeach()

foreach(minutes 0 16)
  execute_process(COMMAND ${PROGRAM} 1 1 --flow --quarter ${minutes}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--quarter must be 1-15")
    message(FATAL_ERROR "--quarter ${minutes} was not refused (${rc}): ${err}")
  endif()
endforeach()
