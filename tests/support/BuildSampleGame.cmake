# The sample_game fixture: the sample game built afresh into OUT (a game left
# from an earlier run, with its saves, is removed first) by BUILDER from SOURCE.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${BUILDER} ${OUT} --source ${SOURCE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "demo-build ${OUT} failed: ${result}")
endif()
