#include "HostedProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

// Renders the benchmark's chains over the same noise and compares the output with the committed fingerprints in
// bench/render-hashes.txt, so a rewrite of the processing code can show it left the sound bit for bit alone. With a
// reference folder, the raw renders are also kept there on the first run and compared sample by sample afterwards,
// which gives the largest difference when the fingerprints part; with a bound too, a render within it of the kept one
// passes (for a shared form that rounds differently). See bench/render-check.sh.
namespace
{
// The whole four-second loop the hexagon plays with everything on.
constexpr int renderSamples = 4 * (int)HostedProcessor::sampleRate;

struct Render
{
    const char* name;
    int blockSize;
    HostedProcessor::Settings settings;
};

constexpr Render renders[] = { { "everythingOn/512", 512, HostedProcessor::Settings::everythingOn },
                               { "everythingOn/32", 32, HostedProcessor::Settings::everythingOn },
                               { "default/512", 512, HostedProcessor::Settings::defaults } };

// FNV-1a over the samples' bit patterns, channel after channel.
uint64_t fingerprint (const juce::AudioBuffer<float>& audio)
{
    uint64_t hash = 14695981039346656037ull;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            uint32_t bits;
            const auto sample = audio.getSample (channel, i);
            std::memcpy (&bits, &sample, sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
                hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 1099511628211ull;
        }
    return hash;
}

std::string hex (uint64_t value)
{
    return juce::String::toHexString ((juce::int64)value).paddedLeft ('0', 16).toStdString();
}

// The largest absolute difference from the render kept in `file`, which is written when it is missing.
float differenceFromKept (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    const auto bytes = (size_t)audio.getNumChannels() * (size_t)audio.getNumSamples() * sizeof (float);
    if (!file.existsAsFile())
    {
        juce::FileOutputStream out (file);
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            out.write (audio.getReadPointer (channel), (size_t)audio.getNumSamples() * sizeof (float));
        return 0.0f;
    }

    juce::MemoryBlock kept;
    if (!file.loadFileAsData (kept) || kept.getSize() != bytes)
        return std::numeric_limits<float>::infinity();
    const auto* keptSamples = static_cast<const float*> (kept.getData());
    float largest = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            largest = std::max (
                largest, std::abs (audio.getSample (channel, i) - keptSamples[channel * audio.getNumSamples() + i]));
    return largest;
}
} // namespace

int main (int argc, char** argv)
{
    juce::String hashFile, referenceFolder;
    bool update = false;
    auto bound = -1.0f;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument == "--update")
            update = true;
        else if (argument.startsWith ("--reference-dir="))
            referenceFolder = argument.fromFirstOccurrenceOf ("=", false, false);
        else if (argument.startsWith ("--bound="))
            bound = argument.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
        else
            hashFile = argument;
    }
    if (hashFile.isEmpty() || (bound >= 0.0f && referenceFolder.isEmpty()))
    {
        std::cerr << "usage: bench_render_check HASH_FILE [--update] [--reference-dir=DIR [--bound=LARGEST]]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::map<std::string, std::string> committed;
    {
        std::ifstream in (hashFile.toStdString());
        std::string name, hash;
        while (in >> name >> hash)
            committed[name] = hash;
    }

    bool allSame = true;
    std::string written;
    for (const auto& render : renders)
    {
        HostedProcessor host (render.blockSize, render.settings);
        auto audio = HostedProcessor::makeNoise (renderSamples);
        host.render (audio);

        const auto hash = hex (fingerprint (audio));
        written += std::string (render.name) + " " + hash + "\n";
        auto same = committed[render.name] == hash;
        std::cout << render.name << " " << hash << (update ? "" : same ? " same" : " DIFFERENT");
        if (referenceFolder.isNotEmpty())
        {
            const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (referenceFolder);
            folder.createDirectory();
            const auto file = folder.getChildFile (juce::String (render.name).replaceCharacter ('/', '-') + ".raw");
            const auto difference = differenceFromKept (audio, file);
            std::cout << ", largest difference from the kept render " << difference;
            if (bound >= 0.0f && !same && difference <= bound)
            {
                same = true;
                std::cout << ", within " << bound;
            }
        }
        allSame = allSame && same;
        std::cout << "\n";
    }

    if (update)
    {
        std::ofstream (hashFile.toStdString()) << written;
        std::cout << "written to " << hashFile << "\n";
        return 0;
    }
    return allSame ? 0 : 1;
}
