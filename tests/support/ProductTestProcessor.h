#pragma once

#include "engine/Config.h"
#include "support/ConstantSourcesProcessor.h"

namespace tf
{
// The processor base with the product's real configuration and modulation layer, its seven sources held constant.
class ProductTestProcessor : public ConstantSourcesProcessor
{
public:
    ProductTestProcessor()
        : ConstantSourcesProcessor (
              TorvelConfiguration::stateType,
              std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                     TorvelConfiguration::createModulationsConfiguration()),
              TorvelConfiguration::numModulationSources)
    {
    }
};
} // namespace tf
