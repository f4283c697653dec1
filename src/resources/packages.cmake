# The payload's packages join setup.exe: payload/CMakeLists.txt packs them from the manifest and
# writes packages.rc, one resource of type 1000 per package id. windres reads the package files
# named in the script, so the script's object is rebuilt whenever one of them changes.
add_library(vl_package_resources OBJECT ${VL_PACKAGES_RC})
set_source_files_properties(${VL_PACKAGES_RC} PROPERTIES OBJECT_DEPENDS "${VL_PACKAGE_FILES}")
add_dependencies(vl_package_resources vl_packages)
target_sources(vl_setup_resources INTERFACE $<TARGET_OBJECTS:vl_package_resources>)
add_dependencies(vl_setup_resources vl_package_resources)
