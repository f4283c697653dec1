# Runs the icon generator and compares its output with the committed icon.
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_icon failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${FRESH}
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} is not what make_icon draws now: run\n"
                        "  make_icon ${COMMITTED}")
endif()
message(STATUS "velmora.ico matches its generator")
