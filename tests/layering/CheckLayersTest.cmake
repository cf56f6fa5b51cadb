# Runs the include check over the planted tree in fixture/ and expects it to fail,
# naming each broken file with its include, and to leave the clean files alone.
#
#   cmake -DTESSARIL_ROOT=<project> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(fixture "${CMAKE_CURRENT_LIST_DIR}/fixture")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -DTESSARIL_ROOT=${fixture} -DTESSARIL_LAYERS=${TESSARIL_ROOT}/cmake/Layers.txt
            -P "${TESSARIL_ROOT}/cmake/CheckLayers.cmake"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
message("${output}")

set(failures)
if(result EQUAL 0)
    list(APPEND failures "the check passed a tree with upward includes")
endif()
set(expected
    "kv/include/kv/core/Clock.h: #include \"kv/ecs/Entity.h\": kv/core may not include kv/ecs"
    "kv/source/physics/Sneaky.cpp: #include \"../app/Shell.h\": kv/physics may not include kv/app"
    "kv/source/render/Inspector.cpp: #include <imgui.h>: kv/render stands below kv/editor"
    "game/Keys.cpp: #include <SDL2/SDL_keyboard.h>: only platform/ may include SDL")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" at)
    if(at LESS 0)
        list(APPEND failures "missing: ${line}")
    endif()
endforeach()
foreach(clean IN ITEMS "render/Sprite.cpp" "editor/Tool.cpp" "game/Keys.cpp: #include \"kv/app")
    string(FIND "${output}" "${clean}" at)
    if(at GREATER_EQUAL 0)
        list(APPEND failures "reported a clean include: ${clean}")
    endif()
endforeach()
string(FIND "${output}" "4 include(s) break" at)
if(at LESS 0)
    list(APPEND failures "expected exactly 4 broken includes")
endif()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "The check fails on every planted include and on nothing else")
