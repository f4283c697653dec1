# Authenticode signatures for the Win32 programs, off unless a key is named:
#
#   -DVL_SIGN_PKCS12=<file.p12>                  a PKCS#12 file with the key and its certificates
#   -DVL_SIGN_CERT=<cert.pem> -DVL_SIGN_KEY=<key.pem>   the certificate chain and the key
#   -DVL_SIGN_TIMESTAMP_URL=<url>                an RFC 3161 timestamp server (none by default)
#
# The key's password is read from the environment variable VL_SIGN_PASSWORD when the build
# signs, never from the cache or a command line. With a key, _vlunins.exe is signed before it
# is packed into package 1000 (payload/CMakeLists.txt) and setup.exe once it is linked
# (src/CMakeLists.txt), both by cmake/sign-program.sh: SHA-256, the product's name and home page
# as the signature's description and URL, and a signing time that is SOURCE_DATE_EPOCH or the
# last commit's time (cmake/signing-time.sh), so that two builds of one commit with one key give
# the same bytes. A timestamp comes from the server at every signing, and differs each time.
#
# Sets VL_SIGN (ON or OFF); vl_sign_command() serves a signed build, vl_sign_after_link() any.
set(VL_SIGN_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file to sign setup.exe and _vlunins.exe with (password: VL_SIGN_PASSWORD)")
set(VL_SIGN_CERT "" CACHE FILEPATH "PEM certificate chain to sign with (with VL_SIGN_KEY)")
set(VL_SIGN_KEY "" CACHE FILEPATH
    "PEM private key to sign with (with VL_SIGN_CERT; a password in VL_SIGN_PASSWORD)")
set(VL_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 timestamp server for the signatures (none when empty)")

if(DEFINED VL_SIGN_PASSWORD OR DEFINED CACHE{VL_SIGN_PASSWORD})
    unset(VL_SIGN_PASSWORD CACHE)
    message(FATAL_ERROR "Signing: the key's password is read from the environment variable VL_SIGN_PASSWORD when the build runs, never from a CMake variable; it has been removed from the cache")
endif()

# vl_sign_after_link(TARGET): the program is signed in place as the last step of its link; it is
# linked (and signed) again when the key or the signing time changes. A failed signing removes
# the program. Nothing when the build does not sign.
function(vl_sign_after_link target)
    if(NOT VL_SIGN)
        return()
    endif()
    vl_sign_command(command $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${command} VERBATIM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VL_SIGN_INPUTS})
    add_dependencies(${target} vl_signing_time)
endfunction()

# vl_sign_command(VAR IN OUT): in VAR, the command that writes OUT, the signed copy of IN.
function(vl_sign_command var in out)
    set(${var} ${VL_SIGN_COMMAND_PREFIX} ${in} ${out} ${VL_SIGN_COMMAND_SUFFIX} PARENT_SCOPE)
endfunction()

set(VL_SIGN OFF)
if(VL_SIGN_PKCS12 AND (VL_SIGN_CERT OR VL_SIGN_KEY))
    message(FATAL_ERROR "Signing: name either VL_SIGN_PKCS12 or VL_SIGN_CERT with VL_SIGN_KEY, not both")
elseif(VL_SIGN_PKCS12)
    set(VL_SIGN_KEY_FILES ${VL_SIGN_PKCS12})
    set(VL_SIGN_KEY_ARGS pkcs12 ${VL_SIGN_PKCS12})
    set(VL_SIGN ON)
elseif(VL_SIGN_CERT OR VL_SIGN_KEY)
    if(NOT VL_SIGN_CERT OR NOT VL_SIGN_KEY)
        message(FATAL_ERROR "Signing: VL_SIGN_CERT and VL_SIGN_KEY go together (the certificate chain and its private key)")
    endif()
    set(VL_SIGN_KEY_FILES ${VL_SIGN_CERT} ${VL_SIGN_KEY})
    set(VL_SIGN_KEY_ARGS pem ${VL_SIGN_CERT} ${VL_SIGN_KEY})
    set(VL_SIGN ON)
endif()

if(NOT VL_SIGN)
    if(VL_SIGN_TIMESTAMP_URL)
        message(FATAL_ERROR "Signing: VL_SIGN_TIMESTAMP_URL without a key (VL_SIGN_PKCS12, or VL_SIGN_CERT and VL_SIGN_KEY)")
    endif()
    message(STATUS "Signing: off, setup.exe and _vlunins.exe are not signed")
    return()
endif()

foreach(file IN LISTS VL_SIGN_KEY_FILES)
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
        message(FATAL_ERROR "Signing: ${file} does not exist")
    endif()
endforeach()
find_program(VL_OSSLSIGNCODE osslsigncode)
if(NOT VL_OSSLSIGNCODE OR NOT EXISTS "${VL_OSSLSIGNCODE}")
    message(FATAL_ERROR "Signing: osslsigncode not found (${VL_OSSLSIGNCODE}); it is Debian's package osslsigncode, which scripts/install-deps.sh installs")
endif()
find_program(VL_BASH bash REQUIRED)

set(VL_SIGN_TIME_FILE ${CMAKE_BINARY_DIR}/signing/time.txt)
# Every build asks for the time again (a new commit is a new time); the file changes, and the
# programs are signed again, only when the time does.
add_custom_target(vl_signing_time
    COMMAND ${VL_BASH} ${PROJECT_SOURCE_DIR}/cmake/signing-time.sh ${PROJECT_SOURCE_DIR}
            ${VL_SIGN_TIME_FILE}
    BYPRODUCTS ${VL_SIGN_TIME_FILE} VERBATIM)
# What a signature depends on besides the program.
set(VL_SIGN_INPUTS ${VL_SIGN_TIME_FILE} ${VL_SIGN_KEY_FILES})

set(timestamp -)
if(VL_SIGN_TIMESTAMP_URL)
    set(timestamp ${VL_SIGN_TIMESTAMP_URL})
    message(STATUS "Signing: setup.exe and _vlunins.exe, with ${VL_SIGN_KEY_FILES}, timestamped by ${VL_SIGN_TIMESTAMP_URL}")
else()
    message(STATUS "Signing: setup.exe and _vlunins.exe, with ${VL_SIGN_KEY_FILES}, no timestamp")
endif()
set(VL_SIGN_COMMAND_PREFIX ${VL_BASH} ${PROJECT_SOURCE_DIR}/cmake/sign-program.sh
                           ${VL_OSSLSIGNCODE} ${VL_SIGN_TIME_FILE})
set(VL_SIGN_COMMAND_SUFFIX ${VL_PRODUCT_NAME} ${VL_PRODUCT_HOME_PAGE} ${timestamp}
                           ${VL_SIGN_KEY_ARGS})
