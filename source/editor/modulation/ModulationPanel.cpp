/*
 * Shows and edits the assignments of one source as a card. The constructor wires the buttons and
 * listens to the source's assign button, whose drop opens the card; the trash button only opens
 * the confirmation, and its Clear button does the removal. Rows come from the model through the
 * list, so update must be called after an assignment changes. The confirmation is a sibling of the
 * panel, not a child, and parentHierarchyChanged moves it along.
 */
#include "ModulationPanel.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"
#include "editor/modulation/AssignGui.h"

// The model is declared before the list, so it exists when the list receives its address.
ModulationPanel::ModulationPanel (juce::AudioProcessorValueTreeState& state, int panelIndex,
                                  MappingMatrixGui& matrixToUse)
    : model (state, matrixToUse, panelIndex)
    , list ("ModulatorList" + juce::String (panelIndex), &model)
    , index (panelIndex)
    , matrix (&matrixToUse)
{
    setComponentID (juce::String (panelIndex));

    setIcons (closeButton, { Icon::cross });
    // Without this, a click would leave the toggle button latched on.
    closeButton.setClickingTogglesState (false);
    closeButton.onClick = [this] { setVisible (false); };

    setIcons (trashButton, { Icon::trash, {}, Icon::trashOrange });
    trashButton.setClickingTogglesState (false);
    trashButton.onClick = [this]
    {
        confirmation.setVisible (true);
        confirmation.toFront (true);
    };

    confirmation.clearButton.onClick = [this]
    {
        deleteAllAssignment();
        confirmation.setVisible (false);
        setVisible (false);
    };
    confirmation.setVisible (false);

    const std::pair<juce::Label*, const char*> labels[] = { { &nameLabel, "Name" },
                                                            { &minLabel, "Min" },
                                                            { &maxLabel, "Max" } };
    for (const auto& [label, text] : labels)
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (getLabelsFont());
        label->setColour (juce::Label::textColourId, juce::Colours::black.withAlpha (0.7f));
        label->setJustificationType (label == &nameLabel ? juce::Justification::centredLeft
                                                         : juce::Justification::centred);
        addAndMakeVisible (label);
    }

    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (trashButton);
    setAlwaysOnTop (true);

    if (auto* button = target())
        button->addListener (this);
}

ModulationPanel::~ModulationPanel()
{
    if (auto* button = target())
        button->removeListener (this);
    // The parent must not keep the confirmation, which is a member and goes with the panel.
    if (auto* parent = confirmation.getParentComponent())
        parent->removeChildComponent (&confirmation);
}

MappingMatrixGui::AssignButton* ModulationPanel::target() const
{
    // Source numbers start at 1 and the array at 0: source 3 uses button 2. An index outside the
    // array gives null.
    return juce::isPositiveAndBelow (index - 1, matrix->assignButtons.size()) ? matrix->assignButtons[index - 1]
                                                                              : nullptr;
}

void ModulationPanel::visibilityChanged()
{
    resized();
}

void ModulationPanel::parentHierarchyChanged()
{
    // Without a parent the confirmation stays where it is; it follows the panel into its next parent.
    auto* parent = getParentComponent();
    if (parent == nullptr || confirmation.getParentComponent() == parent)
        return;
    if (auto* old = confirmation.getParentComponent())
        old->removeChildComponent (&confirmation);
    // Hidden first, so a question left open does not reappear in the new parent.
    confirmation.setVisible (false);
    parent->addChildComponent (confirmation);
    // Centres it now instead of at the parent's next resize.
    confirmation.parentSizeChanged();
    toBehind (&confirmation);
}

void ModulationPanel::itemDropped (const juce::DragAndDropTarget::SourceDetails&)
{
    setVisible (true);
    toFront (true);
}

juce::Rectangle<int> ModulationPanel::reduceBounds (juce::Rectangle<int>& bounds)
{
    // The floor of 16 keeps the subtractions from going negative. In a card 300 wide the button is
    // 16 wide at x = 276, ending 8 pixels from the right edge; the content is inset 20 at the
    // sides and top and 24 at the bottom.
    const auto w16 = std::max (bounds.getWidth(), 16), h16 = std::max (bounds.getHeight(), 16);
    const auto buttonWidth = std::min (w16 - 16, 16);
    closeButton.setBounds (bounds.getX() + w16 - 16 - buttonWidth + 8, bounds.getY() + 8, buttonWidth,
                           std::min (h16, 32) - 16);
    return { bounds.getX() + 20, bounds.getY() + 20, std::max (bounds.getWidth() - 40, 0),
             std::max (bounds.getHeight() - 44, 0) };
}

void ModulationPanel::resize (juce::Rectangle<int>& r)
{
    const auto c = std::min (r.getHeight(), headerHeight);
    auto header = juce::Rectangle<int> (r.getX(), r.getY() + 5, r.getWidth(), std::max (c, 10) - 10);
    // The widths repeat those in ModulationItem::resized (160, 60, 60, 16 with gaps of 10), so the
    // headings stand above their columns and the trash button above the rows' remove buttons;
    // change both together.
    const auto take = [&header] (int width) { return header.removeFromLeft (std::min (header.getWidth(), width)); };
    nameLabel.setBounds (take (160));
    take (10);
    minLabel.setBounds (take (60));
    take (10);
    maxLabel.setBounds (take (60));
    take (10);
    trashButton.setBounds (take (16));

    // With the header height of 25 and enough room, the rule lies 30 below the content's top and
    // the list starts 40 below it.
    const auto dividerY = r.getY() + c + std::min (r.getHeight() - c, 5);
    dividerLine = { (float)r.getX(), (float)dividerY, (float)r.getRight(), (float)dividerY };
    r.setTop (dividerY);
    r.removeFromTop (std::min (r.getHeight(), 10));
    list.setBounds (r.getX(), r.getY(), r.getWidth() + 8, r.getHeight());
}

void ModulationPanel::resized()
{
    auto bounds = getLocalBounds();
    auto content = reduceBounds (bounds);
    resize (content);
}

void ModulationPanel::update()
{
    list.updateContent();
}

void ModulationPanel::deleteAllAssignment()
{
    // Loops over the matrix's controls, not the model's rows, which a refresh during the loop
    // would rebuild.
    for (auto* assignGui : matrix->assignGuis)
        if (assignGui->getAssignationIndex() == index)
            assignGui->makeAssignation (-1);
}

void ModulationPanel::paintCard (juce::Graphics& g, bool withSideGlow)
{
    const auto r = getLocalBounds().toFloat();
    g.setColour (colors::white.withAlpha (0.5f));
    g.fillRoundedRectangle (r, 6.0f);
    // A radial white glow from the bottom right corner fades out 50 pixels beyond the top left;
    // the optional second one starts from the middle of the right edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, r.getBottomRight(),
                                             juce::Colours::white.withAlpha (0.0f),
                                             r.getTopLeft() - juce::Point (50.0f, 50.0f), true));
    g.fillRoundedRectangle (r, 6.0f);
    if (withSideGlow)
    {
        g.setGradientFill (juce::ColourGradient (
            juce::Colours::white.withAlpha (0.8f), { r.getRight(), r.getY() + r.getHeight() * 0.5f },
            juce::Colours::white.withAlpha (0.0f), r.getTopLeft() - juce::Point (50.0f, 50.0f), true));
        g.fillRoundedRectangle (r, 6.0f);
    }
    g.setColour (colors::white);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
}

void ModulationPanel::paint (juce::Graphics& g)
{
    paintCard (g, false);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    g.drawLine (dividerLine);
}
