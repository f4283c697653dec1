# The names of the folders and files that the setup can install, relative to the installation
# folder, for the uninstaller: it removes nothing else, whatever its log says. They are read from
# the payload's manifest (VL_PAYLOAD_MANIFEST, cmake/Product.cmake), the list the packages are
# made from, so that a file added to a package
# is one the uninstaller may remove, and nothing more is.
#
# vl_write_installed_names(OUT) writes OUT, a C++ source that defines kInstalledNames
# (uninstall/installed_names.h), rewritten only when the list changes. The uninstaller compares
# names without regard to ASCII case, and the setup stores them in the system's code page; the
# list holds ASCII names only (vl_c_literal, cmake/Product.cmake), so that both spell them with
# the same bytes.
include(${PROJECT_SOURCE_DIR}/payload/manifest.cmake)

function(vl_write_installed_names out)
    set(manifest ${VL_PAYLOAD_MANIFEST})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
    vl_read_manifest(${manifest})
    set(folders)
    set(files)
    foreach(id IN LISTS VL_MANIFEST_IDS)
        foreach(folder IN LISTS VL_MANIFEST_${id}_FOLDERS)
            string(REPLACE "/" "\\" folder "${folder}")
            list(APPEND folders "${folder}")
        endforeach()
        foreach(name IN LISTS VL_MANIFEST_${id}_NAMES)
            string(REPLACE "/" "\\" name "${name}")
            list(APPEND files "${name}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_DUPLICATES files)
    set(text "// Made by the build from ${manifest} (src/uninstall/installed_names.cmake).\n")
    string(APPEND text "#include \"uninstall/installed_names.h\"\n\nnamespace vl {\n\n")
    string(APPEND text "const InstalledName kInstalledNames[] = {\n")
    foreach(folder IN LISTS folders)
        vl_c_literal("${manifest}" "${folder}" literal)
        string(APPEND text "    {InstalledName::kFolder, ${literal}},\n")
    endforeach()
    foreach(name IN LISTS files)
        vl_c_literal("${manifest}" "${name}" literal)
        string(APPEND text "    {InstalledName::kFile, ${literal}},\n")
    endforeach()
    string(APPEND text "    {InstalledName::kFile, nullptr},\n};\n\n}  // namespace vl\n")
    vl_write_if_changed("${out}" "${text}")
endfunction()
