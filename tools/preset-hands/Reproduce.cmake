# Runs the generator and compares its output with the committed source.
execute_process(COMMAND "${TOOL}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "preset-hands failed: ${result}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMMITTED}"
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${COMMITTED} differs from what preset-hands makes; regenerate it")
endif()
