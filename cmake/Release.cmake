# "cmake --build <build> --target release": setup.exe, built (and signed, when the build signs),
# copied into <build>/dist with SHA256SUMS and release.json (cmake/write-release.cmake).
# VL_RELEASE_ARGUMENTS: what cmake/write-release.cmake is told about this build, but for its
# folders (-DDIST=, -DWORK=); the tests run it with folders of their own.
vl_product_query(uninstaller_package GET packages uninstaller)
set(VL_RELEASE_ARGUMENTS
    -DSETUP=$<TARGET_FILE:setup> -DPACKAGE=${VL_PAYLOAD_PACKAGES_DIR}/p${uninstaller_package}.bin
    -DUNINSTALLER=${VL_PRODUCT_UNINSTALLER} -DVLPACK=${VL_VLPACK} -DSIGNED=${VL_SIGN}
    -DPRODUCT=${VL_PRODUCT_NAME} -DVERSION=${VL_PRODUCT_VERSION} -DHOME_PAGE=${VL_PRODUCT_HOME_PAGE}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR})
add_custom_target(release
    COMMAND ${CMAKE_COMMAND} ${VL_RELEASE_ARGUMENTS} -DDIST=${CMAKE_BINARY_DIR}/dist
            -DWORK=${CMAKE_BINARY_DIR}/release-work
            -P ${PROJECT_SOURCE_DIR}/cmake/write-release.cmake
    COMMENT "Writing the release into ${CMAKE_BINARY_DIR}/dist" VERBATIM)
add_dependencies(release setup)
