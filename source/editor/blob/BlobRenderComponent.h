#pragma once

#include <juce_opengl/juce_opengl.h>

class PluginAudioProcessor;

namespace Plugin
{
// The main area of the editor: owns the editor's OpenGL context and shows the content component's background and
// over-blob images, with the animated blob between them once its renderer lands. Opaque; every child fills it.
class BlobRenderComponent : public juce::Component
{
public:
    // The images belong to the content component, which re-renders them into the same objects.
    BlobRenderComponent (PluginAudioProcessor& processor, juce::Image& background, juce::Image& overBlobImage);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Attached by the content component to itself, so the whole interface is composited through it.
    juce::OpenGLContext openGLContext;

private:
    PluginAudioProcessor& processor;
    juce::Image& background;
    juce::Image& overBlobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlobRenderComponent)
};
} // namespace Plugin
