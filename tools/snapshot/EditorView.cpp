// The whole editor as a host window shows it, at the given scale (0.75 to 1.5) with the given page open.
#include "SnapshotView.h"

#include "afw_parameters/NonAudioParametersId.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"

namespace
{
juce::Image renderEditor (const SnapshotOptions& options)
{
    auto processor = createPluginAudioProcessor();
    SolvaneAudioProcessorEditor::installOn (*processor);

    // The editor opens on the scale and the pages the state holds.
    auto& root = processor->valueTreeState.state;
    root.setProperty (SolvaneAudioProcessorEditor::SCALE_ID, (double)options.scale, nullptr);
    auto pages = root.getOrCreateChildWithName (afw::parameters::sNonAudioParametersId, nullptr);
    pages.setProperty ("audioPanel", options.page == "effects", nullptr);
    pages.setProperty ("slvPanel", options.page == "path", nullptr);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    return SnapshotView::paintComponent (*editor, 1.0f, colors::white);
}

const SnapshotView editorView ("editor", renderEditor);
} // namespace
