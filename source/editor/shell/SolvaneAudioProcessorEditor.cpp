#include "editor/shell/SolvaneAudioProcessorEditor.h"

#include "afw_gui/WindowManagerAtoms.h"
#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cmath>

const juce::Identifier SolvaneAudioProcessorEditor::SCALE_ID ("scale_fac_id");

namespace
{
float clampScale (float scale)
{
    return juce::jlimit (SolvaneAudioProcessorEditor::minimumScale, SolvaneAudioProcessorEditor::maximumScale, scale);
}
} // namespace

SolvaneAudioProcessorEditor::SolvaneAudioProcessorEditor (PluginAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , processor (processorToUse)
    , root (processorToUse.valueTreeState.state)
    , resizeCorner (this, &boundsConstrainer)
    , content (processorToUse, *this)
{
    addAndMakeVisible (content);
    setConstrainer (&boundsConstrainer);
    // The host may resize the window; the grab area is our own corner.
    setResizable (true, false);
    recalcSize();
    fitStandaloneWindowToScreen();
    addAndMakeVisible (resizeCorner);
    root.addListener (this);
}

SolvaneAudioProcessorEditor::~SolvaneAudioProcessorEditor()
{
    root.removeListener (this);
}

void SolvaneAudioProcessorEditor::installOn (PluginAudioProcessor& processor)
{
    processor.setEditorFactory (
        [] (PluginAudioProcessor& owner)
        {
            // Before anything of the editor reaches the display: a host on an X server without a window manager
            // would otherwise be ended by JUCE's first window.
            WindowManagerAtoms::ensureExist();
            return new SolvaneAudioProcessorEditor (owner);
        });
}

float SolvaneAudioProcessorEditor::scaleToFit (float stored, juce::Rectangle<int> available)
{
    // A page can be opened at any time: the open width must fit too.
    const auto across = (float)(available.getWidth() - standaloneWindowAddsAcross) /
                        (float)SolvaneAudioProcessorEditorComponent::openWidth;
    const auto down = (float)(available.getHeight() - standaloneWindowAddsInHeight) /
                      (float)SolvaneAudioProcessorEditorComponent::designHeight;
    return clampScale (std::min ({ stored, across, down }));
}

void SolvaneAudioProcessorEditor::fitStandaloneWindowToScreen()
{
    // A host places its own windows; the standalone program's window is ours, and larger than a small laptop screen
    // it would open with its title bar, close button or resize corner out of reach.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;

    const auto scale = (float)getHeight() / (float)SolvaneAudioProcessorEditorComponent::designHeight;
    const auto fitting = scaleToFit (scale, display->userArea);
    if (fitting < scale)
    {
        root.setProperty (SCALE_ID, (double)fitting, nullptr);
        recalcSize();
    }
}

void SolvaneAudioProcessorEditor::recalcSize()
{
    // A non-numeric value reads as 0 and so opens at the smallest scale.
    const auto stored = root.getProperty (SCALE_ID);
    auto scale = stored.isVoid() ? 1.0f : static_cast<float> (stored);
    scale = std::isnan (scale) ? 1.0f : clampScale (scale);

    const auto width = (float)(content.advancedPanelOpen ? SolvaneAudioProcessorEditorComponent::openWidth
                                                         : SolvaneAudioProcessorEditorComponent::designWidth);
    const auto height = (float)SolvaneAudioProcessorEditorComponent::designHeight;

    auto* limits = getConstrainer();
    limits->setFixedAspectRatio ((double)width / (double)height);
    limits->setSizeLimits ((int)(minimumScale * width), (int)(minimumScale * height), (int)(maximumScale * width),
                           (int)(maximumScale * height));
    setSize ((int)(width * scale), (int)(scale * height));
}

void SolvaneAudioProcessorEditor::resized()
{
    content.setBounds (0, 0,
                       content.advancedPanelOpen ? SolvaneAudioProcessorEditorComponent::openWidth
                                                 : SolvaneAudioProcessorEditorComponent::designWidth,
                       SolvaneAudioProcessorEditorComponent::designHeight);

    const auto corner = 0.05f * (float)getHeight();
    resizeCorner.setBounds ((int)((float)getWidth() - corner), (int)((float)getHeight() - corner), (int)corner,
                            (int)corner);

    // Some hosts size the window to nothing while creating it: that says nothing about the scale.
    if (getHeight() <= 0)
        return;

    const auto scale = clampScale ((float)getHeight() / (float)SolvaneAudioProcessorEditorComponent::designHeight);
    content.setTransform (juce::AffineTransform::scale (scale));

    // A changed value comes back through the listener and re-sizes the window to the aspect ratio.
    root.setProperty (SCALE_ID, (double)scale, nullptr);
}

void SolvaneAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == SCALE_ID)
        recalcSizeOnMessageThread();
}

void SolvaneAudioProcessorEditor::valueTreeRedirected (juce::ValueTree&)
{
    recalcSizeOnMessageThread();
}

void SolvaneAudioProcessorEditor::recalcSizeOnMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        recalcSize();
        return;
    }

    juce::MessageManager::callAsync (
        [editor = safeThis]
        {
            if (editor != nullptr)
                editor->recalcSize();
        });
}
