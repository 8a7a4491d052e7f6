// The blob component: its background in software, its parameter hand-off, and a few frames in a window on a real
// OpenGL context (Mesa's software renderer under Xvfb).
#include "BlobWindow.h"

#include "editor/blob/BackgroundComponent.h"
#include "editor/blob/Shaders.h"
#include "editor/lookandfeel/Colors.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int windowSize = 160;

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
           + std::abs (a.getBlue() - b.getBlue());
}

// The summed colour difference of two frames over their central square, where the blob lies.
double centreDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = windowSize / 4; y < 3 * windowSize / 4; ++y)
        for (int x = windowSize / 4; x < 3 * windowSize / 4; ++x)
            sum += distance (a.getPixelAt (x, y), b.getPixelAt (x, y));
    return sum;
}

const juce::Colour backgroundColour (0xff3060a0);
} // namespace

// The shadow under the blob and the six faint spokes along the hexagon's axes, over the background image.
TEST (BlobBackground, ShadowAndSpokesOverTheImage)
{
    juce::Image backgroundImage (juce::Image::ARGB, 800, 800, true);
    juce::Graphics (backgroundImage).fillAll (colors::white);
    Plugin::BackgroundComponent background (backgroundImage);
    background.setBounds (0, 0, 800, 800);
    EXPECT_EQ (Plugin::BackgroundComponent::getSpoke (background.getLocalBounds()),
               juce::Rectangle<int> (428, 399, 252, 1));

    juce::Image image (juce::Image::ARGB, 800, 800, true);
    {
        juce::Graphics g (image);
        background.paintEntireComponent (g, false);
    }
    // The horizontal spoke (drawn by the last of the six rotations) darkens its row only.
    const auto onSpoke = image.getPixelAt (600, 399), beside = image.getPixelAt (600, 390);
    EXPECT_LT (onSpoke.getBrightness(), beside.getBrightness() - 0.03f);
    EXPECT_EQ (image.getPixelAt (600, 401), image.getPixelAt (600, 402).withAlpha (1.0f));
    // The shadow is strongest at its centre, 34 pixels below the middle, and gone at the corners.
    EXPECT_LT (image.getPixelAt (400, 434).getGreen(), image.getPixelAt (400, 300).getGreen());
    EXPECT_LT (image.getPixelAt (400, 300).getGreen(), image.getPixelAt (400, 150).getGreen());
    EXPECT_EQ (image.getPixelAt (5, 5), colors::white);
}

// The open panel's rectangle reaches the renderer in physical pixels of the blob component.
TEST (BlobRenderComponentParameters, BlurRectangleScalesWithTheEditor)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& processor = dynamic_cast<PluginAudioProcessor&> (*owner);
    juce::Image backgroundImage, overBlobImage;
    Plugin::BlobRenderComponent blob (processor.getBlobPublisher(), backgroundImage, overBlobImage);
    blob.setTransform (juce::AffineTransform::scale (1.5f));

    // Before any block and any tick, the renderer has the engine's whole record.
    EXPECT_EQ (blob.getParameters().wobbleScale, Plugin::BlobParameters::getDefaultBlob().wobbleScale);
    EXPECT_EQ (blob.getParameters().colors.size(), 5u);

    processor.getBlobPublisher().setBlurRectangle ({ 346.0f, 136.0f, 384.0f, 236.0f });
    blob.timerCallback();
    EXPECT_EQ (blob.getParameters().blurOrigin, glm::vec2 (519.0f, 204.0f));
    EXPECT_EQ (blob.getParameters().blurSize, glm::vec2 (576.0f, 354.0f));

    processor.getBlobPublisher().setBlurRectangle ({});
    blob.timerCallback();
    EXPECT_EQ (blob.getParameters().blurOrigin, glm::vec2 (0.0f));
    EXPECT_EQ (blob.getParameters().blurSize, glm::vec2 (0.0f));
}

// A few frames in a window: the blob over the background, following the effect's settings; closing and reopening
// the context builds a new renderer. The blob's own shader with its clock stopped: the ripples move with the real time
// between frames, which a loaded machine stretches to seconds, as far as a change of the settings moves them.
TEST (BlobRenderComponentWindow, FramesShowTheBlobAndFollowTheEffect)
{
    auto setup = Plugin::BlobRenderer::Setup (Plugin::BlobRenderComponent::loadEntryPoint);
    const std::string clock = "uniform float uTime;";
    const auto clockAt = setup.blobVertex.find (clock);
    ASSERT_NE (clockAt, std::string::npos);
    setup.blobVertex.replace (clockAt, clock.size(), "const float uTime = 0.0;");
    BlobWindow window (windowSize, setup);
    auto& blob = window.getBlob();
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.hasRenderer(); }, BlobWindow::glTimeoutMs));
    EXPECT_TRUE (blob.getRendererFailure().isEmpty());

    const auto first = window.captureFrame();
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), windowSize);
    EXPECT_EQ (first.getPixelAt (2, 2), backgroundColour);
    EXPECT_GT (distance (first.getPixelAt (windowSize / 2, windowSize / 2), backgroundColour), 60);

    // What differs between two frames of the same settings, against a change of the effect's settings.
    const auto second = window.captureFrame();
    const auto wobble = centreDifference (first, second);

    const auto before = blob.getParameters();
    auto& parameters = window.getProcessor().valueTreeState;
    for (const auto& [id, value] : { std::pair<const char*, float> { "peakspeakOn", 1.0f },
                                     { "peaksGain", 24.0f },
                                     { "peaksnumber", 8.0f } })
    {
        auto* parameter = parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    window.processBlocks (40);
    blob.timerCallback();
    const auto after = blob.getParameters();
    EXPECT_GT (after.warp.x, before.warp.x + 1.0f);
    EXPECT_GT (after.increment.x, before.increment.x + 1.0f);

    const auto changed = window.captureFrame();
    EXPECT_GT (centreDifference (second, changed), 3.0 * wobble + 1000.0);

    window.detach();
    EXPECT_FALSE (blob.hasRenderer());
    window.attach();
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.hasRenderer(); }, BlobWindow::glTimeoutMs));
    EXPECT_TRUE (window.captureFrame().isValid());
}

// A shader that does not compile costs the blob, not the editor: the failure is reported and every frame still
// shows the background.
TEST (BlobRenderComponentWindow, ShaderFailureLeavesTheBackground)
{
    auto setup = Plugin::BlobRenderer::Setup (Plugin::BlobRenderComponent::loadEntryPoint);
    setup.blobFragment = "#version 410 core\nout vec4 FragColor;\nvoid main() { FragColor = missing; }\n";
    BlobWindow window (windowSize, setup);
    auto& blob = window.getBlob();
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getRendererFailure().isNotEmpty(); }, BlobWindow::glTimeoutMs));
    EXPECT_TRUE (blob.getRendererFailure().startsWith ("The blob shader did not compile")) << blob.getRendererFailure();
    EXPECT_FALSE (blob.hasRenderer());

    juce::Image expected (juce::Image::ARGB, windowSize, windowSize, true);
    {
        Plugin::BackgroundComponent background (window.getBackgroundImage());
        background.setBounds (0, 0, windowSize, windowSize);
        juce::Graphics g (expected);
        background.paintEntireComponent (g, false);
    }
    const auto frame = window.captureFrame();
    ASSERT_TRUE (frame.isValid());
    for (const auto& point : { juce::Point<int> (2, 2), juce::Point<int> (windowSize / 2, windowSize / 2 + 20) })
        EXPECT_LE (distance (frame.getPixelAt (point.x, point.y), expected.getPixelAt (point.x, point.y)), 6)
            << point.toString();
}
