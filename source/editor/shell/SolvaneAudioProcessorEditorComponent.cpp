/*
 * Builds the interface, lays it out and renders the images behind it. A page toggle reaches
 * pageToggled, which keeps at most one page open and has the editor size the window; the new
 * bounds arrive in resized, which places the blob and the pages and calls makeBackgrounds. A
 * change of draw mode goes through showDrawMode to the same rendering. paint only draws the
 * finished images, and since the blob's OpenGL thread reads them too, they are exchanged under the
 * blob's lock.
 */
#include "editor/shell/SolvaneAudioProcessorEditorComponent.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/Tooltips.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"

namespace
{
// The card of the advanced panel and its three soft shadows.
struct CardShadow
{
    juce::uint32 colour;
    int radius;
    juce::Point<int> offset;
};
// Drawn in this order, so the last lies on top: it is the tightest and strongest, with alpha 0x42
// (about 26%) at radius 9.
constexpr CardShadow cardShadows[] = {
    { 0x17FF6915, 52, { 0, 0 } },
    { 0x1458431B, 34, { 3, 9 } },
    { 0x42FF7D75, 9, { 1, 4 } },
};
constexpr float cardCornerRadius = 4.0f;
// resized places the pages with this margin and makeOverBlobBackground draws the card with it.
// Both repeat the same arithmetic, so a change to one needs the same change in the other.
constexpr int pageMargin = 12;
} // namespace

SolvaneAudioProcessorEditorComponent::SolvaneAudioProcessorEditorComponent (PluginAudioProcessor& processorToUse,
                                                                            SolvaneAudioProcessorEditor& editorToUse)
    : advancedTooltipWindow (&tooltipArea, *this)
    , lookAndFeel (&drawables)
    , link (processorToUse)
    , editor (editorToUse)
    , generalGui (link.getConfiguration().general, link.getState(), this, {})
    , mappingMatrixGui (link.getModulationSources(), link.getState(), *link.getConfiguration().modulationsConfiguration,
                        nullptr)
    , modulationFlow (*this, hexagon, mappingMatrixGui)
    , pathPage (link)
    , effectsPage (link, modulationFlow, generalGui)
    , hexagon (link, *this, pathPage.repelButton, pathPage.solvaneGui, pathPage.timelineGui, generalGui,
               mappingMatrixGui)
    , blob (link.getBlobPublisher(), background, overBlob)
{
    setLookAndFeel (&lookAndFeel);
    hexagon.onDrawModeChanged = [this] (bool drawMode) { showDrawMode (drawMode); };

    addAndMakeVisible (tooltipArea);
    tooltipArea.setAlwaysOnTop (true);
    tooltipArea.setInterceptsMouseClicks (false, false);

    // Both pages start hidden; pageToggled shows the one whose toggle is on.
    addChildComponent (effectsPage);
    addChildComponent (pathPage);

    addAndMakeVisible (blob);
    // As a child of the blob, the hexagon is drawn above it and moves with it.
    blob.addAndMakeVisible (hexagon);

    // Each callback hears the stored value at once, so the editor opens on the pages as they were saved.
    const juce::Component::SafePointer<SolvaneAudioProcessorEditorComponent> safeThis (this);
    auto& pageManagers = generalGui.nonAudioBooleanManagers;
    // Registering this one first settles the case of both toggles being on: pageToggled (true)
    // then keeps the Effects page and switches the path page off.
    pageManagers[general::audioPanel]->setNewCallback (
        [safeThis] (bool)
        {
            // The callback may be called after this component is gone; the safe pointer is null by
            // then.
            if (safeThis != nullptr)
                safeThis->pageToggled (true);
        });
    pageManagers[general::slvPanel]->setNewCallback (
        [safeThis] (bool)
        {
            if (safeThis != nullptr)
                safeThis->pageToggled (false);
        });

    auto& buttons = generalGui.buttons;
    auto& toggles = generalGui.nonAudioButtons;
    auto& sliders = generalGui.sliders;
    buttons[general::bypass]->setTooltip (tooltips::bypass);
    toggles[general::audioPanel]->setTooltip (tooltips::effectsPage);
    toggles[general::slvPanel]->setTooltip (tooltips::pathPage);
    sliders[general::inputGain]->setTooltip (tooltips::inputGain);
    sliders[general::outputGain]->setTooltip (tooltips::outputGain);
    buttons[general::limiter]->setName ("Safety Limiter");
    buttons[general::limiter]->setTooltip (tooltips::limiter);
    toggles[general::mainPageConfig]->setName ("Settings");
    toggles[general::mainPageConfig]->setTooltip (tooltips::cursorSettings);

    // The whole interface, children included, is composited over the blob.
    blob.getOpenGLContext().attachTo (*this);
    // What follows the engine is right from the first frame, not from the first tick.
    timerCallback();
    startTimerHz (10);
    built = true;
}

SolvaneAudioProcessorEditorComponent::~SolvaneAudioProcessorEditorComponent()
{
    // The context paints this component and its children, so it has to go while all members still
    // exist.
    blob.detachContext();
    // The lookAndFeel member dies before the Component base class, which must not keep a pointer
    // to it.
    setLookAndFeel (nullptr);
}

void SolvaneAudioProcessorEditorComponent::pageToggled (bool fromEffects)
{
    auto& effectsToggle = *generalGui.nonAudioButtons[general::audioPanel];
    auto& pathToggle = *generalGui.nonAudioButtons[general::slvPanel];

    // A toggle that went off passes both tests without effect, so switching the other page off
    // cannot start an endless exchange.
    if (fromEffects && effectsToggle.getToggleState())
        pathToggle.setToggleState (false, juce::sendNotification);
    if (!fromEffects && pathToggle.getToggleState())
        effectsToggle.setToggleState (false, juce::sendNotification);

    const auto effectsOn = effectsToggle.getToggleState();
    const auto pathOn = pathToggle.getToggleState();
    // Set before recalcSize, which reads it to choose between the 800 and the 1297 wide layout.
    advancedPanelOpen = effectsOn || pathOn;
    effectsPage.setVisible (effectsOn);
    pathPage.setVisible (pathOn);
    hexagon.displayPaths (pathOn);

    // While the editor is being built it sizes itself once the content exists.
    if (built)
        editor.recalcSize();
}

void SolvaneAudioProcessorEditorComponent::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // The images are null until the first layout with a real size, and are skipped until then.
    for (const auto& image : { background, advancedPanelOpen ? overBlobOpen : overBlobClosed })
        if (image.isValid())
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

// Runs when the design size changes, as when a page opens or closes. Scaling the window alters
// only this component's transform, so the images are not rendered again for it.
void SolvaneAudioProcessorEditorComponent::resized()
{
    juce::Rectangle<int> pageArea;

    if (advancedPanelOpen)
    {
        // At 1297 x 800 the page area is x 800, y 12, 484 wide and 776 high, and the blob keeps
        // the 800 x 800 it has with the panel closed.
        const auto panel = std::min (getWidth(), panelWidth);
        pageArea = { getWidth() - panel, pageMargin, std::max (0, panel - pageMargin - 1),
                     std::max (0, getHeight() - 2 * pageMargin) };
        blob.setBounds (0, 0, getWidth() - panel, getHeight());
    }
    else
    {
        blob.setBounds (getLocalBounds());
    }

    // With the panel closed this area is empty, so the pages and the tooltip area take up no
    // space.
    effectsPage.setBounds (pageArea);
    pathPage.setBounds (pageArea);
    tooltipArea.setBounds (pageArea);

    makeBackgrounds();
}

void SolvaneAudioProcessorEditorComponent::timerCallback()
{
    pathPage.canPressPlay (hexagon.canPressPlay());
    advancedTooltipWindow.setEnabled (link.areTooltipsEnabled());
}

void SolvaneAudioProcessorEditorComponent::makeBackgrounds()
{
    // Rendering is done before the lock is taken, so the OpenGL thread waits only for the
    // assignments, which exchange references to pixel data.
    const auto newBackground = makeBackground();
    const auto newOverBlobClosed = makeOverBlobBackground (-1);
    const auto newOverBlobOpen = makeOverBlobBackground (panelWidth);

    // The OpenGL thread reads background and overBlob: they are replaced in place, under the blob's lock.
    const juce::ScopedLock lock (blob.getImagesLock());
    // A null result comes from empty bounds; the previous image then stays in use.
    if (newBackground.isValid())
        background = newBackground;
    if (newOverBlobClosed.isValid())
        overBlobClosed = newOverBlobClosed;
    if (newOverBlobOpen.isValid())
        overBlobOpen = newOverBlobOpen;
    if (overBlobClosed.isValid() && overBlobOpen.isValid())
        overBlob = advancedPanelOpen ? overBlobOpen : overBlobClosed;
}

void SolvaneAudioProcessorEditorComponent::showDrawMode (bool drawMode)
{
    if (drawActive == drawMode)
        return;
    // Stored before rendering, because makeOverBlobBackground reads it.
    drawActive = drawMode;
    makeBackgrounds();
    repaint();
}

juce::Image SolvaneAudioProcessorEditorComponent::makeBackground() const
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return {};

    const auto width = (float)getWidth();
    const auto height = (float)getHeight();
    juce::Image result (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (result);
    g.fillAll (juce::Colour (0xfffffcfa));

    // Both washes run from the bottom-left to the top-right corner, turned by about 15 degrees about the origin.
    constexpr auto angle = 0.2628466f;
    // At 800 x 800 the start (0, 800) turns to about (-208, 773) and the end (800, 0) to about
    // (773, 208), so the gradient begins left of the image.
    const auto from = juce::Point<float> (0.0f, height).rotatedAboutOrigin (angle);
    const auto to = juce::Point<float> (width, 0.0f).rotatedAboutOrigin (angle);
    // The first wash fades out towards its end, alpha 23 to 0 of 255, while the second grows from
    // 14 to 31.
    const std::pair<juce::uint32, juce::uint32> washes[] = { { 0x17FF5387, 0x00FF8786 }, { 0x0EFFC08D, 0x1FFFBA83 } };
    for (const auto& [start, end] : washes)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (start), from, juce::Colour (end), to, false));
        g.fillAll();
    }

    return result;
}

juce::Image SolvaneAudioProcessorEditorComponent::makeOverBlobBackground (int panel) const
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return {};

    juce::Image result (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (result);

    // Draw mode whitens the blob.
    if (drawActive)
        g.fillAll (juce::Colour (0x80FFFFFF));

    // A negative panel width means no card: the image for the closed panel holds at most the draw
    // mode's white.
    if (panel >= 0)
    {
        const juce::Rectangle<float> card ((float)(getWidth() - panel), (float)pageMargin,
                                           (float)std::max (0, panel - pageMargin - 1),
                                           (float)std::max (0, getHeight() - 2 * pageMargin));
        juce::Path path;
        path.addRoundedRectangle (card, cardCornerRadius);
        // The shadows come first so that the white card covers their inner part.
        for (const auto& shadow : cardShadows)
            renderDropShadow (g, path, juce::Colour (shadow.colour), shadow.radius, shadow.offset);
        g.setColour (colors::white);
        g.fillPath (path);
    }

    return result;
}

void SolvaneAudioProcessorEditorComponent::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    // Any drag in this container is reported, whatever its source; the details are not passed on.
    modulationFlow.dragStarted();
}

void SolvaneAudioProcessorEditorComponent::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    modulationFlow.dragEnded();
}
