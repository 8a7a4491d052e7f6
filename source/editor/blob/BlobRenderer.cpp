#include "editor/blob/BlobRenderer.h"

#include "editor/blob/Blob.h"
#include "editor/blob/BlurPass.h"
#include "editor/blob/Exception.h"
#include "editor/blob/OrbitCamera.h"
#include "editor/blob/Program.h"
#include "editor/blob/Rectangle.h"
#include "editor/blob/RenderTarget.h"
#include "editor/blob/RenderingHelper.h"
#include "editor/blob/Shader.h"
#include "editor/blob/Shaders.h"

#include <glad/gl.h>

namespace Plugin
{
namespace
{
constexpr std::uint32_t meshFaces = 300;
constexpr std::uint32_t noVertexArray = 0xFFFFFFFF;

void check (const Shader& shader, const char* what)
{
    std::string log;
    if (!shader.checkForCompilationErrors (&log))
        throw Exception() << "The " << what << " shader did not compile: " << log;
}

std::unique_ptr<Program> makeProgram (const std::string& vertexSource, const std::string& fragmentSource,
                                      const char* what)
{
    // The shaders go once the program is linked.
    const Shader vertex (vertexSource, ShaderType::vertex);
    check (vertex, what);
    const Shader fragment (fragmentSource, ShaderType::fragment);
    check (fragment, what);
    auto program = std::make_unique<Program> (vertex, fragment);
    std::string log;
    if (!program->checkForLinkingErrors (&log))
        throw Exception() << "The " << what << " program did not link: " << log;
    return program;
}

const glm::mat4 identity (1.0f);
} // namespace

BlobRenderer::Setup::Setup (LoadFunction loadFunction)
    : load (loadFunction)
    , blobVertex (Shaders::BlobVertex)
    , blobFragment (Shaders::BlobFragment)
    , blurVertex (Shaders::BlurVertex)
    , blurFragment (Shaders::BlurFragment)
    , defaultVertex (Shaders::DefaultVertex)
    , defaultFragment (Shaders::DefaultFragment)
{
}

BlobRenderer::BlobRenderer (const BlobParameters& source, juce::CriticalSection& lock, const Setup& setup)
    : parameters (source), parametersLock (lock)
{
    if (setup.load == nullptr || gladLoadGL (setup.load) == 0)
        throw Exception ("Failed to initialize GLAD.");

    // Members built so far are destroyed in reverse order if a later step throws.
    blobProgram = makeProgram (setup.blobVertex, setup.blobFragment, "blob");
    blurProgram = makeProgram (setup.blurVertex, setup.blurFragment, "blur");
    defaultProgram = makeProgram (setup.defaultVertex, setup.defaultFragment, "composite");
    blob = std::make_unique<Blob> (meshFaces, meshFaces);
    camera = std::make_unique<OrbitCamera> (90.0f, 0.001f, 1000.0f);
    rectangle = std::make_unique<Rectangle>();
    lastFrameTime = std::chrono::steady_clock::now();
}

BlobRenderer::~BlobRenderer()
{
    rectangle.reset();
    targetB.reset();
    targetA.reset();
    camera.reset();
    blob.reset();
    defaultProgram.reset();
    blurProgram.reset();
    blobProgram.reset();
    if (vao != noVertexArray)
        glDeleteVertexArrays (1, &vao);
}

void BlobRenderer::bindVAO()
{
    if (vao == noVertexArray)
        glGenVertexArrays (1, &vao);
    glBindVertexArray (vao);
}

void BlobRenderer::unbindVAO()
{
    glBindVertexArray (0);
}

void BlobRenderer::render (int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    {
        const juce::ScopedLock lock (parametersLock);
        frame = parameters;

    }

    const auto now = std::chrono::steady_clock::now();
    time += std::chrono::duration<double> (now - lastFrameTime).count();
    lastFrameTime = now;

    auto& position = camera->getPosition();
    position.x = std::cos (rotation) * distance;
    position.z = std::sin (rotation) * distance;

    const auto w = (std::uint32_t)width, h = (std::uint32_t)height;
    if (targetA == nullptr || targetA->getWidth() != w || targetA->getHeight() != h)
        targetA = std::make_unique<RenderTarget> (w, h);
    if (targetB == nullptr || targetB->getWidth() != w || targetB->getHeight() != h)
        targetB = std::make_unique<RenderTarget> (w, h);

    // Every pass covers exactly the frame, whatever viewport the caller left.
    RenderingHelper::setViewport (0, 0, width, height);
    drawBlob (camera->getProjection ((float)width, (float)height) * camera->getView());
    const auto& result = blur (width, height);

    RenderingHelper::enableDefaultAlphaBlending();
    defaultProgram->use();
    defaultProgram->set ("uViewProjection", identity);
    defaultProgram->set ("uModel", identity);
    defaultProgram->set ("uTexture", 0);
    result.getColor().bindToTextureUnit (0);
    rectangle->draw();
    result.getColor().unbind();
    defaultProgram->unuse();
    RenderingHelper::disableAlphaBlending();
}

void BlobRenderer::drawBlob (const glm::mat4& viewProjection)
{
    targetA->bind();
    glEnable (GL_DEPTH_TEST);
    glDepthMask (GL_TRUE);
    RenderingHelper::clear (1.0f, 0.75f, 0.55f, 0.0f, true, true, true);
    RenderingHelper::enableDefaultAlphaBlending();

    const auto& program = *blobProgram;
    program.use();
    program.set ("uViewProjection", viewProjection);
    program.set ("uModel", blob->getTransform().getModelMatrix());
    program.set ("uTime", (float)time);
    program.set ("uCameraPosition", camera->getPosition());
    program.set ("uWobbleScale", frame.wobbleScale);
    program.set ("uWarp", frame.warp);
    program.set ("uIncrement", frame.increment);
    program.set ("uWarpDirection", frame.warpDirection);
    program.set ("uRippleSpeed", frame.rippleSpeed);
    program.set ("uFresnelBias", frame.fresnelBias);
    program.set ("uFresnelScale", frame.fresnelScale);
    program.set ("uFresnelPower", frame.fresnelPower);
    program.set ("uLightPosition", frame.lightPosition);
    program.set ("uLightTarget", frame.lightTarget);
    program.set ("uLightColor", frame.lightColor);
    program.set ("uLightIntensity", frame.lightIntensity);
    program.set ("uAmbientIntensity", frame.ambientIntensity);
    program.set ("uAmbientColor", frame.ambientColor);
    program.set ("uShininess", frame.shininess);
    program.set ("uReflectivity", frame.reflectivity);
    program.set ("uEmissionIntensity", frame.emissionIntensity);
    program.set ("uColorGap", frame.colorGap);
    program.set ("uBrightness", frame.brightness);
    program.set ("uContrast", frame.contrast);
    program.set ("uColors", frame.colors);
    blob->draw();
    program.unuse();

    RenderingHelper::disableAlphaBlending();
    targetA->unbind();
}

const RenderTarget& BlobRenderer::blur (int width, int height)
{
    const auto& program = *blurProgram;
    program.use();
    program.set ("uBlurOrigin", frame.blurOrigin);
    program.set ("uBlurSize", frame.blurSize);
    program.set ("uTexture", 0);

    const RenderTarget* source = targetA.get();
    const RenderTarget* destination = targetB.get();
    const glm::vec2 texel (1.0f / (float)width, 1.0f / (float)height);
    const auto passes = BlurPass::count (frame.blurIntensity);
    for (int i = 0; i < passes; ++i)
    {
        const auto pass = BlurPass::at (frame.blurIntensity, i);
        const auto direction = pass.horizontal ? glm::vec2 (pass.strength, 0.0f) : glm::vec2 (0.0f, pass.strength);
        destination->bind();
        RenderingHelper::clear (0.0f, 0.0f, 0.0f, 0.0f, true, true, true);
        program.set ("uViewProjection", identity);
        program.set ("uModel", identity);
        program.set ("uOffset1", direction * 1.3846154f * texel);
        program.set ("uOffset2", direction * 3.2307692f * texel);
        source->getColor().bindToTextureUnit (0);
        rectangle->draw();
        source->getColor().unbind();
        destination->unbind();
        std::swap (source, destination);
    }
    program.unuse();
    return *source;
}
} // namespace Plugin
