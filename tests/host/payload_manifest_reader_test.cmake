# The build's reader of payload/manifest.toml: what it takes from the plain form, and what it
# refuses rather than guess (a wrong reading would leave a package without its dependencies).
#
#   cmake -DREADER=payload/manifest.cmake -DWORK=<folder> -P payload_manifest_reader_test.cmake
# With -DCASE=<file> it only reads that manifest (a refused one ends with an error).
cmake_minimum_required(VERSION 3.25)
include(${READER})

if(DEFINED CASE)
    vl_read_manifest(${CASE})
    return()
endif()

function(check what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(FATAL_ERROR "${what}: got '${actual}', expected '${expected}'")
    endif()
endfunction()

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/good.toml [=[
# A comment before everything.
time = 2003-04-07T02:21:00Z

[[package]]
id = 200   # trailing comment
time = "2002-11-18T10:00:00Z"
folders = [
    'Standard',   # the root
    # a comment inside the list
    'Standard\Osc [old]',
]
[[package.file]]
source = 'generated/Standard/Osc [old]/Saw.vmd'
name = 'Standard\Osc [old]\Saw.vmd'
[[package.file]]
source = 'text/Read me.txt'
name = 'Standard\Read me.txt'
time = '2001-01-01T00:00:00Z'

# The next package.
[[package]]
id = 103
folders = ['Work', 'Work\Projects']
]=])
vl_read_manifest(${WORK}/good.toml)
check("ids" "${VL_MANIFEST_IDS}" "200;103")
check("folders of 200" "${VL_MANIFEST_200_FOLDERS}" "Standard;Standard\\Osc [old]")
check("sources of 200" "${VL_MANIFEST_200_SOURCES}"
      "generated/Standard/Osc [old]/Saw.vmd;text/Read me.txt")
check("names of 200" "${VL_MANIFEST_200_NAMES}" "Standard\\Osc [old]\\Saw.vmd;Standard\\Read me.txt")
check("times of 200" "${VL_MANIFEST_200_TIMES}" "2002-11-18T10:00:00Z;2001-01-01T00:00:00Z")
check("folders of 103" "${VL_MANIFEST_103_FOLDERS}" "Work;Work\\Projects")
check("sources of 103" "${VL_MANIFEST_103_SOURCES}" "")
check("prelude" "${VL_MANIFEST_PRELUDE}" "time = 2003-04-07T02:21:00Z\n")
# A package's description is its own part of the manifest, with the comments before it.
string(FIND "${VL_MANIFEST_103_DESCRIPTION}" "# The next package.\n[[package]]\nid = 103\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "description of 103: ${VL_MANIFEST_103_DESCRIPTION}")
endif()
string(FIND "${VL_MANIFEST_200_DESCRIPTION}" "The next package" at)
check("description of 200 ends before 103's comment" "${at}" "-1")

# Each of these is refused, with the file named in the message.
set(refused 0)
function(refuse text)
    math(EXPR number "${refused} + 1")
    set(refused ${number} PARENT_SCOPE)
    set(case ${WORK}/refused-${number}.toml)
    file(WRITE ${case} "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DREADER=${READER} -DCASE=${case}
                            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    if(result EQUAL 0)
        message(FATAL_ERROR "case ${number} was read:\n${text}")
    endif()
    if(NOT error MATCHES "refused-${number}.toml")
        message(FATAL_ERROR "case ${number}: the error names no place:\n${error}")
    endif()
endfunction()
set(start "time = 2003-04-07T02:21:00Z\n[[package]]\nid = 1\n")
refuse("${start}[[package.file]]\nsource = 'a'\n")                   # no name
refuse("[[package]]\nid = 1\n[[package.file]]\nsource = 'a'\nname = 'a'\n")  # no time
refuse("${start}base = 'x'\n")                                        # sources lie elsewhere
refuse("${start}file = [{ source = 'a', name = 'a' }]\n")             # an inline table
refuse("${start}[[package.file]]\nsource = \"a\"\nname = 'a'\n")   # a basic string
refuse("time = 2003-04-07\n")                                         # a date without a time
refuse("${start}[[package]]\nid = 1\n")                               # an id twice
refuse("time = 2003-04-07T02:21:00Z\n[[package]]\nfolders = ['a']\n")  # no id first
refuse("${start}folders = [\n    'a',\n")                             # an unclosed list
refuse("${start}[[package.file]]\nsource = 'a'\nname = 'x\;y'\n")     # a ';'
refuse("[package]\nid = 1\n")                                         # a plain table
message(STATUS "the manifest reader took the plain form and refused ${refused} others")
