#pragma once

#include "editor/shell/ArdeenResizeCorner.h"
#include "editor/shell/EditorBoundsConstrainer.h"
#include "editor/shell/SolvaneAudioProcessorEditorComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginAudioProcessor;

// The plug-in window. It scales the content component as a whole, by one transform between 0.75 and 1.5 taken from
// the window's height, and keeps that scale in the parameter state so it survives closing the window and saving.
class SolvaneAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::ValueTree::Listener
{
public:
    // The scale, a double on the parameter state's root tree; absent means 1.
    static const juce::Identifier SCALE_ID;
    static constexpr float minimumScale = 0.75f;
    static constexpr float maximumScale = 1.5f;

    explicit SolvaneAudioProcessorEditor (PluginAudioProcessor& processor);
    ~SolvaneAudioProcessorEditor() override;

    // Gives the processor its editor.
    static void installOn (PluginAudioProcessor& processor);

    // What the standalone program's window adds to the editor on its screen: across, its border; in height, a window
    // manager's title bar and JUCE's notification bar.
    static constexpr int standaloneWindowAddsAcross = 16;
    static constexpr int standaloneWindowAddsInHeight = 80;
    // The largest scale, up to `stored`, at which the editor with a page open, and what the window adds, fit in
    // `available`; never below the smallest scale.
    static float scaleToFit (float stored, juce::Rectangle<int> available);

    // Sizes the window from the stored scale and the panel state.
    void recalcSize();

    void paint (juce::Graphics&) override {}
    void resized() override;

    SolvaneAudioProcessorEditorComponent& getContent() noexcept { return content; }

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    // A host restored a state: the tree this editor listens to was replaced, with whatever scale it holds.
    void valueTreeRedirected (juce::ValueTree& tree) override;
    // Hosts may set the state on any thread; the window is only ever sized on the message thread.
    void recalcSizeOnMessageThread();
    // In the standalone program, opens no larger than the main screen's free area holds.
    void fitStandaloneWindowToScreen();

    // Declared before the content: the content's first page report reads them while the editor is being built.
    PluginAudioProcessor& processor;
    juce::ValueTree& root;
    EditorBoundsConstrainer boundsConstrainer;
    ArdeenResizeCorner resizeCorner;
    SolvaneAudioProcessorEditorComponent content;
    // Copied by work posted from other threads.
    juce::Component::SafePointer<SolvaneAudioProcessorEditor> safeThis{ this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAudioProcessorEditor)
};
