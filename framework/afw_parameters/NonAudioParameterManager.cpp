#include "afw_parameters/NonAudioParameterManager.h"

#include "afw_parameters/NonAudioParameter.h"

namespace afw::parameters
{
namespace
{
bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

NonAudioParameterManager::NonAudioParameterManager (juce::AudioProcessorValueTreeState& stateToUse,
                                                    const juce::String& id)
    : parameterID (id)
    , state (stateToUse)
    , propertyId (id)
    , link (std::make_shared<Link>())
{
    link->owner = this;

    // The listener goes on the tree object the state holds, so that replacing the state reaches it.
    state.state.addListener (this);

    // Nothing else can reach this manager yet, so it binds at once on whatever thread builds it.
    bindTo (state.state.getOrCreateChildWithName (sNonAudioParametersId, nullptr));
    deliverCurrentValueOnMessageThread();
}

NonAudioParameterManager::~NonAudioParameterManager()
{
    link->owner = nullptr;

    const juce::ScopedLock sl (lock);
    state.state.removeListener (this);
}

void NonAudioParameterManager::setValueChangedCallback (std::function<void (juce::var)> newCallback, bool notifyNow)
{
    {
        const juce::ScopedLock sl (lock);
        std::swap (callback, newCallback);
    }

    if (notifyNow)
        deliver (boundValue.getValue());
}

void NonAudioParameterManager::valueTreeRedirected (juce::ValueTree& tree)
{
    // Runs on the thread that replaces the state, inside the state's own lock: creating the child belongs here.
    auto child = tree.getOrCreateChildWithName (sNonAudioParametersId, nullptr);
    const auto generation = ++link->generation;

    if (isMessageThread())
    {
        bindTo (child);
        deliver (boundValue.getValue());
        return;
    }

    juce::MessageManager::callAsync (
        [weakLink = std::weak_ptr<Link> (link), child, generation]
        {
            const auto l = weakLink.lock();
            if (l == nullptr || l->owner == nullptr || l->generation.load() != generation)
                return;

            auto& manager = *l->owner;
            manager.bindTo (child);
            manager.deliver (manager.boundValue.getValue());
        });
}

void NonAudioParameterManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != propertyId)
        return;

    if (!isMessageThread())
    {
        // The binding is the message thread's: the posted delivery reads the value there.
        deliverCurrentValueOnMessageThread();
        return;
    }

    if (tree == nonAudioTree)
        deliver (boundValue.getValue());
}

void NonAudioParameterManager::bindTo (const juce::ValueTree& child)
{
    nonAudioTree = child;
    boundValue.referTo (nonAudioTree.getPropertyAsValue (propertyId, nullptr, false));
}

void NonAudioParameterManager::deliver (const juce::var& value)
{
    std::function<void (juce::var)> current;
    {
        const juce::ScopedLock sl (lock);
        current = callback;
    }

    // The callback may destroy this manager; the link tells whether it is still there afterwards.
    const auto keepLink = link;
    if (current)
        current (value);

    if (keepLink->owner != nullptr)
        keepLink->owner->changed.store (true);
}

void NonAudioParameterManager::deliverCurrentValueOnMessageThread()
{
    if (isMessageThread())
    {
        deliver (boundValue.getValue());
        return;
    }

    juce::MessageManager::callAsync (
        [weakLink = std::weak_ptr<Link> (link), generation = link->generation.load()]
        {
            const auto l = weakLink.lock();
            if (l != nullptr && l->owner != nullptr && l->generation.load() == generation)
                l->owner->deliver (l->owner->boundValue.getValue());
        });
}
} // namespace afw::parameters
