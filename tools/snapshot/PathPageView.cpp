// The Path & Cursor page on its own, in drawing mode (the magnet tool chosen) and in recording mode, with a timeline
// curve of three breakpoints and the playhead of a running playback.
#include "SnapshotView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/DrawableHolder.h"
#include "editor/pages/HexagonParametersPanel.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"

namespace
{
// Builds the page around a new processor, puts it in the wanted mode through its own buttons,
// loads a curve and a playhead into the timeline and paints it off screen. Each call starts
// afresh, so nothing set for one mode carries over into the other picture.
juce::Image renderPage (bool recording, float scale)
{
    auto processor = createPluginAudioProcessor();
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);

    EngineLink link (*processor);
    HexagonParametersPanel page (link);
    page.setLookAndFeel (&lookAndFeel);
    page.setBounds (0, 0, 484, 776);
    // The notification lets the button's listeners react as they would to a click; JUCE sends none
    // if the state does not change.
    page.timelineGui.nonAudioButtons[timeline::drawToolMagnet]->setToggleState (true, juce::sendNotification);
    page.timelineGui.buttons[timeline::draw]->setToggleState (recording, juce::sendNotification);
    // A generation number is drawn for each load. The breakpoints run from 0 to 1 in their first
    // value.
    page.timelineView->loadPath ({ { 0.0f, 0.3f, 0.0f }, { 0.4f, 0.9f, 0.0f }, { 1.0f, 0.5f, 0.0f } },
                                 PathHandOff<Timeline::Curve>::nextGeneration());
    page.timelineView->setStartAndEndPoints (0.1f, 0.85f);
    page.timelineView->isPlaying = true;
    // 0.35 lies between the start and end points 0.1 and 0.85 set above, so the playhead falls
    // inside the played range.
    page.timelineView->setPlayheadPosition (0.35f);

    auto image = SnapshotView::paintComponent (page, scale, colors::white);
    // The page must let go of the look and feel before that is destroyed.
    page.setLookAndFeel (nullptr);
    return image;
}

const SnapshotView pathPageView ("path-page",
                                 [] (const SnapshotOptions& options)
                                 {
                                     juce::Array<std::pair<juce::String, juce::Image>> cells;
                                     cells.add ({ "drawing (magnet tool)", renderPage (false, options.scale) });
                                     cells.add ({ "recording", renderPage (true, options.scale) });
                                     return SnapshotView::makeSheet (cells, 2, options.scale);
                                 });
} // namespace
