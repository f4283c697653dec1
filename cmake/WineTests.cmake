# Tests that run Win32 programs under Wine, headless, each in a test bed of its own (a copy of
# the run's pristine prefix and an X server of its own: tests/win32/wine-env.sh), so that they
# run side by side. The pristine prefix is made by the wine.setup test, and what the run left
# is ended by wine.cleanup; every Wine test requires them.
set(VL_WINE_ENV ${PROJECT_SOURCE_DIR}/tests/win32/wine-env.sh)
set(VL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)

if(NOT TARGET vl_wine_fixture_defined)
    add_custom_target(vl_wine_fixture_defined)
    add_test(NAME wine.setup COMMAND ${VL_WINE_ENV} pristine ${VL_WINE_DIR} fresh)
    set_tests_properties(wine.setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    add_test(NAME wine.cleanup COMMAND ${VL_WINE_ENV} finish ${VL_WINE_DIR})
    set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine)
endif()

# add_wine_test(NAME name [FAMILY nt|9x] [TIMEOUT seconds] COMMAND program args...)
# FAMILY 9x runs the program under a name of its own for which the prefix reports the
# 95/98/Me family (Windows 98).
function(add_wine_test)
    cmake_parse_arguments(ARG "" "NAME;FAMILY;TIMEOUT" "COMMAND" ${ARGN})
    if(NOT ARG_FAMILY)
        set(ARG_FAMILY nt)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${VL_WINE_ENV} test ${VL_WINE_DIR} ${ARG_NAME} run
                                      ${ARG_FAMILY} ${ARG_COMMAND})
    set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${ARG_TIMEOUT})
endfunction()

# add_wine_script_test(NAME name [TIMEOUT seconds] COMMAND script args...): a shell script that
# drives Win32 programs itself, in the bed's prefix and on its display (or in prefixes of its
# own under VL_WINE_DIR, copied from the pristine one).
function(add_wine_script_test)
    cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${VL_WINE_ENV} test ${VL_WINE_DIR} ${ARG_NAME} script
                                      ${ARG_COMMAND})
    set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${ARG_TIMEOUT})
endfunction()
