# Shared helpers for the project's targets.

# Warnings for our own code; third-party headers are included as SYSTEM.
function(tessaril_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(TESSARIL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Line tables only: traces and sanitizer reports still name files and lines,
# and the tree compiles in about two thirds of the time full debug information
# takes (a debugger's view of locals wants a Debug build).
add_compile_options(-g1)

if(TESSARIL_FUZZ)
    # Engine code gets coverage instrumentation; the targets link the fuzzer driver.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(TESSARIL_SANITIZE)
    # -O1, as the sanitizers' own documentation advises: instrumented code at
    # -O2 takes twice as long to compile and runs hardly faster.
    add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# LLVM's linker, when installed, links the programs (each holds every layer as a
# whole archive) in about a third of the time of the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TESSARIL_HAVE_LLD)
if(TESSARIL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# A static library made of every .cpp under the given source folders.
# Layers link whole archives into programs (tessaril_link_layers), so that
# static registrations in a translation unit nobody references still run.
function(tessaril_layer name)
    cmake_parse_arguments(ARG "" "" "SOURCE_DIRS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_SOURCE_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ex}")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
    else()
        # Nothing written yet for this layer: keep the target so programs can link it.
        add_library(${name} INTERFACE)
    endif()
    set_property(GLOBAL APPEND PROPERTY TESSARIL_LAYERS ${name})
endfunction()

# Links every layer (the areas of cmake/Layers.txt) as whole archives, top first.
function(tessaril_link_layers target)
    get_property(layers GLOBAL PROPERTY TESSARIL_LAYERS)
    list(REVERSE layers)
    foreach(layer IN LISTS layers)
        get_target_property(kind ${layer} TYPE)
        if(kind STREQUAL "STATIC_LIBRARY")
            target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
        else()
            target_link_libraries(${target} PRIVATE ${layer})
        endif()
    endforeach()
endfunction()

# Adds usage requirements to a layer whether it is a real library or still empty.
# Other layers are always linked as whole archives, so that every program sees
# one consistent link feature for each of them.
function(tessaril_layer_link name)
    get_property(layers GLOBAL PROPERTY TESSARIL_LAYERS)
    set(args)
    foreach(arg IN LISTS ARGN)
        if(arg IN_LIST layers AND NOT arg STREQUAL name)
            get_target_property(kind ${arg} TYPE)
            if(kind STREQUAL "STATIC_LIBRARY")
                set(arg "$<LINK_LIBRARY:WHOLE_ARCHIVE,${arg}>")
            endif()
        endif()
        list(APPEND args "${arg}")
    endforeach()
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
        target_link_libraries(${name} ${args})
    else()
        list(TRANSFORM args REPLACE "^(PUBLIC|PRIVATE)$" "INTERFACE")
        target_link_libraries(${name} ${args})
    endif()
endfunction()

function(tessaril_layer_includes name)
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
        target_include_directories(${name} PUBLIC ${ARGN})
        tessaril_warnings(${name})
    else()
        target_include_directories(${name} INTERFACE ${ARGN})
    endif()
endfunction()
