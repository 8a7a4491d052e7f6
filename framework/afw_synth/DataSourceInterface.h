#pragma once

#include "afw_gui/MeterManager.h"

namespace afw::synth
{
// How the editor reaches the meter level of each modulation destination.
class DataSourceInterface
{
public:
    virtual ~DataSourceInterface() = default;

    // The same record for the same destination for the implementer's whole life;
    // null for an index outside the destinations.
    virtual const MeterManager::DataSource* getDataSource (int destination) const = 0;
};
} // namespace afw::synth
