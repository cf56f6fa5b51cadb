# The areas of cmake/Layers.txt, bottom up, and the names of their libraries.
# Each area is one library that links only the area right below it (and through
# it every lower one); an area with no sources yet is an INTERFACE placeholder.

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt TESSARIL_AREAS REGEX "^[ \t]*[^# \t]")
list(TRANSFORM TESSARIL_AREAS STRIP)
# Re-configure when the order changes.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/Layers.txt)

# kv/render -> kv_render; platform, game and editor keep their names.
function(tessaril_area_target area out)
    string(REPLACE "/" "_" target "${area}")
    set(${out} ${target} PARENT_SCOPE)
endfunction()

# The library of the area right below, or nothing for the lowest.
function(tessaril_area_below area out)
    list(FIND TESSARIL_AREAS "${area}" index)
    if(index LESS 0)
        message(FATAL_ERROR "${area} is not an area of cmake/Layers.txt")
    endif()
    set(below "")
    if(index GREATER 0)
        math(EXPR index "${index} - 1")
        list(GET TESSARIL_AREAS ${index} area_below)
        tessaril_area_target(${area_below} below)
    endif()
    set(${out} ${below} PARENT_SCOPE)
endfunction()
