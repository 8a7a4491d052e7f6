#pragma once

#include <glm/glm.hpp>
#include <juce_core/juce_core.h>

#include <vector>

namespace Plugin
{
// Everything the blob renderer needs to draw one frame: 48 floats, then the gradient colours.
struct BlobParameters
{
    static constexpr int numColors = 5;

    glm::vec3 background{};
    float wobbleScale = 0.0f;
    glm::vec3 warp{};
    glm::vec3 increment{};
    glm::vec3 warpDirection{};
    glm::vec3 rippleSpeed{};
    float fresnelBias = 0.0f;
    float fresnelScale = 0.0f;
    float fresnelPower = 0.0f;
    glm::vec3 lightPosition{};
    glm::vec3 lightTarget{};
    glm::vec3 lightColor{};
    float lightIntensity = 0.0f;
    glm::vec3 ambientColor{};
    float ambientIntensity = 0.0f;
    float shininess = 0.0f;
    float reflectivity = 0.0f;
    float emissionIntensity = 0.0f;
    float colorGap = 0.0f;
    float blurIntensity = 0.0f;
    glm::vec2 blurOrigin{};
    glm::vec2 blurSize{};
    glm::vec3 brightness{};
    glm::vec3 contrast{};
    std::vector<glm::vec3> colors = std::vector<glm::vec3> ((size_t)numColors);

    // Reads every field from its keys ("WarpX", "Colors3Z", ...); a missing key reads as 0.
    static BlobParameters fromJson (const juce::var& description);

    // The look of the blob at rest, parsed from the embedded description once per program.
    static const BlobParameters& getDefaultBlob();
};
} // namespace Plugin
