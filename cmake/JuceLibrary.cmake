# JUCE's modules compiled once into one static library that the plug-in, the
# standalone program, the tools and the tests all link.

find_package(PkgConfig REQUIRED)
# Debian's JUCE uses the system codec libraries in place of its bundled copies.
pkg_check_modules(TF_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg)

add_library(juce_lib STATIC)

target_link_libraries(juce_lib
    PRIVATE
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_core
        juce::juce_data_structures
        juce::juce_dsp
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_opengl
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PkgConfig::TF_CODECS)

target_compile_definitions(juce_lib
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        # The standalone program plays through ALSA or a JACK server (libjack is loaded at run time).
        JUCE_ALSA=1
        JUCE_JACK=1
    PRIVATE
        # As a plug-in's shared code is built: the format wrappers set their own.
        JucePlugin_Build_VST3=1
        JucePlugin_Build_Standalone=1)

# Everything that includes JUCE headers needs the module include paths and the
# module-availability definitions the module targets gave this library.
target_include_directories(juce_lib
    INTERFACE $<TARGET_PROPERTY:juce_lib,INCLUDE_DIRECTORIES>)
set(_juce_lib_defs "$<TARGET_PROPERTY:juce_lib,COMPILE_DEFINITIONS>")
target_compile_definitions(juce_lib
    INTERFACE $<FILTER:${_juce_lib_defs},EXCLUDE,JucePlugin_Build_>)

set_target_properties(juce_lib PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
