# What the release and the signatures say about the product, each read from where the product
# itself keeps it: the name, the version the setup shows, the home page its shortcut opens.
set(VL_PRODUCT_NAME Velmora)

set(version_source ${PROJECT_SOURCE_DIR}/src/ui/setup_sequence.cpp)
set(home_page_source "${PROJECT_SOURCE_DIR}/payload/text/Velmora Home Page.url")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_source}
                                                                "${home_page_source}")

file(STRINGS ${version_source} major REGEX "kVersionMajor = [0-9]+")
file(STRINGS ${version_source} minor REGEX "kVersionMinor = [0-9]+")
if(NOT major MATCHES "= ([0-9]+)")
    message(FATAL_ERROR "${version_source}: no kVersionMajor, the product's version")
endif()
set(major ${CMAKE_MATCH_1})
if(NOT minor MATCHES "= ([0-9]+)")
    message(FATAL_ERROR "${version_source}: no kVersionMinor, the product's version")
endif()
set(minor ${CMAKE_MATCH_1})
# As the setup prints it: "%d.%02d".
if(minor LESS 10)
    set(minor 0${minor})
endif()
set(VL_PRODUCT_VERSION ${major}.${minor})

file(STRINGS "${home_page_source}" url REGEX "^URL=")
if(NOT url MATCHES "^URL=([^\r\n]+)")
    message(FATAL_ERROR "${home_page_source}: no URL= line, the product's home page")
endif()
set(VL_PRODUCT_HOME_PAGE ${CMAKE_MATCH_1})
