# -DQUILLMERE_SANITIZE=ON: everything that the main compiler builds, the program, its libraries,
# the tests and their stand-in converter, runs under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the first finding ends the run (scripts/test.sh --sanitize
# builds such a tree apart, in build-sanitize/).

option(QUILLMERE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUILLMERE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# quillmere_uninstrumented(SOURCE...): sources, of the calling folder's targets, whose code runs
# in a child process that shares the parent's memory before it starts another program (Qt's
# vfork). The sanitizers' runtime keeps its state per thread of the parent, which such a child
# would change under the parent's feet: nothing instrumented may run there, so these sources
# are built without the sanitizers.
function(quillmere_uninstrumented)
    if(QUILLMERE_SANITIZE)
        set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
    endif()
endfunction()
