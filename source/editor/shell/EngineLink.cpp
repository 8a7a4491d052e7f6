/*
 * Binds the link to the processor and looks up the configuration once, from the processor's
 * parameter state.
 */
#include "editor/shell/EngineLink.h"

#include "engine/Utils.h"

EngineLink::EngineLink (PluginAudioProcessor& processorToUse)
    : processor (processorToUse)
    , configuration (*getTorvelConfiguration (processorToUse.valueTreeState))
{
}

bool EngineLink::areTooltipsEnabled() const
{
    return static_cast<bool> (processor.getPreferences().getProperty ("TooltipsEnabled"));
}
