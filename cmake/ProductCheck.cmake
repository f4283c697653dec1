# The check of the product's own files, before the configuration reads any of them: the host
# tool product_check (tools/product_check) is built for the host under the build folder and
# run on the description and the manifest. A mistake stops the configuration with one line
# per finding, "file:line: what", naming the line the team wrote rather than one of a file the
# build made from it.
#
# vl_check_product(DESCRIPTION MANIFEST)
function(vl_check_product description manifest)
    set(dir ${CMAKE_BINARY_DIR}/product-check)
    set(log ${dir}.log)
    if(NOT EXISTS ${dir}/CMakeCache.txt)
        # A host build of its own: the Win32 build's toolchain file is not passed on.
        execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/tools/product_check
                                -B ${dir} -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
                                -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
                        OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE failed)
        if(failed)
            file(REMOVE_RECURSE ${dir})
            message(FATAL_ERROR "product_check could not be configured (${log})")
        endif()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}
                    OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "product_check could not be built (${log})")
    endif()
    # Its findings reach the terminal as they are, unwrapped.
    execute_process(COMMAND ${dir}/product_check ${description} ${manifest}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "The product's files have mistakes (the lines above name them).")
    endif()
    # A change of the check checks again.
    file(GLOB sources ${PROJECT_SOURCE_DIR}/tools/product_check/*)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
endfunction()
