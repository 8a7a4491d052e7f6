#pragma once

#include <vector>

namespace afw::synth
{
class ModulationMatrix;

// Keeps the assignment of sources to destinations and writes it into the
// modulation matrix.
class AssignationManagerInterface
{
public:
    virtual ~AssignationManagerInterface() = default;

    // Called once per block, before that block's modulation is generated;
    // brings the whole matrix in line with the current assignments. Returns
    // false only when nothing was rewritten: the assignments, minima and
    // maxima are those of the previous call, which wrote this same matrix.
    virtual bool updateMatrix (ModulationMatrix* matrix) = 0;

    // The destinations assigned to a source.
    virtual std::vector<int>* getModulatorAssignations (int source) = 0;

    // The current assignment of a destination: its source (-1 for none) and its
    // minimum and maximum on the normalised scale. An implementation without
    // these notions answers 0.
    virtual int getAssignation (int destination) = 0;
    virtual float getMin (int destination) = 0;
    virtual float getMax (int destination) = 0;
};
} // namespace afw::synth
