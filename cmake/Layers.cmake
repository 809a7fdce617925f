# The program is built as layers, one library per folder. A folder may include and link only
# the folders below it: quillmere_layer() records which those are, and every build checks the
# folder's sources against that list (cmake/check_includes.cmake), so that an include running
# the wrong way fails the build.

set(QUILLMERE_FOLDERS
    app forms files process options batch settings update about main_window startup tests bench)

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
        "set(TARGET [[${target}]])\nset(ALLOWED [[${allowed}]])\nset(KNOWN [[${QUILLMERE_FOLDERS}]])\nset(SOURCES [[${sources}]])\nset(ROOT [[${PROJECT_SOURCE_DIR}]])\n")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${sources} ${config} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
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
    add_library(${target} STATIC ${layer_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    list(TRANSFORM layer_USES PREPEND quillmere_ OUTPUT_VARIABLE used_targets)
    target_link_libraries(${target} PUBLIC ${used_targets} ${layer_LIBRARIES})
    quillmere_warnings(${target})
    quillmere_check_includes(${target} "${allowed}" ${layer_SOURCES})
endfunction()

# quillmere_allowed(FOLDER VARIABLE): the folders that FOLDER's sources may include.
function(quillmere_allowed folder variable)
    get_property(allowed GLOBAL PROPERTY quillmere_allowed_${folder})
    set(${variable} ${allowed} PARENT_SCOPE)
endfunction()
