# The include check: every #include under kv/, game/ and editor/ must point to the
# file's own area or one below it (cmake/Layers.txt, bottom up), nothing above
# platform/ may include SDL, and nothing below kv/editor may include ImGui.
#
#   cmake -DTESSARIL_ROOT=<tree> [-DTESSARIL_LAYERS=<Layers.txt>] -P CheckLayers.cmake
#
# Prints one line per broken include, naming the file and the include, and fails.
cmake_minimum_required(VERSION 3.25)

if(NOT TESSARIL_ROOT)
    message(FATAL_ERROR "CheckLayers: pass -DTESSARIL_ROOT=<source tree>")
endif()
get_filename_component(root "${TESSARIL_ROOT}" ABSOLUTE)
if(NOT TESSARIL_LAYERS)
    set(TESSARIL_LAYERS "${root}/cmake/Layers.txt")
endif()

file(STRINGS "${TESSARIL_LAYERS}" areas REGEX "^[ \t]*[^# \t]")
list(TRANSFORM areas STRIP)
list(FIND areas "kv/editor" imgui_from)

# The area of a path relative to the root, or "" when it lies in none.
function(area_of path out)
    set(area "")
    if(path MATCHES "^kv/include/kv/([^/]+)/")
        set(area "kv/${CMAKE_MATCH_1}")
    elseif(path MATCHES "^kv/source/([^/]+)/")
        set(area "kv/${CMAKE_MATCH_1}")
    elseif(path MATCHES "^(platform|game|editor)/")
        set(area "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${area}" PARENT_SCOPE)
endfunction()

set(files)
foreach(top IN ITEMS kv game editor)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${root}" "${root}/${top}/*")
    list(APPEND files ${found})
endforeach()
list(FILTER files INCLUDE REGEX "\\.(h|hpp|inl|c|cc|cpp)$")
list(SORT files)

set(broken)
foreach(file IN LISTS files)
    area_of("${file}" area)
    list(FIND areas "${area}" level)
    if(level LESS 0)
        list(APPEND broken "${file}: lies in no area of cmake/Layers.txt")
        continue()
    endif()
    get_filename_component(dir "${file}" DIRECTORY)

    file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(path "${CMAKE_MATCH_2}")
        if(CMAKE_MATCH_1 STREQUAL "<")
            set(shown "<${path}>")
        else()
            set(shown "\"${path}\"")
        endif()

        if(path MATCHES "^SDL2?/|^SDL[^/]*\\.h$")
            list(APPEND broken "${file}: #include ${shown}: only platform/ may include SDL")
            continue()
        endif()
        if(imgui_from GREATER_EQUAL 0 AND level LESS imgui_from
           AND path MATCHES "^imgui[^/]*\\.h$|^backends/imgui_")
            list(APPEND broken "${file}: #include ${shown}: ${area} stands below kv/editor and may not use ImGui")
            continue()
        endif()

        # "kv/<area>/...", "platform/...", "game/...", "editor/..." name their area;
        # a path relative to the file (a private header) is resolved first.
        set(target "")
        if(path MATCHES "^kv/([^/]+)/")
            set(target "kv/${CMAKE_MATCH_1}")
        elseif(path MATCHES "^(platform|game|editor)/")
            set(target "${CMAKE_MATCH_1}")
        elseif(EXISTS "${root}/${dir}/${path}")
            get_filename_component(resolved "${root}/${dir}/${path}" ABSOLUTE)
            file(RELATIVE_PATH resolved "${root}" "${resolved}")
            area_of("${resolved}" target)
        endif()
        if(target STREQUAL "")
            continue() # the standard library or a third-party header
        endif()
        list(FIND areas "${target}" target_level)
        if(target_level LESS 0)
            list(APPEND broken "${file}: #include ${shown}: ${target} is not an area of cmake/Layers.txt")
        elseif(target_level GREATER level)
            list(APPEND broken "${file}: #include ${shown}: ${area} may not include ${target}, which stands above it")
        endif()
    endforeach()
endforeach()

list(LENGTH files scanned)
if(broken)
    list(LENGTH broken count)
    foreach(line IN LISTS broken)
        message("${line}")
    endforeach()
    message(FATAL_ERROR "Layering: ${count} include(s) break the order of ${TESSARIL_LAYERS}")
endif()
message(STATUS "Layering: ${scanned} files follow the order of the areas")
