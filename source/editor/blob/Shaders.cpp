/*
 * Holds the GLSL text of three programs: the blob, a blur and a plain textured draw. In the blob
 * pair the vertex stage bends the mesh and works out a normal and a Fresnel value, which the
 * fragment stage turns into colour. The stages of a pair meet by name, through the VertexData
 * block or texCoord, so a change on one side has to be made on the other too. The blur weights add
 * up to 1 (0.2270 + 2 x 0.3162 + 2 x 0.0703), so an evenly coloured area keeps its brightness.
 */
#include "editor/blob/Shaders.h"

namespace Plugin::Shaders
{
// Bending the surface changes its slope, so aNormal no longer fits: two neighbours 0.01 away along
// the tangent and bitangent are displaced too, and the cross product of the edges to them gives
// the new normal. The tangent edge comes first; swapping the two would turn the normal inwards.
// With a positive power, Fresnel equals the bias where the surface looks straight at the camera
// (facing 0) and bias plus scale where it is edge-on (facing 1).
const char* const BlobVertex = R"(#version 410
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aNormal;
layout (location = 2) in vec2 aTexCoord;
layout (location = 3) in vec3 aTangent;

uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform float uTime;
uniform float uWobbleScale;
uniform vec3 uWarp;
uniform vec3 uIncrement;
uniform vec3 uWarpDirection;
uniform vec3 uRippleSpeed;
uniform vec3 uCameraPosition;
uniform float uFresnelBias;
uniform float uFresnelScale;
uniform float uFresnelPower;

out VertexData
{
    vec3 Position;
    vec3 Normal;
    float Fresnel;
} vertexOut;

// Three layers of waves, each moving the point the previous one left.
vec3 displace (vec3 p)
{
    p += uWobbleScale * (0.85 + uWarp.x)
         * cos ((0.5 + uIncrement.x) * mix (p.zxy, p.yzx, uWarpDirection.x) + uTime * uRippleSpeed.x);
    p += uWobbleScale * (0.41 + uWarp.y)
         * cos ((15.0 + uIncrement.y) * mix (p.xxx, p.zyy, uWarpDirection.y) + uTime * uRippleSpeed.y);
    p += uWobbleScale * (0.085 + uWarp.z)
         * cos ((25.0 * uIncrement.z) * mix (p.yyy, p.zxy, uWarpDirection.z) + uTime * uRippleSpeed.z);
    return p;
}

void main()
{
    vec3 position = displace (aPosition);
    vec3 alongTangent = displace (aPosition + 0.01 * aTangent);
    vec3 alongBitangent = displace (aPosition + 0.01 * cross (aNormal, aTangent));
    vec3 normal = cross (normalize (alongTangent - position), normalize (alongBitangent - position));

    mat3 model3 = mat3 (uModel);
    vec3 worldPosition = model3 * position;
    vec3 worldNormal = normalize (model3 * normal);
    float facing = 1.0 + dot (normalize (worldPosition - uCameraPosition), worldNormal);

    vertexOut.Position = position;
    vertexOut.Normal = normal;
    vertexOut.Fresnel = uFresnelBias + uFresnelScale * pow (facing, uFresnelPower);
    gl_Position = uViewProjection * uModel * vec4 (position, 1.0);
}
)";

// The Fresnel value picks a place on a ramp through the five colours, one every uColorGap, which
// then returns to the first. With a gap of 0.2, a value of 0.3 has fully passed colour 1 and lies
// halfway to colour 2, and from 1.0 upwards the result is colour 0 again. The gap must be above
// zero, because smoothstep is undefined when its edges are equal.
const char* const BlobFragment = R"(#version 410 core
in VertexData
{
    vec3 Position;
    vec3 Normal;
    float Fresnel;
} vertexIn;

// The same for every fragment, so worked out once per frame: the direction to the light, its colour at its
// intensity, and the ambient colour at its intensity.
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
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
    vec3 toLight = uToLight;
    float diffuse = max (dot (normal, toLight), 0.0);
    vec3 toViewer = normalize (-vertexIn.Position);
    vec3 reflected = reflect (-toLight, normal);
    float specular = pow (max (dot (reflected, toViewer), 0.0), uShininess);
    vec3 light = uLight;

    vec3 color = albedo * diffuse * light + albedo * specular * light + albedo * uEmissionIntensity
                 + uReflectivity
                       * mix (light, uAmbient, pow (1.0 - dot (reflected, toViewer), 5.0));
    FragColor = vec4 (color, 1.0);
}
)";

// Reads only locations 0 and 2, so the same vertex arrays that feed the blob can feed this stage.
const char* const BlurVertex = R"(#version 410
layout (location = 0) in vec3 aPosition;
layout (location = 2) in vec2 aTexCoord;

uniform mat4 uViewProjection;
uniform mat4 uModel;

out vec2 texCoord;

void main()
{
    texCoord = aTexCoord;
    gl_Position = uViewProjection * uModel * vec4 (aPosition, 1.0);
}
)";

// A nine-tap Gaussian in five reads (linear filtering merges neighbouring taps), only inside the blur rectangle.
const char* const BlurFragment = R"(#version 410 core
in vec2 texCoord;

uniform sampler2D uTexture;
uniform vec2 uBlurOrigin;
uniform vec2 uBlurSize;
uniform vec2 uOffset1;
uniform vec2 uOffset2;

out vec4 FragColor;

void main()
{
    vec2 position = gl_FragCoord.xy;
    bool inside = all (greaterThanEqual (position, uBlurOrigin)) && all (lessThan (position, uBlurOrigin + uBlurSize));
    if (! inside)
    {
        FragColor = texture (uTexture, texCoord);
        return;
    }
    FragColor = 0.2270270270 * texture (uTexture, texCoord)
                + 0.3162162162 * (texture (uTexture, texCoord + uOffset1) + texture (uTexture, texCoord - uOffset1))
                + 0.0702702703 * (texture (uTexture, texCoord + uOffset2) + texture (uTexture, texCoord - uOffset2));
}
)";

// The pointer is copied during initialisation, so BlurVertex has to stay defined above this line.
const char* const DefaultVertex = BlurVertex;

const char* const DefaultFragment = R"(#version 410 core
in vec2 texCoord;

uniform sampler2D uTexture;

out vec4 FragColor;

void main()
{
    FragColor = texture (uTexture, texCoord);
}
)";
} // namespace Plugin::Shaders
