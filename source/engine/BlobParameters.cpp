/*
 * Turns a flat JSON object into the record the blob renderer draws from. Scalars are looked up by
 * their plain key and vectors by the key plus an axis suffix, with the overload chosen by the
 * field's type. The default look goes through the same path, from embedded text to parsed
 * description to record, and is then shared by reference.
 */
#include "engine/BlobParameters.h"

namespace BinaryData
{
extern const char* const defaultBlob_json;
extern const int defaultBlob_jsonSize;
} // namespace BinaryData

namespace Plugin
{
namespace
{
float readFloat (const juce::var& description, const juce::String& key)
{
    // Looking up a property on something that is not an object also yields a void value, so text
    // that fails to parse gives a record of zeros rather than an error.
    const auto& value = description[juce::Identifier (key)];
    return value.isVoid() ? 0.0f : (float)value;
}

void read (const juce::var& description, const juce::String& key, float& field)
{
    field = readFloat (description, key);
}

void read (const juce::var& description, const juce::String& key, glm::vec2& field)
{
    field = { readFloat (description, key + "X"), readFloat (description, key + "Y") };
}

void read (const juce::var& description, const juce::String& key, glm::vec3& field)
{
    field = { readFloat (description, key + "X"), readFloat (description, key + "Y"),
              readFloat (description, key + "Z") };
}
} // namespace

BlobParameters BlobParameters::fromJson (const juce::var& description)
{
    BlobParameters p;
    read (description, "Background", p.background);
    read (description, "WobbleScale", p.wobbleScale);
    read (description, "Warp", p.warp);
    read (description, "Increment", p.increment);
    read (description, "WarpDirection", p.warpDirection);
    read (description, "RippleSpeed", p.rippleSpeed);
    read (description, "FresnelBias", p.fresnelBias);
    read (description, "FresnelScale", p.fresnelScale);
    read (description, "FresnelPower", p.fresnelPower);
    read (description, "LightPosition", p.lightPosition);
    read (description, "LightTarget", p.lightTarget);
    read (description, "LightColor", p.lightColor);
    read (description, "LightIntensity", p.lightIntensity);
    read (description, "AmbientColor", p.ambientColor);
    read (description, "AmbientIntensity", p.ambientIntensity);
    read (description, "Shininess", p.shininess);
    read (description, "Reflectivity", p.reflectivity);
    read (description, "EmissionIntensity", p.emissionIntensity);
    read (description, "ColorGap", p.colorGap);
    read (description, "BlurIntensity", p.blurIntensity);
    read (description, "BlurOrigin", p.blurOrigin);
    read (description, "BlurSize", p.blurSize);
    read (description, "Brightness", p.brightness);
    read (description, "Contrast", p.contrast);

    // Keys count from 1 and the vector from 0: colors[0] reads "Colors1X" to "Colors1Z", colors[4]
    // reads "Colors5X" to "Colors5Z". The vector already holds numColors entries, so indexing
    // needs no resize.
    for (int i = 0; i < numColors; ++i)
        read (description, "Colors" + juce::String (i + 1), p.colors[(size_t)i]);

    return p;
}

const BlobParameters& BlobParameters::getDefaultBlob()
{
    // A function-local static is initialised by the first caller while concurrent callers wait, so
    // the returned reference is to a finished record.
    static const BlobParameters defaults = fromJson (
        juce::JSON::parse (juce::String::fromUTF8 (BinaryData::defaultBlob_json, BinaryData::defaultBlob_jsonSize)));
    return defaults;
}
} // namespace Plugin
