# Compiler settings for the project's own code.
function(tf_set_compile_options target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wno-shadow-field-in-constructor)
    # No code reads floating-point exception flags: without this GCC keeps every clamp and select in a sample
    # loop scalar. Values are unchanged.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -fno-trapping-math)
    endif()
endfunction()

# The JUCE headers the project's sources include, precompiled once for the static libraries (position-independent
# code) and once for the executables (PIE), since GCC takes a precompiled header only into code of the kind it was
# made for. Each target reuses one of the two instead of precompiling its own.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/juce_headers.cpp CONTENT "")
foreach(kind library executable)
    add_library(tf_juce_headers_${kind} OBJECT ${CMAKE_BINARY_DIR}/juce_headers.cpp)
    target_link_libraries(tf_juce_headers_${kind} PRIVATE juce_lib)
    tf_set_compile_options(tf_juce_headers_${kind})
    target_precompile_headers(tf_juce_headers_${kind} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_dsp/juce_dsp.h>
        <juce_gui_basics/juce_gui_basics.h>)
endforeach()
set_target_properties(tf_juce_headers_executable PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(tf_juce_headers_executable PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})

# Shared settings for the project's own libraries and executables.
function(tf_configure_target target)
    tf_set_compile_options(${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_precompile_headers(${target} REUSE_FROM tf_juce_headers_executable)
    else()
        target_precompile_headers(${target} REUSE_FROM tf_juce_headers_library)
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
    # A sanitizer tree builds the libraries in batches of source files (unity builds), which halves their build;
    # Release keeps one object per file, so the product's machine code never depends on which files share a batch.
    # Names in anonymous namespaces must therefore differ across the files of a library.
    if(TF_SANITIZER)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
endfunction()
