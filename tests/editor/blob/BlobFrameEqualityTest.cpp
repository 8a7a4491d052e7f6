// The renderer's frame against the passes it ran before frames were made cheaper (the blob drawn whole, every blur
// pass over the whole frame, one composite), run here as a reference on the same record and animation time: every
// channel of every pixel within 1/255. Mesa's software renderer under Xvfb.
#include "GLTestContext.h"

#include "editor/blob/BackFaceCulling.h"
#include "editor/blob/Blob.h"
#include "editor/blob/BlobRenderer.h"
#include "editor/blob/BlurPass.h"
#include "editor/blob/OrbitCamera.h"
#include "editor/blob/Program.h"
#include "editor/blob/Rectangle.h"
#include "editor/blob/RenderTarget.h"
#include "editor/blob/RenderingHelper.h"
#include "editor/blob/Shader.h"
#include "editor/blob/Shaders.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace
{
// Frames of the editor at scale 1 and of a small one, in a window that holds the larger.
constexpr int frameSizes[] = { 200, 800 };
constexpr int windowSize = 800;

std::vector<unsigned char> readFrame (int frameSize)
{
    std::vector<unsigned char> pixels ((size_t)frameSize * (size_t)frameSize * 4);
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, frameSize, frameSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A frame that already holds something for the blob to be blended over.
void clearFrame (int frameSize)
{
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glViewport (0, 0, frameSize, frameSize);
    glClearColor (0.2f, 0.4f, 0.6f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The sphere's fragment shader as it was, working out the light's direction and colours in every fragment.
const char* const referenceFragment = R"(#version 410 core
in VertexData
{
    vec3 Position;
    vec3 Normal;
    float Fresnel;
} vertexIn;

uniform vec3 uCameraPosition;
uniform vec3 uLightPosition;
uniform vec3 uLightTarget;
uniform vec3 uLightColor;
uniform float uLightIntensity;
uniform vec3 uAmbientColor;
uniform float uAmbientIntensity;
uniform float uShininess;
uniform float uReflectivity;
uniform float uEmissionIntensity;
uniform float uColorGap;
uniform vec3 uBrightness;
uniform vec3 uContrast;
uniform vec3 uColors[5];

out vec4 FragColor;

void main()
{
    float fresnel = vertexIn.Fresnel;
    float gap = uColorGap;
    vec3 albedo = uColors[0];
    for (int i = 0; i < 4; ++i)
        albedo = mix (albedo, uColors[i + 1], smoothstep (gap * float (i), gap * float (i + 1), fresnel));
    albedo = mix (albedo, uColors[0], smoothstep (4.0 * gap, 5.0 * gap, fresnel));
    albedo = uBrightness + uContrast * albedo;

    vec3 normal = vertexIn.Normal;
    vec3 toLight = normalize (uLightTarget - uLightPosition);
    float diffuse = max (dot (normal, toLight), 0.0);
    vec3 toViewer = normalize (-vertexIn.Position);
    vec3 reflected = reflect (-toLight, normal);
    float specular = pow (max (dot (reflected, toViewer), 0.0), uShininess);
    vec3 light = uLightColor * uLightIntensity;

    vec3 color = albedo * diffuse * light + albedo * specular * light + albedo * uEmissionIntensity
                 + uReflectivity
                       * mix (light, uAmbientColor * uAmbientIntensity, pow (1.0 - dot (reflected, toViewer), 5.0));
    FragColor = vec4 (color, 1.0);
}
)";

std::unique_ptr<Plugin::Program> program (const char* vertexSource, const char* fragmentSource)
{
    const Plugin::Shader vertex (vertexSource, Plugin::ShaderType::vertex);
    const Plugin::Shader fragment (fragmentSource, Plugin::ShaderType::fragment);
    return std::make_unique<Plugin::Program> (vertex, fragment);
}

// The frame as the renderer drew it before: the whole sphere into one target, then every pass of the blur over the
// whole frame, ping-ponging between two cleared targets, and the result blended over framebuffer 0.
class ReferenceFrame
{
public:
    explicit ReferenceFrame (int size)
        : frameSize (size)
    {
    }

    void render (const Plugin::BlobParameters& r, float time)
    {
        using Plugin::RenderingHelper;
        const glm::mat4 identity (1.0f);
        camera.getPosition() = { 2.0f, 0.0f, 0.0f };
        RenderingHelper::setViewport (0, 0, frameSize, frameSize);

        targetA.bind();
        glEnable (GL_DEPTH_TEST);
        glDepthMask (GL_TRUE);
        RenderingHelper::clear (1.0f, 0.75f, 0.55f, 0.0f, true, true, true);
        RenderingHelper::enableDefaultAlphaBlending();
        blobProgram->use();
        blobProgram->set ("uViewProjection",
                          camera.getProjection ((float)frameSize, (float)frameSize) * camera.getView());
        blobProgram->set ("uModel", blob.getTransform().getModelMatrix());
        blobProgram->set ("uTime", time);
        blobProgram->set ("uCameraPosition", camera.getPosition());
        blobProgram->set ("uWobbleScale", r.wobbleScale);
        blobProgram->set ("uWarp", r.warp);
        blobProgram->set ("uIncrement", r.increment);
        blobProgram->set ("uWarpDirection", r.warpDirection);
        blobProgram->set ("uRippleSpeed", r.rippleSpeed);
        blobProgram->set ("uFresnelBias", r.fresnelBias);
        blobProgram->set ("uFresnelScale", r.fresnelScale);
        blobProgram->set ("uFresnelPower", r.fresnelPower);
        blobProgram->set ("uLightPosition", r.lightPosition);
        blobProgram->set ("uLightTarget", r.lightTarget);
        blobProgram->set ("uLightColor", r.lightColor);
        blobProgram->set ("uLightIntensity", r.lightIntensity);
        blobProgram->set ("uAmbientIntensity", r.ambientIntensity);
        blobProgram->set ("uAmbientColor", r.ambientColor);
        blobProgram->set ("uShininess", r.shininess);
        blobProgram->set ("uReflectivity", r.reflectivity);
        blobProgram->set ("uEmissionIntensity", r.emissionIntensity);
        blobProgram->set ("uColorGap", r.colorGap);
        blobProgram->set ("uBrightness", r.brightness);
        blobProgram->set ("uContrast", r.contrast);
        blobProgram->set ("uColors", r.colors);
        blob.draw();
        blobProgram->unuse();
        RenderingHelper::disableAlphaBlending();
        targetA.unbind();

        blurProgram->use();
        blurProgram->set ("uBlurOrigin", r.blurOrigin);
        blurProgram->set ("uBlurSize", r.blurSize);
        blurProgram->set ("uTexture", 0);
        const Plugin::RenderTarget* source = &targetA;
        const Plugin::RenderTarget* destination = &targetB;
        const glm::vec2 texel (1.0f / (float)frameSize);
        for (int i = 0; i < Plugin::BlurPass::count (r.blurIntensity); ++i)
        {
            const auto pass = Plugin::BlurPass::at (r.blurIntensity, i);
            const auto direction = pass.horizontal ? glm::vec2 (pass.strength, 0.0f) : glm::vec2 (0.0f, pass.strength);
            destination->bind();
            RenderingHelper::clear (0.0f, 0.0f, 0.0f, 0.0f, true, true, true);
            blurProgram->set ("uViewProjection", identity);
            blurProgram->set ("uModel", identity);
            blurProgram->set ("uOffset1", direction * 1.3846154f * texel);
            blurProgram->set ("uOffset2", direction * 3.2307692f * texel);
            source->getColor().bindToTextureUnit (0);
            rectangle.draw();
            source->getColor().unbind();
            destination->unbind();
            std::swap (source, destination);
        }
        blurProgram->unuse();

        RenderingHelper::enableDefaultAlphaBlending();
        defaultProgram->use();
        defaultProgram->set ("uViewProjection", identity);
        defaultProgram->set ("uModel", identity);
        defaultProgram->set ("uTexture", 0);
        source->getColor().bindToTextureUnit (0);
        rectangle.draw();
        source->getColor().unbind();
        defaultProgram->unuse();
        RenderingHelper::disableAlphaBlending();
        glDisable (GL_DEPTH_TEST);
    }

private:
    std::unique_ptr<Plugin::Program> blobProgram = program (Plugin::Shaders::BlobVertex, referenceFragment);
    std::unique_ptr<Plugin::Program> blurProgram = program (Plugin::Shaders::BlurVertex, Plugin::Shaders::BlurFragment);
    std::unique_ptr<Plugin::Program> defaultProgram =
        program (Plugin::Shaders::DefaultVertex, Plugin::Shaders::DefaultFragment);
    Plugin::RenderingObject blob{ Plugin::Blob::makeVertices (300,
                                                              300) }; // as it was drawn: separate triangles, row by row
    Plugin::OrbitCamera camera{ 90.0f, 0.001f, 1000.0f };
    int frameSize;
    Plugin::RenderTarget targetA{ (std::uint32_t)frameSize, (std::uint32_t)frameSize };
    Plugin::RenderTarget targetB{ (std::uint32_t)frameSize, (std::uint32_t)frameSize };
    Plugin::Rectangle rectangle;
};

struct Case
{
    const char* name;
    Plugin::BlobParameters record;
    float time;
    bool culled; // whether the renderer leaves out the back faces for this record
};

// Rectangles in pixels of a 200-pixel frame, scaled with the frame.
std::vector<Case> cases (int frameSize)
{
    const auto f = (float)frameSize / 200.0f;
    const auto rest = Plugin::BlobParameters::getDefaultBlob();
    auto engine = rest; // as the engine publishes it: ten passes, no panel open
    engine.blurIntensity = 10.0f;
    engine.blurOrigin = engine.blurSize = {};
    auto panel = engine; // a panel over the left half, its edge across the blob
    panel.blurOrigin = glm::vec2 (13.3f, 20.6f) * f;
    panel.blurSize = glm::vec2 (95.5f, 150.2f) * f;
    auto uneven = panel; // passes of fractional strength, a rectangle reaching past the frame
    uneven.blurIntensity = 3.4f;
    uneven.blurOrigin = glm::vec2 (120.0f, -30.0f) * f;
    uneven.blurSize = glm::vec2 (500.0f, 90.0f) * f;
    auto nearTheBound = engine; // the most displacement that still leaves the back faces out
    nearTheBound.wobbleScale *=
        0.999f * Plugin::BackFaceCulling::largestStepBound / Plugin::BackFaceCulling::stepBound (engine);
    auto folded = panel; // far beyond it: the sphere folds, every triangle is drawn
    folded.wobbleScale = 0.08f;
    folded.warp = { 7.0f, 5.2f, 1.0f };
    // The description at rest blurs a wide band in one pass of strength 0.
    return { { "at rest", rest, 0.0f, true },
             { "engine, no panel", engine, 3.7f, true },
             { "panel open", panel, 12.25f, true },
             { "fractional passes", uneven, 1.5f, true },
             { "near the fold bound", nearTheBound, 0.8f, true },
             { "folded", folded, 5.0f, false } };
}
} // namespace

TEST (BlobFrameEquality, FramesEqualTheFullPassesForTheSameRecordAndTime)
{
    GLTestContext context (windowSize, windowSize);
    ASSERT_TRUE (context.run (
        [&]
        {
            ASSERT_NE (gladLoadGL (GLTestContext::setup().load), 0);
            Plugin::BlobParameters record;
            juce::CriticalSection lock;
            Plugin::BlobRenderer renderer (record, lock, GLTestContext::setup());

            for (const auto frameSize : frameSizes)
            {
                SCOPED_TRACE (frameSize);
                ReferenceFrame reference (frameSize);
                for (const auto& c : cases (frameSize))
                {
                    SCOPED_TRACE (c.name);
                    EXPECT_EQ (
                        Plugin::BackFaceCulling::isExact (c.record, Plugin::Blob::radius, renderer.getDistance()),
                        c.culled);
                    clearFrame (frameSize); // the background
                    reference.render (c.record, c.time);
                    const auto expected = readFrame (frameSize);

                    const auto expectEqual = [&] (const char* how)
                    {
                        const auto actual = readFrame (frameSize);
                        int largest = 0, differing = 0;
                        for (size_t i = 0; i < actual.size(); ++i)
                        {
                            const auto difference = std::abs ((int)actual[i] - (int)expected[i]);
                            largest = std::max (largest, difference);
                            differing += difference > 0 ? 1 : 0;
                        }
                        EXPECT_LE (largest, 1) << how << ": " << differing << " channels differ";
                    };

                    record = c.record;
                    // The blob composited over the frame, twice (the same blob again).
                    renderer.renderBlobAt (frameSize, frameSize, c.time);
                    for (int composite = 0; composite < 2; ++composite)
                    {
                        clearFrame (frameSize);
                        renderer.composite();
                        expectEqual ("composited");
                    }

                    // As the editor draws it: the background painted into its own target, then copied over whatever the
                    // frame held, and the blob composited over it.
                    glBindFramebuffer (GL_FRAMEBUFFER, renderer.clearBackground (frameSize, frameSize));
                    glClearColor (0.2f, 0.4f, 0.6f, 1.0f);
                    glClear (GL_COLOR_BUFFER_BIT);
                    renderer.renderBlobAt (frameSize, frameSize, c.time);
                    glBindFramebuffer (GL_FRAMEBUFFER, 0);
                    glClearColor (0.9f, 0.1f, 0.3f, 1.0f);
                    glClear (GL_COLOR_BUFFER_BIT);
                    renderer.drawScene();
                    expectEqual ("scene");
                    renderer.drawScene(); // again, in a frame that only repaints components
                    expectEqual ("scene again");
                }
            }
        }));
}

// A frame wider and taller than the blob (the editor with a page open beside it): the scene lies in its bottom-left
// corner and the rest is cleared to transparent black, as JUCE clears a frame.
TEST (BlobFrameEquality, SceneCopiedIntoALargerFrameClearsTheRest)
{
    constexpr int frameSize = 200;
    GLTestContext context (frameSize, frameSize);
    ASSERT_TRUE (context.run (
        [&]
        {
            ASSERT_NE (gladLoadGL (GLTestContext::setup().load), 0);
            const auto record = Plugin::BlobParameters::getDefaultBlob();
            juce::CriticalSection lock;
            Plugin::BlobRenderer renderer (record, lock, GLTestContext::setup());
            const int sceneWidth = 150, sceneHeight = 170;
            glBindFramebuffer (GL_FRAMEBUFFER, renderer.clearBackground (sceneWidth, sceneHeight));
            glClearColor (0.2f, 0.4f, 0.6f, 1.0f);
            glClear (GL_COLOR_BUFFER_BIT);
            renderer.renderBlobAt (sceneWidth, sceneHeight, 0.0f);

            clearFrame (frameSize); // what the last frame left
            renderer.drawScene();
            renderer.clearAroundScene (frameSize, frameSize);
            const auto frame = readFrame (frameSize);
            const auto pixel = [&] (int x, int y)
            {
                const auto* p = frame.data() + 4 * ((size_t)y * frameSize + (size_t)x);
                return std::array<int, 4>{ p[0], p[1], p[2], p[3] };
            };
            const std::array<int, 4> none{ 0, 0, 0, 0 }, background{ 51, 102, 153, 255 };
            EXPECT_EQ (pixel (0, 0), background); // a corner of the scene, away from the blob
            EXPECT_EQ (pixel (sceneWidth - 1, sceneHeight - 1), background);
            for (const auto& [x, y] : { std::pair{ sceneWidth, 0 },
                                        { frameSize - 1, sceneHeight - 1 },
                                        { 0, sceneHeight },
                                        { frameSize - 1, frameSize - 1 } })
                EXPECT_EQ (pixel (x, y), none) << x << ", " << y;
        }));
}
