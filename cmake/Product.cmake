# The product, described once: product.json beside the payload's manifest holds its name,
# version, publisher and home page, the names it installs and registers, its Start-menu
# shortcuts, the packages of its components and every text of the product that a user reads
# (the components' labels and descriptions, the driver's name, the Customize page's warning),
# the default folder's last name and the icon. tools/product_check has checked it, and the
# manifest, before this reads it (cmake/ProductCheck.cmake). CMake reads it with its own JSON
# parser (string(JSON)) and makes from it what the programs and the build need:
#   product/product.h    constexpr data in namespace vl::product, for the programs and tests;
#   product/product.rch  the strings the resource scripts use (#define VL_PRODUCT_NAME "..."),
#                        the texts that the C++ sources join at compile time (VL_PIPE_DRIVER_NAME)
#                        and the icon's path (VL_PRODUCT_ICON);
#   VL_PRODUCT_NAME, VL_PRODUCT_VERSION ("2.21", as the setup prints it), VL_PRODUCT_PUBLISHER,
#   VL_PRODUCT_HOME_PAGE, VL_PRODUCT_HOME_PAGE_SHORTCUT (the .url file that opens it) and
#   VL_PRODUCT_UNINSTALLER (the uninstaller's installed name), for the release, the signatures,
#   the application manifests and the payload.
# Both files sit under VL_PRODUCT_INCLUDE_DIR and are rewritten only when their text changes.
#
# VL_PAYLOAD_MANIFEST names the manifest; another one builds the setup of another payload, its
# product.json beside it. The description is checked against the manifest: every package that a
# component names must be one of the manifest's.
include(${PROJECT_SOURCE_DIR}/payload/manifest.cmake)

set(VL_PAYLOAD_MANIFEST ${PROJECT_SOURCE_DIR}/payload/manifest.toml
    CACHE FILEPATH "The payload's manifest; the product.json beside it describes the product")
get_filename_component(VL_PAYLOAD_MANIFEST "${VL_PAYLOAD_MANIFEST}" ABSOLUTE)
get_filename_component(VL_PAYLOAD_DIR "${VL_PAYLOAD_MANIFEST}" DIRECTORY)
set(VL_PRODUCT_DESCRIPTION ${VL_PAYLOAD_DIR}/product.json)
set(VL_PRODUCT_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
foreach(input IN ITEMS "${VL_PAYLOAD_MANIFEST}" "${VL_PRODUCT_DESCRIPTION}")
    if(NOT EXISTS "${input}")
        message(FATAL_ERROR "VL_PAYLOAD_MANIFEST: ${input} does not exist")
    endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VL_PAYLOAD_MANIFEST}"
                                                                "${VL_PRODUCT_DESCRIPTION}")
# The team's mistakes are named at their lines before anything below reads the files.
include(${PROJECT_SOURCE_DIR}/cmake/ProductCheck.cmake)
vl_check_product("${VL_PRODUCT_DESCRIPTION}" "${VL_PAYLOAD_MANIFEST}")

# vl_product_query(OUT GET|LENGTH key...): the description's value at that path, or the number
# of elements of the array there; a missing one stops the configuration.
function(vl_product_query out mode)
    string(JSON value ERROR_VARIABLE error ${mode} "${vl_product_json}" ${ARGN})
    if(error)
        message(FATAL_ERROR "${VL_PRODUCT_DESCRIPTION}: ${error}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A C string literal of the text, read from SOURCE. Only printable ASCII: the setup stores names
# in the system's code page and the uninstaller compares them without regard to ASCII case, so
# that both spell them with the same bytes.
function(vl_c_literal source text out)
    if(NOT text MATCHES "^[ -~]*$")
        message(FATAL_ERROR "${source}: '${text}' is not printable ASCII")
    endif()
    string(REPLACE "\\" "\\\\" escaped "${text}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# Appends `constexpr char NAME[] = "text";` to the variable header.
function(vl_product_string name text)
    vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${text}" literal)
    set(header "${header}constexpr char ${name}[] = ${literal};\n" PARENT_SCOPE)
endfunction()

# Appends a string constant for each CONSTANT:key, the key's value in the description's SECTION.
function(vl_product_section_strings section)
    foreach(pair IN LISTS ARGN)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 constant)
        list(GET pair 1 key)
        vl_product_query(value GET ${section} ${key})
        vl_product_string(${constant} "${value}")
    endforeach()
    set(header "${header}" PARENT_SCOPE)
endfunction()

# vl_product_text(PLACEHOLDER MACRO text): a text the user reads, which the dialog templates name
# as "{PLACEHOLDER}" and the resource scripts and the C++ sources as the macro MACRO of
# product/product.rch. Adds it to VL_PRODUCT_TEXTS, the placeholders in order.
macro(vl_product_text placeholder macro_name text)
    list(APPEND VL_PRODUCT_TEXTS ${placeholder})
    set(VL_PRODUCT_TEXT_${placeholder}_MACRO ${macro_name})
    set(VL_PRODUCT_TEXT_${placeholder} "${text}")
endmacro()

# The shortcut rows: {"link", "target", needsProgram}.
function(vl_product_shortcuts out)
    vl_product_query(count LENGTH shortcuts)
    set(rows)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        vl_product_query(link GET shortcuts ${i} link)
        vl_product_query(target GET shortcuts ${i} target)
        vl_product_query(needs GET shortcuts ${i} needsProgram)
        vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${link}" link)
        vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${target}" target)
        if(needs)
            set(needs true)
        else()
            set(needs false)
        endif()
        string(APPEND rows "    {${link}, ${target}, ${needs}},\n")
    endforeach()
    set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The seven components' package lists, each closed by -1, checked against the manifest; sets
# OUT_ROWS (the initialiser's rows), OUT_LONGEST (the most packages in one component) and
# OUT_NAMES (the components' names as C string literals, comma-separated).
function(vl_product_components out_rows out_longest out_names)
    vl_read_manifest("${VL_PAYLOAD_MANIFEST}")
    vl_product_query(count LENGTH components)
    if(NOT count EQUAL 7)
        message(FATAL_ERROR "${VL_PRODUCT_DESCRIPTION}: the setup has seven components, not ${count}")
    endif()
    vl_product_query(nt GET packages pipeDriverNt)
    set(named ${nt})
    set(rows)
    set(longest 1)
    foreach(i RANGE 6)
        vl_product_query(length LENGTH components ${i} packages)
        set(ids)
        math(EXPR last "${length} - 1")
        foreach(j RANGE ${last})
            vl_product_query(id GET components ${i} packages ${j})
            list(APPEND ids ${id})
        endforeach()
        list(APPEND named ${ids})
        if(length GREATER longest)
            set(longest ${length})
        endif()
        list(APPEND ids -1)
        list(JOIN ids ", " joined)
        vl_product_query(name GET components ${i} name)
        string(APPEND rows "    {${joined}},  // ${name}\n")
        if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
            # The name is a word of the setup's command line (/COMPONENTS=a,b).
            message(FATAL_ERROR "${VL_PRODUCT_DESCRIPTION}: component name '${name}' is not one word")
        endif()
        vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${name}" name_literal)
        list(APPEND names "${name_literal}")
        if(i LESS 6)
            # What the Customize and AboutToInstall pages say of the optional six.
            vl_product_query(label GET components ${i} label)
            vl_product_query(about GET components ${i} description)
            vl_product_text(label${i} VL_COMPONENT_LABEL_${i} "${label}")
            vl_product_text(description${i} VL_COMPONENT_DESCRIPTION_${i} "${about}")
        endif()
    endforeach()
    set(VL_PRODUCT_TEXTS "${VL_PRODUCT_TEXTS}" PARENT_SCOPE)
    foreach(placeholder IN LISTS VL_PRODUCT_TEXTS)
        set(VL_PRODUCT_TEXT_${placeholder}_MACRO "${VL_PRODUCT_TEXT_${placeholder}_MACRO}" PARENT_SCOPE)
        set(VL_PRODUCT_TEXT_${placeholder} "${VL_PRODUCT_TEXT_${placeholder}}" PARENT_SCOPE)
    endforeach()
    foreach(id IN LISTS named)
        if(NOT id IN_LIST VL_MANIFEST_IDS)
            message(FATAL_ERROR "${VL_PRODUCT_DESCRIPTION}: package ${id} is not in ${VL_PAYLOAD_MANIFEST}")
        endif()
    endforeach()
    set(${out_rows} "${rows}" PARENT_SCOPE)
    set(${out_longest} ${longest} PARENT_SCOPE)
    list(JOIN names ", " names)
    set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

file(READ "${VL_PRODUCT_DESCRIPTION}" vl_product_json)

vl_product_query(VL_PRODUCT_NAME GET name)
vl_product_query(major GET version major)
vl_product_query(minor GET version minor)
vl_product_query(VL_PRODUCT_PUBLISHER GET publisher)
vl_product_query(VL_PRODUCT_HOME_PAGE GET homePage)
vl_product_query(VL_PRODUCT_HOME_PAGE_SHORTCUT GET files homePageShortcut)
vl_product_query(company GET companyKey)
vl_product_query(program GET files program)
vl_product_query(VL_PRODUCT_UNINSTALLER GET files uninstaller)
vl_product_query(default_folder GET defaultFolder)
vl_product_query(icon GET icon)
get_filename_component(VL_PRODUCT_ICON "${icon}" ABSOLUTE BASE_DIR "${VL_PAYLOAD_DIR}")
if(NOT EXISTS "${VL_PRODUCT_ICON}")
    message(FATAL_ERROR "${VL_PRODUCT_DESCRIPTION}: the icon ${VL_PRODUCT_ICON} does not exist")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VL_PRODUCT_ICON}")
vl_product_query(pipe_driver_name GET pipeDriverName)
vl_product_query(customize_warning GET customizeWarning)
set(VL_PRODUCT_TEXTS)
vl_product_text(product VL_PRODUCT_NAME "${VL_PRODUCT_NAME}")
vl_product_text(pipeDriver VL_PIPE_DRIVER_NAME "${pipe_driver_name}")
vl_product_text(customizeWarning VL_CUSTOMIZE_WARNING "${customize_warning}")
# As the setup prints it: "%d.%02d".
set(padded_minor ${minor})
if(minor LESS 10)
    set(padded_minor 0${minor})
endif()
set(VL_PRODUCT_VERSION ${major}.${padded_minor})

set(header "// Made by the build from ${VL_PRODUCT_DESCRIPTION} (cmake/Product.cmake):\n")
string(APPEND header "// who the product is, the names it installs and registers, its components' packages.\n")
string(APPEND header "#pragma once\n\n#include <cstdint>\n\n")
string(APPEND header "// VL_PRODUCT_NAME, for texts joined at compile time as the resource scripts join theirs.\n")
string(APPEND header "#include \"product/product.rch\"\n\nnamespace vl::product {\n\n")
vl_product_string(kName "${VL_PRODUCT_NAME}")
string(APPEND header "// The version as the programs show it: major and minor, \"%d.%02d\".\n")
vl_product_string(kVersionText "${VL_PRODUCT_VERSION}")
vl_product_string(kPublisher "${VL_PRODUCT_PUBLISHER}")
vl_product_string(kHomePage "${VL_PRODUCT_HOME_PAGE}")
string(APPEND header "// The folder the setup proposes (the Directory page adds the name to a browsed one), and\n")
string(APPEND header "// the Start menu's folder of the shortcuts.\n")
vl_product_string(kDefaultTargetFolder "C:\\Program Files\\${default_folder}")
vl_product_string(kStartMenuFolder "${VL_PRODUCT_NAME}")
string(APPEND header "\n// Files and folders in the installation folder.\n")
vl_product_string(kProgramFile "${program}")
vl_product_string(kUninstallerFile "${VL_PRODUCT_UNINSTALLER}")
vl_product_section_strings(files kUninstallLogFile:uninstallLog kUninstallReportFile:uninstallReport
                           kWorkFolder:workFolder kHomePageShortcutFile:homePageShortcut)

string(APPEND header "\n// The registry: the company's key and the product's under it (the differing case of\n")
string(APPEND header "// \"SOFTWARE\" and \"Software\" is the keys' own), and the names of the values.\n")
vl_product_string(kVendorKey "SOFTWARE\\${company}")
vl_product_string(kProductKey "SOFTWARE\\${company}\\${VL_PRODUCT_NAME}")
vl_product_string(kUninstallKey "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${VL_PRODUCT_NAME}")
vl_product_string(kAppPathKey "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\${program}")
vl_product_section_strings(registry kInstallDirValue:installDir kWorkDirValue:workDir
                           kPipeDriverValue:pipeDriver kPipeDriverProfileKey:pipeDriverProfileKey)
string(APPEND header "// In each copy of the pipe driver, byte for byte.\n")
vl_product_query(marker GET pipeDriverMarker)
vl_product_string(kPipeDriverMarker "${marker}")

vl_product_shortcuts(shortcut_rows)
string(APPEND header "
// The Start-menu shortcuts, in the order they are made: a link file in the product's folder
// and the file it opens in the installation folder.
struct Shortcut {
    const char* linkFile;
    const char* targetFile;
    bool needsProgram;  // the target comes with the program component
};
constexpr Shortcut kShortcuts[] = {
${shortcut_rows}};
")

vl_product_components(component_rows longest component_names)
foreach(role IN ITEMS pipeDriver9x pipeDriverNt uninstaller licence)
    vl_product_query(package_${role} GET packages ${role})
endforeach()
string(APPEND header "
// The packages of the seven components in catalogue order, each list closed by -1. On the NT
// family the pipe driver component installs kPipeDriverNtPackage in place of the other.
constexpr int kComponentCount = 7;
constexpr int kMostComponentPackages = ${longest};
struct ComponentPackages {
    std::int32_t lists[kComponentCount][kMostComponentPackages + 1];
};
constexpr ComponentPackages kComponentPackages = {{
${component_rows}}};
// The components' names, as the setup's /COMPONENTS= switch and its usage give them.
constexpr const char* kComponentNames[kComponentCount] = {${component_names}};
constexpr std::int32_t kPipeDriver9xPackage = ${package_pipeDriver9x};
constexpr std::int32_t kPipeDriverNtPackage = ${package_pipeDriverNt};
constexpr std::int32_t kUninstallProgramPackage = ${package_uninstaller};
constexpr std::int32_t kLicencePackage = ${package_licence};

}  // namespace vl::product
")
vl_write_if_changed(${VL_PRODUCT_INCLUDE_DIR}/product/product.h "${header}")

# The resource scripts' strings, and the texts that the C++ sources join at compile time.
set(rch "// Made by the build from ${VL_PRODUCT_DESCRIPTION} (cmake/Product.cmake).\n")
foreach(placeholder IN LISTS VL_PRODUCT_TEXTS)
    vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${VL_PRODUCT_TEXT_${placeholder}}" literal)
    string(APPEND rch "#define ${VL_PRODUCT_TEXT_${placeholder}_MACRO} ${literal}\n")
endforeach()
vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${VL_PRODUCT_VERSION}" version_literal)
vl_c_literal("${VL_PRODUCT_DESCRIPTION}" "${VL_PRODUCT_ICON}" icon_literal)
string(APPEND rch "#define VL_PRODUCT_VERSION ${version_literal}\n#define VL_PRODUCT_ICON ${icon_literal}\n")
vl_write_if_changed(${VL_PRODUCT_INCLUDE_DIR}/product/product.rch "${rch}")

# The programs' sources reach product/product.h through this library.
add_library(vl_product INTERFACE)
target_include_directories(vl_product INTERFACE ${VL_PRODUCT_INCLUDE_DIR})
