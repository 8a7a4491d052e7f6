/*
 * Turns a snapshot of the blob's parameters into an off-screen picture and puts it on screen in a
 * separate step. A sphere is drawn into targetA, blur passes then alternate between targetB and
 * targetA, and the result is blended over the bound framebuffer. Rendering leaves behind the frame
 * size, the sphere's bounds and a pointer to the blurred target; compositing reads these, so the
 * last blob can be shown again without being redrawn. The background has its own path: the caller
 * paints it into a cleared target, which is copied to framebuffer 0 before the blob is blended
 * over it.
 */
#include "editor/blob/BlobRenderer.h"

#include "editor/blob/BackFaceCulling.h"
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

#include <algorithm>
#include <array>
#include <cmath>

namespace Plugin
{
namespace
{
constexpr std::uint32_t meshFaces = 300;
constexpr std::uint32_t noVertexArray = 0xFFFFFFFF;

// Throws instead of returning a flag, so a failed build leaves the renderer's constructor and no
// half-built renderer can be used.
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
    // Both shader objects must still exist here, as linking reads them. If the link check below
    // throws, the unique_ptr deletes the program.
    auto program = std::make_unique<Program> (vertex, fragment);
    std::string log;
    if (!program->checkForLinkingErrors (&log))
        throw Exception() << "The " << what << " program did not link: " << log;
    return program;
}

// Given as both matrices in the blur and composite passes: the viewport and the scissor box place
// the rectangle there, not the camera.
const glm::mat4 identity (1.0f);
} // namespace

// Copies the built-in sources into the strings, so a caller can replace one of them before
// building a renderer from the setup. A null load function is accepted here and rejected by the
// renderer's constructor.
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
    : parameters (source)
    , parametersLock (lock)
{
    // This comes first because the steps below make OpenGL calls through the pointers loaded here.
    // The null test short-circuits, so the loader is not run with a null function.
    if (setup.load == nullptr || gladLoadGL (setup.load) == 0)
        throw Exception ("Failed to initialize GLAD.");

    // Members built so far are destroyed in reverse order if a later step throws.
    blobProgram = makeProgram (setup.blobVertex, setup.blobFragment, "blob");
    blurProgram = makeProgram (setup.blurVertex, setup.blurFragment, "blur");
    defaultProgram = makeProgram (setup.defaultVertex, setup.defaultFragment, "composite");
    blob = std::make_unique<Blob> (meshFaces, meshFaces);
    camera = std::make_unique<OrbitCamera> (90.0f, 0.001f, 1000.0f);
    rectangle = std::make_unique<Rectangle>();
    // Starts the animation clock last, so the first renderBlob adds the time since construction,
    // not the time since the steady clock's epoch.
    lastFrameTime = std::chrono::steady_clock::now();
}

// Needs the context current, since it deletes OpenGL objects. It is defined here, where the
// classes the header only declares are complete, as unique_ptr requires to delete them.
BlobRenderer::~BlobRenderer()
{
    rectangle.reset();
    backgroundTarget.reset();
    targetB.reset();
    targetA.reset();
    camera.reset();
    blob.reset();
    defaultProgram.reset();
    blurProgram.reset();
    blobProgram.reset();
    // The vertex array is made on the first bindVAO, so there may be none to delete.
    if (vao != noVertexArray)
        glDeleteVertexArrays (1, &vao);
}

void BlobRenderer::bindVAO()
{
    // The name is generated once and reused by later calls; noVertexArray marks that none exists
    // yet, as 0 is OpenGL's own name for "none bound".
    if (vao == noVertexArray)
        glGenVertexArrays (1, &vao);
    glBindVertexArray (vao);
}

void BlobRenderer::unbindVAO()
{
    glBindVertexArray (0);
}

void BlobRenderer::renderBlob (int width, int height)
{
    // Returns before the clock is touched: time spent at an empty size is added by the next frame
    // that is drawn, so the animation jumps ahead rather than pausing.
    if (width <= 0 || height <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Summed in double. A float near 100000 moves in steps of 1/128, too coarse for adding frame
    // times of about 1/60 second.
    time += std::chrono::duration<double> (now - lastFrameTime).count();
    lastFrameTime = now;
    renderBlobAt (width, height, time);
}

void BlobRenderer::renderBlobAt (int width, int height, double animationSeconds)
{
    if (width <= 0 || height <= 0)
        return;
    {
        // The lock covers just the copy. All passes then work from one consistent set of values,
        // and whoever writes the parameters does not wait for the drawing.
        const juce::ScopedLock lock (parametersLock);
        frame = parameters;
    }

    // Places the camera on a horizontal circle, with the rotation in radians: rotation 0 and
    // distance 2 give x = 2, z = 0. The height y is left as it was.
    auto& position = camera->getPosition();
    position.x = std::cos (rotation) * distance;
    position.z = std::sin (rotation) * distance;

    const auto w = (std::uint32_t)width, h = (std::uint32_t)height;
    // Both targets are rebuilt when the frame size changes. They must match each other, because
    // the blur swaps them as source and destination and uses one texel size for both.
    if (targetA == nullptr || targetA->getWidth() != w || targetA->getHeight() != h)
        targetA = std::make_unique<RenderTarget> (w, h);
    if (targetB == nullptr || targetB->getWidth() != w || targetB->getHeight() != h)
        targetB = std::make_unique<RenderTarget> (w, h);
    frameWidth = width;
    frameHeight = height;
    // Has to follow the copy of the parameters, since the bounds depend on this frame's
    // displacement and on the camera distance.
    sphere = sphereArea (width, height);

    // Every pass covers exactly the frame, whatever viewport the caller left.
    RenderingHelper::setViewport (0, 0, width, height);
    // The animation time narrows to float here, for the shader. The blur reads what this call
    // draws into targetA, so it comes second.
    drawBlob (camera->getProjection ((float)width, (float)height) * camera->getView(), (float)animationSeconds);
    blur (width, height);
}

void BlobRenderer::composite()
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return;

    // Draws into whichever framebuffer the caller has bound. The viewport is set again because
    // other drawing may have run since the blob was rendered.
    RenderingHelper::setViewport (0, 0, frameWidth, frameHeight);
    RenderingHelper::enableDefaultAlphaBlending();
    defaultProgram->use();
    defaultProgram->set ("uViewProjection", identity);
    defaultProgram->set ("uModel", identity);
    defaultProgram->set ("uTexture", 0);
    // Only where the blob target holds something: elsewhere it holds the clear colour, whose alpha of 0 leaves the
    // frame as it is.
    glEnable (GL_SCISSOR_TEST);
    if (blurred == nullptr)
    {
        targetA->getColor().bindToTextureUnit (0);
        sphere.scissor();
        rectangle->draw();
    }
    else
    {
        // Outside the blurred area the blob target holds the blob as drawn; each pixel is blended once.
        const auto& a = blurredArea;
        const auto drawn = sphere.enclosing (a);
        // Four strips that surround the blurred area without overlapping: below, above, left and
        // right. For a 100 x 80 frame and an area from (20, 10) to (60, 50) they are (0, 0, 100,
        // 10), (0, 50, 100, 80), (0, 10, 20, 50) and (60, 10, 100, 50). An overlap would blend a
        // pixel twice, and a gap would drop it.
        const Area around[] = { { 0, 0, frameWidth, a.bottom },
                                { 0, a.top, frameWidth, frameHeight },
                                { 0, a.bottom, a.left, a.top },
                                { a.right, a.bottom, frameWidth, a.top } };
        targetA->getColor().bindToTextureUnit (0);
        for (const auto& area : around)
        {
            const auto part = area.intersected (drawn);
            // Must precede the scissor call: a strip that misses the drawn part can have a
            // negative width or height, which glScissor rejects, leaving the previous box in
            // force.
            if (part.isEmpty())
                continue;
            part.scissor();
            rectangle->draw();
        }
        blurred->getColor().bindToTextureUnit (0);
        blurredArea.scissor();
        rectangle->draw();
    }
    glDisable (GL_SCISSOR_TEST);
    targetA->getColor().unbind();
    defaultProgram->unuse();
    RenderingHelper::disableAlphaBlending();
}

std::uint32_t BlobRenderer::clearBackground (int width, int height)
{
    // Never smaller than 1 x 1, so an empty component still gets a target that can be created.
    const auto w = (std::uint32_t)std::max (1, width), h = (std::uint32_t)std::max (1, height);
    if (backgroundTarget == nullptr || backgroundTarget->getWidth() != w || backgroundTarget->getHeight() != h)
        backgroundTarget = std::make_unique<RenderTarget> (w, h);
    backgroundTarget->bind();
    RenderingHelper::clear (0.0f, 0.0f, 0.0f, 0.0f, true, false, false);
    backgroundTarget->unbind();
    // A size change replaces the target, so callers should use the name returned by this call
    // rather than one kept from earlier.
    return backgroundTarget->getFrameBufferName();
}

BlobRenderer::Area BlobRenderer::sceneArea() const noexcept
{
    // As large as the background, which is rounded where the blob is truncated: a pixel more at most.
    const auto bw = backgroundTarget != nullptr ? (int)backgroundTarget->getWidth() : 0;
    const auto bh = backgroundTarget != nullptr ? (int)backgroundTarget->getHeight() : 0;
    return { 0, 0, std::max (frameWidth, bw), std::max (frameHeight, bh) };
}

void BlobRenderer::drawScene()
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return;
    const auto scene = sceneArea();
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    // Transparent black where the background does not reach, as a frame is before the background is painted into it.
    const auto bw = backgroundTarget != nullptr ? (GLint)backgroundTarget->getWidth() : 0;
    const auto bh = backgroundTarget != nullptr ? (GLint)backgroundTarget->getHeight() : 0;
    // With an 800 x 600 background and an 801 x 600 blob, one column lies outside the background
    // and would keep old pixels, so the scene is cleared first. A background that covers the scene
    // overwrites every pixel, and the clear is skipped.
    if (bw != scene.right || bh != scene.top)
    {
        glEnable (GL_SCISSOR_TEST);
        scene.scissor();
        RenderingHelper::clear (0.0f, 0.0f, 0.0f, 0.0f, true, false, false);
        glDisable (GL_SCISSOR_TEST);
    }
    if (backgroundTarget != nullptr)
    {
        // Replaces just the read binding, so framebuffer 0 stays the destination. The blit obeys
        // the scissor test, which is why that is off again by now. Equal rectangles copy pixel for
        // pixel.
        glBindFramebuffer (GL_READ_FRAMEBUFFER, backgroundTarget->getFrameBufferName());
        glBlitFramebuffer (0, 0, bw, bh, 0, 0, bw, bh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Puts reading back on framebuffer 0 too, so later reads do not come from the background
        // target.
        glBindFramebuffer (GL_FRAMEBUFFER, 0);
    }
    composite();
}

void BlobRenderer::clearAroundScene (int width, int height) const
{
    // Nothing drawn yet: the whole frame.
    const auto scene = frameWidth > 0 && frameHeight > 0 ? sceneArea() : Area{};
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glEnable (GL_SCISSOR_TEST);
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    // One strip to the right over the full height, one above the scene. A scene of 800 x 600 in a
    // frame of 810 x 605 gives (800, 0, 810, 605) and (0, 600, 800, 605). With an empty scene the
    // first strip is the whole frame and the second is empty.
    for (const Area& area : { Area{ scene.right, 0, width, height }, Area{ 0, scene.top, scene.right, height } })
    {
        if (area.isEmpty())
            continue;
        area.scissor();
        glClear (GL_COLOR_BUFFER_BIT);
    }
    glDisable (GL_SCISSOR_TEST);
}

void BlobRenderer::drawBlob (const glm::mat4& viewProjection, float animationSeconds)
{
    targetA->bind();
    glEnable (GL_DEPTH_TEST);
    // Depth writes and depth clears both obey this mask, so it must be on before the clear.
    glDepthMask (GL_TRUE);
    RenderingHelper::clear (1.0f, 0.75f, 0.55f, 0.0f, true, true, true);
    // The sphere's fragments are opaque (alpha 1), so blending them over the clear colour would give them unchanged:
    // it stays off.

    // Nearly half the sphere faces away from the camera; where that half cannot show, it is not rasterised.
    const auto cull = BackFaceCulling::isExact (frame, Blob::radius, distance);
    if (cull)
    {
        glEnable (GL_CULL_FACE);
        glCullFace (GL_BACK);
        glFrontFace (GL_CCW);
    }

    const auto& program = *blobProgram;
    program.use();
    program.set ("uViewProjection", viewProjection);
    program.set ("uModel", blob->getTransform().getModelMatrix());
    program.set ("uTime", animationSeconds);
    program.set ("uCameraPosition", camera->getPosition());
    program.set ("uWobbleScale", frame.wobbleScale);
    program.set ("uWarp", frame.warp);
    program.set ("uIncrement", frame.increment);
    program.set ("uWarpDirection", frame.warpDirection);
    program.set ("uRippleSpeed", frame.rippleSpeed);
    program.set ("uFresnelBias", frame.fresnelBias);
    program.set ("uFresnelScale", frame.fresnelScale);
    program.set ("uFresnelPower", frame.fresnelPower);
    program.set ("uToLight", glm::normalize (frame.lightTarget - frame.lightPosition));
    program.set ("uLight", frame.lightColor * frame.lightIntensity);
    program.set ("uAmbient", frame.ambientColor * frame.ambientIntensity);
    program.set ("uShininess", frame.shininess);
    program.set ("uReflectivity", frame.reflectivity);
    program.set ("uEmissionIntensity", frame.emissionIntensity);
    program.set ("uColorGap", frame.colorGap);
    program.set ("uBrightness", frame.brightness);
    program.set ("uContrast", frame.contrast);
    program.set ("uColors", frame.colors);
    blob->draw (cull ? Blob::Order::columns : Blob::Order::rows);
    program.unuse();

    // Culling left on would also apply to the rectangles of the blur and the composite.
    if (cull)
        glDisable (GL_CULL_FACE);
    // The blur and the composite write every pixel they cover: no depth test.
    glDisable (GL_DEPTH_TEST);
    targetA->unbind();
}

BlobRenderer::Area BlobRenderer::Area::expanded (int x, int y, int width, int height) const noexcept
{
    // Limited to the frame at each edge: a left edge at 5 widened by 8 becomes 0, not -3.
    return { std::max (0, left - x), std::max (0, bottom - y), std::min (width, right + x),
             std::min (height, top + y) };
}

BlobRenderer::Area BlobRenderer::Area::intersected (const Area& other) const noexcept
{
    // Areas that do not meet give right <= left or top <= bottom, which isEmpty reports; test for
    // that before using the result as a scissor box.
    return { std::max (left, other.left), std::max (bottom, other.bottom), std::min (right, other.right),
             std::min (top, other.top) };
}

BlobRenderer::Area BlobRenderer::Area::enclosing (const Area& other) const noexcept
{
    // An empty area is passed over, because its corners would otherwise count: a default one would
    // stretch the result to the frame's origin.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return { std::min (left, other.left), std::min (bottom, other.bottom), std::max (right, other.right),
             std::max (top, other.top) };
}

void BlobRenderer::Area::scissor() const noexcept
{
    // OpenGL takes a corner and a size, not two corners: (20, 10) to (60, 50) becomes 20, 10, 40,
    // 40.
    glScissor (left, bottom, right - left, top - bottom);
}

BlobRenderer::Area BlobRenderer::blurArea (int width, int height) const noexcept
{
    // The shader blurs the pixels whose centre lies inside the rectangle; not a number blurs none.
    const auto origin = frame.blurOrigin, size = frame.blurSize;
    // Written as a negated "all good" test so that a NaN, which fails every comparison, ends here
    // as well. Infinite values are rejected by the sums.
    if (!(size.x > 0.0f && size.y > 0.0f && std::isfinite (origin.x + size.x) && std::isfinite (origin.y + size.y)))
        return {};
    const auto clamp = [] (float value, int limit) { return (int)std::clamp (value, 0.0f, (float)limit); };
    // Rounded outwards to whole pixels: an origin of 10.3 and a size of 20.4 give 10 to 31.
    // Clamping happens while the value is still a float, since converting one too large for an int
    // is undefined. A rectangle beyond the frame collapses to an empty area.
    return { clamp (std::floor (origin.x), width), clamp (std::floor (origin.y), height),
             clamp (std::ceil (origin.x + size.x), width), clamp (std::ceil (origin.y + size.y), height) };
}

BlobRenderer::Area BlobRenderer::sphereArea (int width, int height) const noexcept
{
    // The displaced sphere stays within a ball about the origin, at which the camera looks: the ball's picture is a
    // circle about the frame's centre, of the radius below in pixels (square pixels; the field of view is vertical).
    // Two pixels more cover the rasteriser's rounding.
    const auto reach = Blob::radius + BackFaceCulling::largestOffset (frame);
    const Area whole{ 0, 0, width, height };
    // When the ball reaches the camera it has no circular outline, and asin would be given 1 or
    // more. The negation sends NaN here too.
    if (!(reach < distance))
        return whole;
    const auto halfView = std::tan (glm::radians (camera->getFov()) * 0.5f);
    // asin gives the angle at which the camera sees the ball's edge, and its tangent over halfView
    // gives the share of half the frame's height. With reach 1, distance 2, a 90 degree view and a
    // height of 600: 30 degrees, 0.577 / 1 * 300 + 2, about 175.2 pixels. In an 800 x 600 frame
    // the area is (224, 124) to (576, 476).
    const auto radius = std::tan (std::asin (reach / distance)) / halfView * (float)height * 0.5f + 2.0f;
    if (!(radius < (float)std::max (width, height)))
        return whole;
    const auto cx = (float)width * 0.5f, cy = (float)height * 0.5f;
    const auto clamp = [] (float value, int limit) { return (int)std::clamp (value, 0.0f, (float)limit); };
    return { clamp (std::floor (cx - radius), width), clamp (std::floor (cy - radius), height),
             clamp (std::ceil (cx + radius), width), clamp (std::ceil (cy + radius), height) };
}

void BlobRenderer::blur (int width, int height)
{
    // Reset ahead of the early returns: it points into targetA or targetB, which may just have
    // been replaced, and null tells composite that there is no blurred area.
    blurred = nullptr;
    const auto area = blurArea (width, height);
    if (area.isEmpty())
        return;

    // Only the passes that change a pixel run, and each writes only what the passes after it read: the area, widened
    // by their reach.
    std::array<BlurPass, (size_t)BlurPass::maximumIntensity> passes;
    size_t passCount = 0;
    int reachX = 0, reachY = 0;
    for (int i = 0; i < BlurPass::count (frame.blurIntensity); ++i)
    {
        const auto pass = BlurPass::at (frame.blurIntensity, i);
        if (!pass.changesPixels())
            continue;
        // Adds up, per axis, how far the kept passes read beyond the pixel they write.
        passes[passCount++] = pass;
        (pass.horizontal ? reachX : reachY) += pass.reach();
    }
    if (passCount == 0)
        return;

    const auto& program = *blurProgram;
    program.use();
    program.set ("uBlurOrigin", frame.blurOrigin);
    program.set ("uBlurSize", frame.blurSize);
    program.set ("uTexture", 0);
    program.set ("uViewProjection", identity);
    program.set ("uModel", identity);

    glEnable (GL_SCISSOR_TEST);
    const RenderTarget* source = targetA.get();
    const RenderTarget* destination = targetB.get();
    const glm::vec2 texel (1.0f / (float)width, 1.0f / (float)height);
    for (size_t i = 0; i < passCount; ++i)
    {
        const auto& pass = passes[i];
        (pass.horizontal ? reachX : reachY) -= pass.reach();
        const auto direction = pass.horizontal ? glm::vec2 (pass.strength, 0.0f) : glm::vec2 (0.0f, pass.strength);
        destination->bind();
        area.expanded (reachX, reachY, width, height).scissor();
        // Offsets in pixels become texture coordinates: 4 pixels in a frame 800 wide are 0.005.
        program.set ("uOffset1", direction * BlurPass::nearOffset * texel);
        program.set ("uOffset2", direction * BlurPass::farOffset * texel);
        source->getColor().bindToTextureUnit (0);
        rectangle->draw();
        source->getColor().unbind();
        destination->unbind();
        // The target just written becomes the next pass's input; a pass must not read the texture
        // it draws into.
        std::swap (source, destination);
    }
    glDisable (GL_SCISSOR_TEST);
    program.unuse();
    // After the last swap, source is the final result: targetB after an odd number of passes,
    // targetA after an even one.
    blurred = source;
    blurredArea = area;
}
} // namespace Plugin
