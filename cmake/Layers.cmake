# The program is built as layers, one library per folder. A folder may include and link only
# the folders below it: quillmere_layer() records which those are, and every build checks the
# folder's sources against that list (cmake/check_includes.cmake), so that an include running
# the wrong way fails the build.

# The source tree's root: this file may be included by a project of its own (the fuzz build).
get_filename_component(QUILLMERE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

set(QUILLMERE_FOLDERS
    base app forms files process options batch settings update about main_window startup tests bench)

option(QUILLMERE_WERROR "Turn compiler warnings into errors" OFF)

# quillmere_warnings(TARGET): the warnings that every target of ours is built with.
function(quillmere_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(QUILLMERE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# quillmere_check_includes(TARGET ALLOWED_FOLDERS SOURCES...): fails the target's build when one
# of the sources includes a header of a folder that is not allowed ("ui_*.h" belongs to forms/).
function(quillmere_check_includes target allowed)
    set(sources)
    foreach(source IN LISTS ARGN)
        get_filename_component(absolute ${source} ABSOLUTE)
        if(absolute MATCHES "\\.(h|cpp)$")
            list(APPEND sources ${absolute})
        endif()
    endforeach()
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.cmake)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
    file(CONFIGURE OUTPUT ${config} CONTENT
        "set(TARGET [[${target}]])\nset(ALLOWED [[${allowed}]])\nset(KNOWN [[${QUILLMERE_FOLDERS}]])\nset(SOURCES [[${sources}]])\nset(ROOT [[${QUILLMERE_ROOT}]])\n")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -P ${QUILLMERE_ROOT}/cmake/check_includes.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${sources} ${config} ${QUILLMERE_ROOT}/cmake/check_includes.cmake
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${stamp})
endfunction()

# quillmere_layer(FOLDER SOURCES source... [USES folder...] [LIBRARIES library...]): the library
# quillmere_FOLDER, made of the folder's sources, linking the layers it uses and the outside
# libraries it needs. Its sources may include the folder itself and, transitively, what it uses.
function(quillmere_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;USES;LIBRARIES")
    set(allowed ${folder})
    foreach(used IN LISTS layer_USES)
        get_property(below GLOBAL PROPERTY quillmere_allowed_${used})
        if(NOT below)
            message(FATAL_ERROR "${folder}/ uses ${used}/, which is not defined below it")
        endif()
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(GLOBAL PROPERTY quillmere_allowed_${folder} ${allowed})

    set(target quillmere_${folder})
    list(TRANSFORM layer_USES PREPEND quillmere_ OUTPUT_VARIABLE used_targets)
    set(compiled ${layer_SOURCES})
    list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")
    if(NOT compiled)
        # Headers only: an interface library, whose includes are checked by a target of its own.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${QUILLMERE_ROOT})
        target_link_libraries(${target} INTERFACE ${used_targets} ${layer_LIBRARIES})
        add_custom_target(${target}_includes ALL)
        quillmere_check_includes(${target}_includes "${allowed}" ${layer_SOURCES})
        return()
    endif()
    add_library(${target} STATIC ${layer_SOURCES})
    target_include_directories(${target} PUBLIC ${QUILLMERE_ROOT})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    target_link_libraries(${target} PUBLIC ${used_targets} ${layer_LIBRARIES})
    quillmere_warnings(${target})
    quillmere_check_includes(${target} "${allowed}" ${layer_SOURCES})
endfunction()

# quillmere_allowed(FOLDER VARIABLE): the folders that FOLDER's sources may include.
function(quillmere_allowed folder variable)
    get_property(allowed GLOBAL PROPERTY quillmere_allowed_${folder})
    set(${variable} ${allowed} PARENT_SCOPE)
endfunction()
