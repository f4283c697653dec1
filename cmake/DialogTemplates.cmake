# The dialog templates of both programs, described once (src/resources/dialogs.json) and made by
# the configuration into the things that must agree on them:
#   RC        the dialog part of a program's resource script, for windres (the setup's
#             templates, or those marked "program": "uninstaller");
#   HEADER    the same templates as constexpr data, for the test that reads the compiled
#             templates back from a program's resources and compares them with these;
#   CONTROLS  the identifiers of the controls the programs address, each named in the
#             description ("name": "folderEdit" gives kFolderEdit), for the code of the pages.
# The two are written by separate walks of the description and spell it differently, so that
# the test is not the script compared with itself: the script names the product by the
# VL_PRODUCT_NAME macro of product/product.rch and its styles by #define, the header holds the
# texts with the name put in here and its styles as constants the C++ compiler works out from
# its own <windows.h>. A style or a control that one of them loses, or a flag that windres reads
# otherwise, then shows as a difference.
#
# In the description, a style is a list of flags, each a Win32 constant (DS_CENTER) or the name
# of a style defined before it in "styles"; a "{placeholder}" in a text or caption stands for a
# text of the product's description (VL_PRODUCT_TEXTS, cmake/Product.cmake): "{product}" its
# name, "{pipeDriver}" the driver's name, "{label0}" to "{label5}" and "{description0}" to
# "{description5}" the optional components' labels and descriptions; a "why" (a list of lines)
# becomes the comment above its style or template.
# Texts are printable ASCII and line breaks, without '"' or '\'.

# vl_dialogs_query(OUT GET|LENGTH|OPTIONAL key...): the description's value at that path, or
# the number of elements of the array there; a missing one stops the configuration, except for
# OPTIONAL, which gives an empty value.
function(vl_dialogs_query out mode)
    set(json_mode ${mode})
    if(mode STREQUAL "OPTIONAL")
        set(json_mode GET)
    endif()
    string(JSON value ERROR_VARIABLE error ${json_mode} "${vl_dialogs_json}" ${ARGN})
    if(error AND mode STREQUAL "OPTIONAL")
        set(value "")
    elseif(error)
        message(FATAL_ERROR "${vl_dialogs_source}: ${error}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# vl_dialogs_join(OUT BEFORE AFTER key...): each element of the array at that path between
# BEFORE and AFTER, all run together; empty for an absent array.
function(vl_dialogs_join out before after)
    string(JSON count ERROR_VARIABLE error LENGTH "${vl_dialogs_json}" ${ARGN})
    set(joined "")
    if(NOT error AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            vl_dialogs_query(item GET ${ARGN} ${i})
            string(APPEND joined "${before}${item}${after}")
        endforeach()
    endif()
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# The elements of the array at that path as a CMake list (flags and numbers: no ';' in them).
function(vl_dialogs_list out)
    vl_dialogs_join(items "" ";" ${ARGN})
    string(REGEX REPLACE ";$" "" items "${items}")
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

# The comment lines of the "why" at that path.
function(vl_dialogs_why out)
    vl_dialogs_join(comment "// " "\n" ${ARGN})
    set(${out} "${comment}" PARENT_SCOPE)
endfunction()

# Stops unless TEXT is printable ASCII and line breaks, without the characters that the two
# languages escape differently, and names only placeholders of the product's texts.
function(vl_dialogs_check_text text)
    string(REPLACE "\n" "" flat "${text}")
    if(NOT flat MATCHES "^[ -~]*$" OR flat MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${vl_dialogs_source}: '${text}' is not printable ASCII without '\"' or '\\'")
    endif()
    # A misspelt placeholder would be shown as it is written.
    string(REGEX MATCHALL "{[A-Za-z0-9]+}" placeholders "${flat}")
    foreach(placeholder IN LISTS placeholders)
        string(REGEX REPLACE "^{(.*)}$" "\\1" name "${placeholder}")
        if(NOT name IN_LIST VL_PRODUCT_TEXTS)
            message(FATAL_ERROR "${vl_dialogs_source}: '${text}' names ${placeholder}, which is none of the product's texts (${VL_PRODUCT_TEXTS})")
        endif()
    endforeach()
endfunction()

# The resource script's literal: each "{placeholder}" of the product's texts becomes its macro
# between the pieces, which the resource compiler joins as it joins adjacent strings.
function(vl_dialogs_rc_text text out)
    vl_dialogs_check_text("${text}")
    string(REPLACE "\n" "\\n" literal "\"${text}\"")
    foreach(placeholder IN LISTS VL_PRODUCT_TEXTS)
        string(REPLACE "{${placeholder}}" "\" ${VL_PRODUCT_TEXT_${placeholder}_MACRO} \""
               literal "${literal}")
    endforeach()
    string(REGEX REPLACE "^\"\" " "" literal "${literal}")
    string(REGEX REPLACE " \"\"$" "" literal "${literal}")
    set(${out} "${literal}" PARENT_SCOPE)
endfunction()

# The header's literal: the product's texts (escaped as C strings) written into the text itself.
function(vl_dialogs_cxx_text text out)
    vl_dialogs_check_text("${text}")
    set(literal "${text}")
    foreach(placeholder IN LISTS VL_PRODUCT_TEXTS)
        string(REPLACE "\\" "\\\\" value "${VL_PRODUCT_TEXT_${placeholder}}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "{${placeholder}}" "${value}" literal "${literal}")
    endforeach()
    string(REPLACE "\n" "\\n" literal "\"${literal}\"")
    set(${out} "${literal}" PARENT_SCOPE)
endfunction()

# A style's flags joined by " | ": Win32 constants as they are, named styles as RC_PREFIX plus
# the name in capitals (VL_GROUP_TEXT) or CXX_PREFIX plus the name with a capital (kGroupText).
function(vl_dialogs_style_expression out language)
    set(terms)
    foreach(flag IN LISTS ARGN)
        if(flag IN_LIST vl_dialogs_styles)
            if(language STREQUAL "rc")
                string(REGEX REPLACE "([A-Z])" "_\\1" flag "${flag}")
                string(TOUPPER "VL_${flag}" flag)
            else()
                string(SUBSTRING "${flag}" 0 1 first)
                string(SUBSTRING "${flag}" 1 -1 rest)
                string(TOUPPER "${first}" first)
                set(flag "k${first}${rest}")
            endif()
        elseif(NOT flag MATCHES "^[A-Z][A-Z0-9_]*$")
            message(FATAL_ERROR "${vl_dialogs_source}: '${flag}' is neither a Win32 constant nor a style defined before its use")
        endif()
        list(APPEND terms "${flag}")
    endforeach()
    if(NOT terms)
        message(FATAL_ERROR "${vl_dialogs_source}: a style names no flag")
    endif()
    list(JOIN terms " | " expression)
    set(${out} "${expression}" PARENT_SCOPE)
endfunction()

# The named styles, as #define lines (rc) or constants (cxx); defines vl_dialogs_styles, the
# names in order, in the caller's scope.
function(vl_dialogs_styles_text out language)
    vl_dialogs_query(count LENGTH styles)
    set(vl_dialogs_styles)
    set(text "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        vl_dialogs_query(name GET styles ${i} name)
        vl_dialogs_list(flags styles ${i} flags)
        vl_dialogs_style_expression(expression ${language} ${flags})
        vl_dialogs_why(why styles ${i} why)
        list(APPEND vl_dialogs_styles "${name}")
        vl_dialogs_style_expression(constant ${language} ${name})
        if(language STREQUAL "rc")
            string(APPEND text "${why}#define ${constant} ${expression}\n")
        else()
            string(APPEND text "${why}constexpr DWORD ${constant} = ${expression};\n")
        endif()
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
    set(vl_dialogs_styles "${vl_dialogs_styles}" PARENT_SCOPE)
endfunction()

# Sets OUT_ID, OUT_CLASS, OUT_TEXT, OUT_AT (x, y, cx, cy joined by ", ") and OUT_STYLE (the
# flags' list) of control C of template T.
function(vl_dialogs_control t c)
    set(base templates ${t} controls ${c})
    vl_dialogs_query(id GET ${base} id)
    vl_dialogs_query(class GET ${base} class)
    vl_dialogs_query(text GET ${base} text)
    vl_dialogs_list(at ${base} at)
    list(LENGTH at corners)
    if(NOT corners EQUAL 4)
        message(FATAL_ERROR "${vl_dialogs_source}: control ${c} of template ${t} needs x, y, cx, cy")
    endif()
    list(JOIN at ", " at)
    vl_dialogs_list(style ${base} style)
    foreach(field IN ITEMS id class text at style)
        set(out_${field} "${${field}}" PARENT_SCOPE)
    endforeach()
endfunction()

# The constant's name for a control's name: "k", then the name with a capital.
function(vl_dialogs_constant name out)
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(${out} "k${first}${rest}" PARENT_SCOPE)
endfunction()

# The program whose resources hold template T: "setup" unless it says "uninstaller".
function(vl_dialogs_program t out)
    vl_dialogs_query(program OPTIONAL templates ${t} program)
    if(program STREQUAL "")
        set(program setup)
    elseif(NOT program STREQUAL "uninstaller")
        message(FATAL_ERROR "${vl_dialogs_source}: template ${t} is for an unknown program '${program}'")
    endif()
    set(${out} "${program}" PARENT_SCOPE)
endfunction()

# Sets OUT_NAME, OUT_CX, OUT_CY, OUT_STYLE (the flags' list), OUT_CAPTION (empty for none),
# OUT_CONTROLS (their number, at least one) and OUT_PROGRAM of template T.
function(vl_dialogs_template t)
    vl_dialogs_query(name GET templates ${t} name)
    if(NOT name MATCHES "^[A-Z][A-Z0-9]*$")
        message(FATAL_ERROR "${vl_dialogs_source}: template name '${name}' is not in capitals")
    endif()
    vl_dialogs_query(cx GET templates ${t} size 0)
    vl_dialogs_query(cy GET templates ${t} size 1)
    vl_dialogs_list(style templates ${t} style)
    vl_dialogs_query(caption OPTIONAL templates ${t} caption)
    vl_dialogs_query(controls LENGTH templates ${t} controls)
    if(controls EQUAL 0)
        message(FATAL_ERROR "${vl_dialogs_source}: template ${name} has no controls")
    endif()
    vl_dialogs_program(${t} program)
    foreach(field IN ITEMS name cx cy style caption controls program)
        set(out_${field} "${${field}}" PARENT_SCOPE)
    endforeach()
endfunction()

# The resource script of the program's templates.
function(vl_dialogs_rc out program)
    vl_dialogs_why(about about)
    vl_dialogs_styles_text(styles rc)
    vl_dialogs_query(points GET font points)
    vl_dialogs_query(font GET font name)
    vl_dialogs_rc_text("${font}" font)
    set(rc "// Made by the build from ${vl_dialogs_source} (cmake/DialogTemplates.cmake).\n")
    string(APPEND rc "${about}#include <windows.h>\n\n#include \"product/product.rch\"\n\n${styles}")
    vl_dialogs_query(count LENGTH templates)
    math(EXPR last "${count} - 1")
    foreach(t RANGE ${last})
        vl_dialogs_template(${t})
        if(NOT out_program STREQUAL program)
            continue()
        endif()
        vl_dialogs_why(why templates ${t} why)
        vl_dialogs_style_expression(style rc ${out_style})
        string(APPEND rc "\n${why}${out_name} DIALOG 0, 0, ${out_cx}, ${out_cy}\nSTYLE ${style}\n")
        if(NOT out_caption STREQUAL "")
            vl_dialogs_rc_text("${out_caption}" caption)
            string(APPEND rc "CAPTION ${caption}\n")
        endif()
        string(APPEND rc "FONT ${points}, ${font}\nBEGIN\n")
        math(EXPR last_control "${out_controls} - 1")
        foreach(c RANGE ${last_control})
            vl_dialogs_control(${t} ${c})
            vl_dialogs_rc_text("${out_text}" text)
            vl_dialogs_rc_text("${out_class}" class)
            vl_dialogs_style_expression(style rc ${out_style})
            string(APPEND rc "    CONTROL ${text}, ${out_id}, ${class}, ${style}, ${out_at}\n")
        endforeach()
        string(APPEND rc "END\n")
    endforeach()
    set(${out} "${rc}" PARENT_SCOPE)
endfunction()

# The test's header.
function(vl_dialogs_header out)
    vl_dialogs_styles_text(styles cxx)
    vl_dialogs_query(points GET font points)
    vl_dialogs_query(font GET font name)
    vl_dialogs_cxx_text("${font}" font)
    set(h "// Made by the build from ${vl_dialogs_source} (cmake/DialogTemplates.cmake):\n")
    string(APPEND h "// the dialog templates as the resource script must give them.\n#pragma once\n\n")
    string(APPEND h "#include <windows.h>\n\n#include <cstddef>\n#include <iterator>\n\nnamespace vl::dialog_templates {\n\n")
    string(APPEND h "${styles}\nconstexpr int kFontPoints = ${points};\nconstexpr char kFontName[] = ${font};\n")
    string(APPEND h "
struct Control {
    int id;
    const char* className;
    const char* text;
    int x, y, cx, cy;
    DWORD style;
};
")
    set(rows_setup "")
    set(rows_uninstaller "")
    vl_dialogs_query(count LENGTH templates)
    math(EXPR last "${count} - 1")
    foreach(t RANGE ${last})
        vl_dialogs_template(${t})
        vl_dialogs_style_expression(template_style cxx ${out_style})
        string(SUBSTRING "${out_name}" 0 1 first)
        string(SUBSTRING "${out_name}" 1 -1 rest)
        string(TOLOWER "${rest}" rest)
        set(array "k${first}${rest}Controls")
        if(out_program STREQUAL "uninstaller")
            set(array "kUninstaller${first}${rest}Controls")
        endif()
        string(APPEND h "\nconstexpr Control ${array}[] = {\n")
        math(EXPR last_control "${out_controls} - 1")
        foreach(c RANGE ${last_control})
            vl_dialogs_control(${t} ${c})
            vl_dialogs_cxx_text("${out_text}" text)
            vl_dialogs_cxx_text("${out_class}" class)
            vl_dialogs_style_expression(style cxx ${out_style})
            string(APPEND h "    {${out_id}, ${class}, ${text}, ${out_at}, ${style}},\n")
        endforeach()
        string(APPEND h "};\n")
        vl_dialogs_cxx_text("${out_caption}" caption)
        string(APPEND rows_${out_program}
               "    {\"${out_name}\", ${template_style}, ${caption}, ${out_cx}, ${out_cy}, ${array},\n")
        string(APPEND rows_${out_program} "     std::size(${array})},\n")
    endforeach()
    string(APPEND h "
struct Template {
    const char* name;
    DWORD style;  // without the DS_SETFONT that the font adds
    const char* caption;
    int cx, cy;
    const Control* controls;
    std::size_t controlCount;
};

// The setup's templates, and the uninstaller's.
constexpr Template kTemplates[] = {
${rows_setup}};

constexpr Template kUninstallerTemplates[] = {
${rows_uninstaller}};

}  // namespace vl::dialog_templates
")
    set(${out} "${h}" PARENT_SCOPE)
endfunction()

# The controls' identifiers, a constant for each control that has a name, in template order.
function(vl_dialogs_controls out)
    set(h "// Made by the build from ${vl_dialogs_source} (cmake/DialogTemplates.cmake):\n")
    string(APPEND h "// the identifiers of the controls that the programs address.\n#pragma once\n\nnamespace vl {\n")
    vl_dialogs_query(count LENGTH templates)
    math(EXPR last "${count} - 1")
    foreach(t RANGE ${last})
        vl_dialogs_template(${t})
        set(constants "")
        math(EXPR last_control "${out_controls} - 1")
        foreach(c RANGE ${last_control})
            vl_dialogs_query(name OPTIONAL templates ${t} controls ${c} name)
            if(name STREQUAL "")
                continue()
            elseif(NOT name MATCHES "^[a-z][A-Za-z0-9]*$")
                message(FATAL_ERROR "${vl_dialogs_source}: control name '${name}' of ${out_name} is not in lower camel case")
            endif()
            vl_dialogs_query(id GET templates ${t} controls ${c} id)
            vl_dialogs_constant("${name}" constant)
            string(APPEND constants "constexpr int ${constant} = ${id};\n")
        endforeach()
        if(NOT constants STREQUAL "")
            string(APPEND h "\n// ${out_name} (${out_program})\n${constants}")
        endif()
    endforeach()
    string(APPEND h "\n}  // namespace vl\n")
    set(${out} "${h}" PARENT_SCOPE)
endfunction()

# vl_read_dialog_description(DESCRIPTION): reads it for the functions below, and reconfigures
# when it changes.
macro(vl_read_dialog_description description)
    set(vl_dialogs_source "${description}")
    file(READ "${description}" vl_dialogs_json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${description}")
endmacro()

# vl_generate_dialog_templates(DESCRIPTION RC HEADER): writes the setup's script and the header
# of both programs' templates (only when their text changes). Needs VL_PRODUCT_NAME.
function(vl_generate_dialog_templates description rc_file header_file)
    vl_read_dialog_description("${description}")
    vl_dialogs_rc(rc setup)
    vl_dialogs_header(header)
    vl_write_if_changed("${rc_file}" "${rc}")
    vl_write_if_changed("${header_file}" "${header}")
endfunction()

# vl_generate_uninstaller_dialogs(DESCRIPTION RC): the uninstaller's script.
function(vl_generate_uninstaller_dialogs description rc_file)
    vl_read_dialog_description("${description}")
    vl_dialogs_rc(rc uninstaller)
    vl_write_if_changed("${rc_file}" "${rc}")
endfunction()

# vl_generate_dialog_controls(DESCRIPTION HEADER): the controls' identifiers, in every build.
function(vl_generate_dialog_controls description header_file)
    vl_read_dialog_description("${description}")
    vl_dialogs_controls(header)
    vl_write_if_changed("${header_file}" "${header}")
endfunction()
