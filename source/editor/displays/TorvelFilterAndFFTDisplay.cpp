/*
 * Draws a titled card in layers: white behind the filter curve and the spectrum, then the
 * frequency grid, its labels and a border over them. JUCE calls paint before the children and
 * paintOverChildren after them, which keeps the grid visible. Both child views get the same
 * rectangle, so curve and spectrum lie exactly over each other.
 */
#include "editor/displays/TorvelFilterAndFFTDisplay.h"

#include "editor/displays/FrequencyAxis.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

TorvelFilterAndFFTDisplay::TorvelFilterAndFFTDisplay (Analyser<float>& analyser, const juce::String& title)
    : FilterAndFFTDisplay (analyser)
{
    titleLabel.setFont (getH1Font());
    titleLabel.setColour (juce::Label::textColourId, colors::mainControl);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setText (title, juce::sendNotification);
    addAndMakeVisible (titleLabel);
}

float TorvelFilterAndFFTDisplay::gridX (float hz, float width) noexcept
{
    // Frequencies beyond the axis are pinned to its ends, so a grid line lands between 0 and
    // width.
    return width * juce::jlimit (0.0f, 1.0f, FrequencyAxis::proportionOf (hz));
}

void TorvelFilterAndFFTDisplay::paint (juce::Graphics& g)
{
    g.fillAll (colors::white);
}

void TorvelFilterAndFFTDisplay::paintOverChildren (juce::Graphics& g)
{
    const auto width = (float)getWidth();
    const auto height = (float)getHeight();
    const auto labelFont = getInterMedium().withPointHeight (8.0f);

    for (const auto hz : gridHz)
    {
        const auto x = gridX (hz, width);
        // Exact float comparison works here because gridHz holds these same whole numbers.
        const auto* label = hz == 100.0f ? "100" : hz == 1000.0f ? "1K" : hz == 10000.0f ? "10K" : nullptr;
        auto lineEnd = height;

        if (label != nullptr)
        {
            g.setColour (colors::sidebarAccent);
            g.setFont (labelFont);
            g.drawText (label, juce::Rectangle<float> (x, height - 10.0f, 16.0f, 9.0f),
                        juce::Justification::centredLeft, false);
            // A labelled line stops short to leave room for its text: at height 200 it ends at
            // 182, and the label fills 190 to 199.
            lineEnd -= (float)labelGap;
        }

        g.setColour (colors::sidebarOrange.withAlpha (0.1f));
        g.drawLine (x, 0.0f, x, lineEnd, 1.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 4.0f, 1.0f);
}

void TorvelFilterAndFFTDisplay::resized()
{
    const auto inner = getLocalBounds().reduced (1);
    getFilterVisualiser().setBounds (inner);
    getAnalyserDisplay().setBounds (inner);
    titleLabel.setBounds (8, 4, 150, 23);
}
