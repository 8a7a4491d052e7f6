#include "editor/blob/BlobRenderComponent.h"

namespace Plugin
{
BlobRenderComponent::BlobRenderComponent (PluginAudioProcessor& processorToUse, juce::Image& backgroundToUse,
                                          juce::Image& overBlobImageToUse)
    : processor (processorToUse)
    , background (backgroundToUse)
    , overBlobImage (overBlobImageToUse)
{
    setOpaque (true);
}

void BlobRenderComponent::paint (juce::Graphics& g)
{
    // The images span the content component, whose top-left corner this component shares: drawn at their own size.
    for (auto* image : { &background, &overBlobImage })
        if (image->isValid())
            g.drawImageAt (*image, 0, 0);
}

void BlobRenderComponent::resized()
{
    for (auto* child : getChildren())
        child->setBounds (getLocalBounds());
}
} // namespace Plugin
