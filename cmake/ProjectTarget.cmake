# Shared settings for the project's own libraries and executables.
function(tf_configure_target target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wno-shadow-field-in-constructor)
    # No code reads floating-point exception flags: without this GCC keeps every clamp and select in a sample
    # loop scalar. Values are unchanged.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -fno-trapping-math)
    endif()
endfunction()

# Static library from every source file under the given folders (new files need
# no list edits; CONFIGURE_DEPENDS re-globs on build).
function(tf_add_globbed_library target)
    set(sources)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
        list(APPEND sources ${dir_sources})
    endforeach()
    add_library(${target} STATIC ${sources})
    tf_configure_target(${target})
endfunction()
