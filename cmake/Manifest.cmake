# The application manifest that setup.exe and _vlunins.exe carry (resource 1 of type 24,
# RT_MANIFEST), made from src/resources/application.manifest.in:
#
#   - requestedExecutionLevel highestAvailable: the programs run with the highest rights their
#     own user has. An administrator is elevated, as themself, before the program starts, so the
#     driver, HKLM and the system folder can be written. A standard user is not asked for another
#     account's password: the program runs as that user, whose profile and HKCU receive the
#     uninstall entry, "InstallDir" and the shortcuts, and the rights check before the driver
#     offers to go on without it. Without any level the NT 6 family guesses from the program's
#     name and details whether it installs something, and elevates it on that guess. trustInfo
#     is in the asm.v2 namespace, which the loader of the NT 5.1 family also accepts.
#   - supportedOS, from the first to the last the programs were tested on: Vista, 7, 8, 8.1, and
#     10 (whose identifier 11 shares). The system then gives them its own behaviour instead of
#     the compatibility shims of an unknown program.
#   - dpiAware true: aware of the system's DPI, not of each monitor's. The dialogs are laid out
#     in dialog units of the system font, so they scale with it, and the background window is
#     drawn at the screen's real size instead of being stretched by the system.
#   - No dependency on the common controls version 6: the classic controls keep the look that
#     the templates give them.
#
# The 95/98/Me family and the NT family before 5.1 read no manifest; the resource is data to
# them. The text depends only on the product's name and version, so the build stays
# reproducible.
#
# vl_add_application_manifest(TARGET NAME DESCRIPTION): the manifest with the assembly name
# <product>.<NAME> joins the target's resources.
set(vl_manifest_template ${PROJECT_SOURCE_DIR}/src/resources/application.manifest.in)

function(vl_add_application_manifest target name description)
    set(VL_MANIFEST_NAME ${VL_PRODUCT_NAME}.${name})
    # A four-part version, as the assembly identity requires: 2.21 gives 2.21.0.0.
    set(VL_MANIFEST_VERSION ${VL_PRODUCT_VERSION}.0.0)
    set(VL_MANIFEST_DESCRIPTION "${description}")
    set(dir ${CMAKE_BINARY_DIR}/manifests)
    configure_file(${vl_manifest_template} ${dir}/${target}.manifest @ONLY NEWLINE_STYLE UNIX)
    file(CONFIGURE OUTPUT ${dir}/${target}.manifest.rc
         CONTENT "1 24 \"${dir}/${target}.manifest\"\n" @ONLY)
    # Source properties belong to a directory: the target's, which need not be the caller's (the
    # uninstaller's is src/uninstall/), or an edited manifest would not rebuild the resource.
    set_source_files_properties(${dir}/${target}.manifest.rc TARGET_DIRECTORY ${target}
                                PROPERTIES OBJECT_DEPENDS ${dir}/${target}.manifest)
    target_sources(${target} PRIVATE ${dir}/${target}.manifest.rc)
    set_property(TARGET ${target} PROPERTY VL_MANIFEST ${dir}/${target}.manifest)
endfunction()
