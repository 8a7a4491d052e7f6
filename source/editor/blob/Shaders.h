#pragma once

// The GLSL sources of the blob renderer, compiled at run time (vertex inputs at locations 0 to 3, as Plugin::Vertex).
namespace Plugin::Shaders
{
extern const char* const BlobVertex;
extern const char* const BlobFragment;
extern const char* const BlurVertex;
extern const char* const BlurFragment;
extern const char* const DefaultVertex;
extern const char* const DefaultFragment;
} // namespace Plugin::Shaders
