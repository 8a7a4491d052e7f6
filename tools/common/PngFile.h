#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes the image as a PNG file that appears whole or not at all: a file already there stays as it was unless the
// new one was written completely.
bool writePngFile (const juce::Image& image, const juce::File& file);
