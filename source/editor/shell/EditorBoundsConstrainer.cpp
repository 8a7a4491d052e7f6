#include "editor/shell/EditorBoundsConstrainer.h"

void EditorBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                           const juce::Rectangle<int>& limits, bool isStretchingTop,
                                           bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    offered = bounds;

    const auto heightKept = !isStretchingTop && !isStretchingBottom && getFixedAspectRatio() > 0.0 &&
                            bounds.getHeight() == previousBounds.getHeight() &&
                            bounds.getHeight() >= getMinimumHeight() && bounds.getHeight() <= getMaximumHeight();

    if (!heightKept)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom, isStretchingRight);
        return;
    }

    // Truncated, as the editor sizes itself from its scale: the width it asked for comes back unchanged.
    const auto width = (int)(bounds.getHeight() * getFixedAspectRatio());
    if (isStretchingLeft && !isStretchingRight)
        bounds.setLeft (bounds.getRight() - width);
    else
        bounds.setWidth (width);
}

void EditorBoundsConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    const auto keptAsItIs = component.getBounds() == bounds && bounds != offered;
    const auto request = offered;
    juce::ComponentBoundsConstrainer::applyBoundsToComponent (component, bounds);

    // A size taken as offered, other than the parent's answer to our own asking, starts afresh.
    if (bounds == request && !askingAgain)
        timesAsked = 0;

    auto* parent = component.getParentComponent();
    const auto laidOutByParent = parent != nullptr && request.getX() == 0 && request.getWidth() == parent->getWidth() &&
                                 request.getBottom() == parent->getHeight();
    if (!keptAsItIs || !laidOutByParent)
        return;

    // The same size offered again and again after asking: the window manager insists (a maximised window), and
    // asking on would go on for as long as it does. Twice, for a drag whose last size repeats one asked for before.
    timesAsked = request == offerAskedAgain ? timesAsked + 1 : 1;
    offerAskedAgain = request;
    if (timesAsked > 2)
        return;

    // Once the window manager has had time to answer: the size offered is most often the window's size read before
    // the window manager carried out the size asked for, and its answer follows; asking again before it comes would
    // also ask for the window's place before the window manager moved it onto the screen.
    juce::Timer::callAfterDelay (windowManagerAnswerMs,
                                 [self = juce::WeakReference<EditorBoundsConstrainer> (this),
                                  editor = juce::Component::SafePointer<juce::Component> (&component),
                                  holder = juce::Component::SafePointer<juce::Component> (parent)]
                                 {
                                     if (self == nullptr || editor == nullptr || holder == nullptr ||
                                         editor->getParentComponent() != holder.getComponent())
                                         return;
                                     if (holder->getWidth() != editor->getRight() ||
                                         holder->getHeight() != editor->getBottom())
                                     {
                                         const juce::ScopedValueSetter<bool> asking (self->askingAgain, true);
                                         holder->setSize (editor->getRight(), editor->getBottom());
                                     }
                                 });
}
