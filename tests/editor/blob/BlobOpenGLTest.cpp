// The blob's OpenGL wrappers and renderer on a real context (Mesa's software renderer under Xvfb): a few small frames.
#include "GLTestContext.h"

#include "editor/blob/BlobRenderer.h"
#include "editor/blob/Exception.h"
#include "editor/blob/Program.h"
#include "editor/blob/RenderTarget.h"
#include "editor/blob/RenderingObject.h"
#include "editor/blob/Shader.h"
#include "editor/blob/Shaders.h"
#include "editor/blob/VertexArray.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
constexpr int frameSize = 200;

using Pixels = std::vector<std::array<unsigned char, 4>>;

// The bound framebuffer's pixels, bottom row first.
Pixels readPixels (int width, int height)
{
    Pixels pixels ((size_t)(width * height));
    // With alignment 1 the rows are packed without padding, whatever the state held before, which
    // the vector of four-byte arrays relies on.
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A record that does not move with time, so two frames can be compared pixel for pixel.
Plugin::BlobParameters stillBlob()
{
    // Without wobble the time has no visible effect, and a blur intensity of 0 runs no blur pass,
    // so the composite can be compared directly with the blob pass.
    auto record = Plugin::BlobParameters::getDefaultBlob();
    record.wobbleScale = 0.0f;
    record.blurIntensity = 0.0f;
    return record;
}

// One context serves the whole suite, so OpenGL state and glad's function pointers outlive a
// single test. A test that damages them has to restore them before it ends.
class BlobOpenGL : public testing::Test
{
protected:
    static void SetUpTestSuite() { context = std::make_unique<GLTestContext> (frameSize, frameSize); }
    static void TearDownTestSuite() { context.reset(); }

    // Runs on the OpenGL thread with the entry points loaded.
    static void onGLThread (std::function<void()> work)
    {
        // A failed ASSERT inside the work returns only from that lambda, not from the test that
        // called this function, so everything that depends on the work belongs inside it.
        ASSERT_TRUE (context->run (
            [&]
            {
                // The entry points are loaded again for each piece of work, so no test relies on
                // an earlier one having loaded them; 0 means that loading failed.
                ASSERT_NE (gladLoadGL (GLTestContext::setup().load), 0);
                work();
            }));
    }

    static std::unique_ptr<GLTestContext> context;
};

std::unique_ptr<GLTestContext> BlobOpenGL::context;
} // namespace

TEST_F (BlobOpenGL, ContextIsACoreProfileOfTheRequestedVersion)
{
    onGLThread (
        []
        {
            GLint major = 0, minor = 0, profile = 0;
            glGetIntegerv (GL_MAJOR_VERSION, &major);
            glGetIntegerv (GL_MINOR_VERSION, &minor);
            glGetIntegerv (GL_CONTEXT_PROFILE_MASK, &profile);
            // Major and minor are joined into one number, so 4.3 becomes 43 and a later version
            // such as 4.5 passes too.
            EXPECT_GE (major * 10 + minor, 43);
            EXPECT_TRUE (profile & GL_CONTEXT_CORE_PROFILE_BIT);
        });
}

TEST_F (BlobOpenGL, WrappersCreateUsableObjects)
{
    onGLThread (
        []
        {
            const Plugin::RenderTarget target (8, 4);
            target.bind();
            // 0x8CD5 is GL_FRAMEBUFFER_COMPLETE. The driver is asked about the framebuffer bound
            // just before, and the wrapper has to report the same status.
            EXPECT_EQ (glCheckFramebufferStatus (GL_FRAMEBUFFER), 0x8CD5u);
            EXPECT_EQ (target.getStatus(), 0x8CD5u);
            EXPECT_EQ (target.getWidth(), 8u);
            EXPECT_EQ (target.getHeight(), 4u);

            // A new texture is zero; a resize to the same size keeps what it holds, another size clears it.
            EXPECT_EQ (readPixels (8, 4), Pixels (32, { 0, 0, 0, 0 }));
            // The clear goes through the bound target into its colour texture, which gives the
            // resizes below something recognisable to keep or lose.
            glClearColor (1.0f, 0.0f, 0.0f, 1.0f);
            glClear (GL_COLOR_BUFFER_BIT);
            auto& texture = const_cast<Plugin::Texture&> (target.getColor());
            texture.setDimensions (8, 4);
            EXPECT_EQ (readPixels (8, 4), Pixels (32, { 255, 0, 0, 255 }));
            // The target stays bound during the resize, so the pixels read next come from the
            // texture's new storage through the same attachment.
            texture.setDimensions (4, 4);
            EXPECT_EQ (readPixels (4, 4), Pixels (16, { 0, 0, 0, 0 }));
            target.unbind();

            // Buffers only grow.
            Plugin::Buffer buffer (Plugin::BufferType::vertexData);
            // 100 floats are 400 bytes. The second upload needs only 40, so a size that is still
            // 400 shows that the storage was kept.
            const std::vector<float> data (100, 1.0f);
            buffer.upload (data.data(), 400, Plugin::BufferUsageMode::staticDraw);
            buffer.upload (data.data(), 40, Plugin::BufferUsageMode::staticDraw);
            GLint size = 0;
            buffer.bind();
            // The size is asked of the driver, which needs the buffer bound, and then compared
            // with the wrapper's own figure, so the two cannot drift apart.
            glGetBufferParameteriv (GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
            buffer.unbind();
            EXPECT_EQ (size, 400);
            EXPECT_EQ (buffer.getAllocatedSize(), 400u);

            // Drawing an object without vertices does nothing.
            const Plugin::RenderingObject empty;
            empty.draw();
            // OpenGL keeps an error until it is queried, so this also reports one raised by an
            // earlier call in this context, not only by the empty draw.
            EXPECT_EQ (glGetError(), (GLenum)GL_NO_ERROR);
        });
}

TEST_F (BlobOpenGL, ShadersLinkAndUniformsAreFoundByName)
{
    onGLThread (
        []
        {
            using namespace Plugin::Shaders;
            const std::pair<const char*, const char*> programs[] = { { BlobVertex, BlobFragment },
                                                                     { BlurVertex, BlurFragment },
                                                                     { DefaultVertex, DefaultFragment } };
            for (const auto& [vertexSource, fragmentSource] : programs)
            {
                const Plugin::Shader vertex (vertexSource, Plugin::ShaderType::vertex);
                const Plugin::Shader fragment (fragmentSource, Plugin::ShaderType::fragment);
                std::string log;
                // Despite the name, true means that the shader compiled; the log is printed only
                // when the expectation fails. The link check below works the same way.
                EXPECT_TRUE (vertex.checkForCompilationErrors (&log)) << log;
                EXPECT_TRUE (fragment.checkForCompilationErrors (&log)) << log;
                const Plugin::Program program (vertex, fragment);
                EXPECT_TRUE (program.checkForLinkingErrors (&log)) << log;
                // Setting a uniform acts on the program in use, so use() has to come before any
                // set().
                program.use();
                // The result of set() tells whether the program has an active uniform of that
                // name, which is why the made-up name below must give false.
                EXPECT_TRUE (program.set ("uViewProjection", glm::mat4 (1.0f)));
                EXPECT_FALSE (program.set ("uNoSuchUniform", 1.0f));
                program.unuse();
            }

            const Plugin::Shader vertex (BlobVertex, Plugin::ShaderType::vertex);
            const Plugin::Shader fragment (BlobFragment, Plugin::ShaderType::fragment);
            const Plugin::Program blob (vertex, fragment);
            blob.use();
            // A linker may drop a uniform that does not affect the output, and its name is then
            // not found. So this loop also fails when a shader merely stops using one of these.
            for (const auto* name :
                 { "uModel", "uTime", "uWobbleScale", "uWarp", "uIncrement", "uWarpDirection", "uRippleSpeed",
                   "uFresnelBias", "uFresnelScale", "uFresnelPower", "uToLight", "uLight", "uAmbient", "uShininess",
                   "uReflectivity", "uEmissionIntensity", "uColorGap", "uBrightness", "uContrast" })
                EXPECT_TRUE (blob.set (name, 0.5f)) << name; // found by name (a type mismatch only raises an error)
            EXPECT_TRUE (blob.set ("uColors", std::vector<glm::vec3> (5, glm::vec3 (1.0f))));
            blob.unuse();
        });
}

TEST_F (BlobOpenGL, LoaderOrShaderFailureThrowsWithItsMessage)
{
    onGLThread (
        []
        {
            const Plugin::BlobParameters record;
            juce::CriticalSection lock;

            auto noEntryPoints = GLTestContext::setup();
            // A loader that finds nothing makes glad report failure, so the constructor has to
            // throw before it can call OpenGL through a null pointer.
            noEntryPoints.load = [] (const char*) -> Plugin::BlobRenderer::Setup::Procedure { return nullptr; };
            try
            {
                Plugin::BlobRenderer renderer (record, lock, noEntryPoints);
                // Reached only when the constructor returns normally; without this line a missing
                // exception would let the test pass unnoticed.
                ADD_FAILURE() << "no exception";
            }
            catch (const Plugin::Exception& e)
            {
                EXPECT_EQ (e.getMessage(), "Failed to initialize GLAD.");
            }

            // glad's pointers were cleared by the failed load: restore them for the next test.
            ASSERT_NE (gladLoadGL (GLTestContext::setup().load), 0);

            auto broken = GLTestContext::setup();
            // The identifier oops is not declared, so this source cannot compile, while the other
            // shaders of the setup stay as they were. That ties the message to the blur shader.
            broken.blurFragment = "#version 410 core\nout vec4 FragColor;\nvoid main() { FragColor = oops; }\n";
            try
            {
                Plugin::BlobRenderer renderer (record, lock, broken);
                ADD_FAILURE() << "no exception";
            }
            catch (const Plugin::Exception& e)
            {
                // rfind with start position 0 can match only at the very beginning, so 0 means
                // that the message starts with this text. What follows is left open, because the
                // wording of a compiler log depends on the driver.
                EXPECT_EQ (e.getMessage().rfind ("The blur shader did not compile: ", 0), 0u) << e.getMessage();
            }
        });
}

// One small frame of the default blob: opaque in the middle, the clear colour's zero alpha around it; the blur only
// changes pixels inside its rectangle.
TEST_F (BlobOpenGL, FrameShowsTheBlobAndBlursOnlyInsideTheRectangle)
{
    onGLThread (
        []
        {
            auto record = stillBlob();
            juce::CriticalSection lock;
            // The renderer goes on reading this record and lock after construction, as the change
            // of blur below shows, so both are declared before it and outlive it.
            Plugin::BlobRenderer renderer (record, lock, GLTestContext::setup());

            const auto frame = [&]
            {
                // Framebuffer 0 is cleared to transparent black before the blob is blended over
                // it, so nothing of the previous frame can reach the comparison.
                glBindFramebuffer (GL_FRAMEBUFFER, 0);
                glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
                glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                renderer.renderBlob (frameSize, frameSize);
                renderer.composite();
                // Bound again so that the read does not depend on which framebuffer the renderer
                // leaves bound.
                glBindFramebuffer (GL_FRAMEBUFFER, 0);
                return readPixels (frameSize, frameSize);
            };
            const auto at = [] (const Pixels& pixels, int x, int y) { return pixels[(size_t)(y * frameSize + x)]; };

            const auto plain = frame();
            renderer.getBlobTarget()->bind();
            // The composite only reads the blob target, so the blob pass can still be inspected
            // after the frame is finished.
            const auto blobPass = readPixels (frameSize, frameSize);
            renderer.getBlobTarget()->unbind();
            // Pixel (2, 2) lies in a corner outside the sphere and keeps the alpha of the clear
            // colour; (100, 100) is the centre of the 200-pixel frame.
            EXPECT_EQ (at (blobPass, 2, 2)[3], 0);
            EXPECT_EQ (at (blobPass, 100, 100)[3], 255);
            // Without blur the composite shows the blob pass (over a cleared frame).
            EXPECT_EQ (at (plain, 100, 100), at (blobPass, 100, 100));
            EXPECT_EQ (at (plain, 2, 2), (std::array<unsigned char, 4>{ 0, 0, 0, 0 }));

            {
                // The record is shared with the renderer, so it is changed under the lock, and the
                // braces release the lock before the next frame is drawn.
                const juce::ScopedLock scoped (lock);
                record.blurIntensity = 3.0f;
                record.blurOrigin = { 0.0f, 0.0f };
                // The rectangle covers x from 0 to 100 over the full height, and an intensity of 3
                // gives passes of strength 2, 1 and 0.
                record.blurSize = { frameSize / 2.0f, (float)frameSize };
            }
            const auto blurred = frame();
            int changedLeft = 0;
            for (int y = 0; y < frameSize; ++y)
                for (int x = 0; x < frameSize; ++x)
                {
                    // From x = 100 on every pixel must be identical, not merely close: the blur
                    // may not leak over the edge of its rectangle.
                    if (x >= frameSize / 2)
                        ASSERT_EQ (at (blurred, x, y), at (plain, x, y)) << x << ", " << y;
                    else if (at (blurred, x, y) != at (plain, x, y))
                        ++changedLeft;
                }
            // Only a small minimum is asked of the 20,000 pixels on the left, since blurring an
            // even area such as the empty background changes nothing there.
            EXPECT_GT (changedLeft, 20);

            // A new size replaces the targets before the blob pass.
            renderer.renderBlob (120, 80);
            // The target is fetched from the renderer again after the resize; a pointer kept from
            // before would refer to the one that was replaced.
            EXPECT_EQ (renderer.getBlobTarget()->getWidth(), 120u);
            EXPECT_EQ (renderer.getBlobTarget()->getHeight(), 80u);
        });
}
