# Writes the release folder: setup.exe as built, SHA256SUMS, and release.json (product, version,
# home page, size, SHA-256, signed or not, the commit), the description package managers ask for.
# Run by the build's "release" target (cmake/Release.cmake):
#
#   cmake -DSETUP=<setup.exe> -DPACKAGE=<the uninstaller's package> -DUNINSTALLER=<its name>
#         -DVLPACK=<vlpack> -DDIST=<folder>
#         -DSIGNED=ON|OFF -DPRODUCT=<name> -DVERSION=<version> -DHOME_PAGE=<url>
#         -DSOURCE_DIR=<source tree> -DWORK=<scratch folder> -P write-release.cmake
#
# Whether the programs are signed is read from the files themselves, not taken from the build's
# options: a release that should be signed and is not (or the other way round) is refused, so an
# unsigned setup can never be described as a signed one.
cmake_minimum_required(VERSION 3.25)

foreach(var SETUP PACKAGE UNINSTALLER VLPACK DIST SIGNED PRODUCT VERSION HOME_PAGE SOURCE_DIR WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "write-release.cmake: -D${var}= is missing")
    endif()
endforeach()

# vl_has_signature(VAR FILE): VAR is TRUE when the PE32 program FILE carries a certificate table
# (the data directory's entry 4, the place Authenticode signatures go).
function(vl_has_signature var file)
    file(READ "${file}" lfanew OFFSET 60 LIMIT 4 HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" lfanew "${lfanew}")
    math(EXPR pe "0x${lfanew}")
    file(READ "${file}" signature OFFSET ${pe} LIMIT 4 HEX)
    math(EXPR magic_at "${pe} + 24")
    file(READ "${file}" magic OFFSET ${magic_at} LIMIT 2 HEX)
    if(NOT signature STREQUAL "50450000" OR NOT magic STREQUAL "0b01")
        message(FATAL_ERROR "${file} is not a PE32 program")
    endif()
    # The optional header's data directories start 96 bytes in; each entry is 8 bytes.
    math(EXPR entry_at "${pe} + 24 + 96 + 4 * 8 + 4")
    file(READ "${file}" size OFFSET ${entry_at} LIMIT 4 HEX)
    if(size STREQUAL "00000000")
        set(${var} FALSE PARENT_SCOPE)
    else()
        set(${var} TRUE PARENT_SCOPE)
    endif()
endfunction()

# The uninstaller as the setup installs it: out of its package.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${VLPACK}" extract "${PACKAGE}" -C "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK}/${UNINSTALLER}")
    message(FATAL_ERROR "release: ${UNINSTALLER} cannot be extracted from ${PACKAGE}")
endif()
vl_has_signature(setup_signed "${SETUP}")
vl_has_signature(uninstaller_signed "${WORK}/${UNINSTALLER}")
file(REMOVE_RECURSE "${WORK}")
if(SIGNED)
    if(NOT setup_signed OR NOT uninstaller_signed)
        message(FATAL_ERROR "release: the build signs, but setup.exe (signed: ${setup_signed}) or the ${UNINSTALLER} it installs (signed: ${uninstaller_signed}) carries no signature")
    endif()
    set(signed true)
else()
    if(setup_signed OR uninstaller_signed)
        message(FATAL_ERROR "release: the build does not sign, but setup.exe (signed: ${setup_signed}) or the ${UNINSTALLER} it installs (signed: ${uninstaller_signed}) carries a signature")
    endif()
    set(signed false)
endif()

# The commit the build was made from; "dirty" when tracked files differ from it.
set(commit unknown)
set(dirty true)
find_program(GIT git)
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0)
        set(commit ${head})
        execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain
                                --untracked-files=no
                        OUTPUT_VARIABLE changes RESULT_VARIABLE result ERROR_QUIET)
        if(result EQUAL 0 AND changes STREQUAL "")
            set(dirty false)
        endif()
    endif()
endif()

file(REMOVE_RECURSE "${DIST}")
file(MAKE_DIRECTORY "${DIST}")
file(COPY_FILE "${SETUP}" "${DIST}/setup.exe")
file(SIZE "${DIST}/setup.exe" size)
file(SHA256 "${DIST}/setup.exe" sha256)

set(json "{}")
string(JSON json SET "${json}" product "\"${PRODUCT}\"")
string(JSON json SET "${json}" version "\"${VERSION}\"")
string(JSON json SET "${json}" homepage "\"${HOME_PAGE}\"")
string(JSON json SET "${json}" file "\"setup.exe\"")
string(JSON json SET "${json}" size "${size}")
string(JSON json SET "${json}" sha256 "\"${sha256}\"")
string(JSON json SET "${json}" signed "${signed}")
string(JSON json SET "${json}" commit "\"${commit}\"")
string(JSON json SET "${json}" dirty "${dirty}")
file(WRITE "${DIST}/release.json" "${json}\n")
file(SHA256 "${DIST}/release.json" json_sha256)
file(WRITE "${DIST}/SHA256SUMS" "${sha256}  setup.exe\n${json_sha256}  release.json\n")

if(signed)
    set(state "signed")
else()
    set(state "UNSIGNED")
endif()
message(STATUS "Release of ${PRODUCT} ${VERSION} (${state}, commit ${commit}) in ${DIST}:")
message(STATUS "  setup.exe  ${size} bytes  SHA-256 ${sha256}")
if(dirty)
    message(WARNING "release: the source tree differs from commit ${commit}")
endif()
