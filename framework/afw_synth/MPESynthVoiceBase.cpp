/*
 * Holds the out-of-line definition of the voice root's virtual destructor.
 */
#include "afw_synth/MPESynthVoiceBase.h"

namespace afw::synth
{
MPESynthVoiceBase::~MPESynthVoiceBase() = default;
} // namespace afw::synth
