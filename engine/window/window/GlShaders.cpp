#include "window/GlShaders.h"

namespace engine::glshaders {

const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec3 vShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aModel) * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vColour = vec4(aColour, 1.0) * aTint;
  // The map is orthographic, so its coordinates interpolate exactly from the corners. Looked up a
  // little off the surface, along its normal, a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLightingFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec3 vShadow;
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFog;
uniform float uFogDensity;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
// Share of the sun that reaches the point: four filtered taps half a texel apart, so an edge
// blends over about three texels; fading out towards the map's border, where the map ends.
float sunlight() {
  vec3 s = vShadow;
  vec2 off = abs(s.xy - 0.5);
  float edge = max(off.x, off.y) * 2.0;
  if (edge >= 1.0 || s.z >= 1.0) return 1.0;
  float o = 0.5 * uShadowTexel;
  float lit = texture(uShadowMap, s + vec3(-o, -o, 0.0)) + texture(uShadowMap, s + vec3(o, -o, 0.0)) +
              texture(uShadowMap, s + vec3(-o, o, 0.0)) + texture(uShadowMap, s + vec3(o, o, 0.0));
  return mix(0.25 * lit, 1.0, clamp(edge * 6.0 - 5.0, 0.0, 1.0));
}
vec3 shade(vec3 albedo, vec3 n) {
  float direct = max(dot(n, -uSun), 0.0);
  if (direct > 0.0) direct *= sunlight();
  // The sky lights what faces up, the ground's bounce what faces down.
  vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
  vec3 lit = albedo * (ambient + uSunColour * direct);
  float d = length(vWorld - uCamera) * uFogDensity;
  return mix(uFog, lit, exp(-d * d));
}
)";

const char* const kMeshFragment = R"(
void main() { fragColour = vec4(shade(vColour.rgb, normalize(vNormal)), vColour.a); }
)";

const char* const kTerrainFragment = R"(
uniform sampler2D uDetail;
uniform vec3 uGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
uniform float uDirtFrom;
void main() {
  vec3 n = normalize(vNormal);
  // Fine grain every few metres; broad patches over tens of metres break the blend's lines.
  float grain = texture(uDetail, vWorld.xz * 0.15).r;
  float patches = texture(uDetail, vWorld.xz * 0.015).g;
  float slope = 1.0 - n.y;
  float dirt = clamp((vWorld.y - uDirtFrom) * 0.35 + (patches - 0.5) * 2.0, 0.0, 1.0);
  dirt = max(dirt, clamp((slope - 0.04) * 14.0, 0.0, 1.0));
  vec3 albedo = mix(uGrass, uDirt, dirt);
  albedo = mix(albedo, uRock, clamp((slope - 0.22) * 8.0, 0.0, 1.0));
  albedo *= vColour.rgb * (0.84 + 0.32 * grain);
  fragColour = vec4(shade(albedo, n), 1.0);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform int uFlat;
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  if (uFlat == 1) {
    vRay = vec3(0.0, p.y * 0.5 + 0.5, 0.0);
  } else {
    // Far and near points are linear across the screen, so the ray between them interpolates
    // exactly: the matrix work is done three times, not once a pixel.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
  }
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
uniform vec3 uSunColour;
uniform vec2 uSunDisc;  // cosines of the disc's outer and inner edge
uniform vec3 uCloudColour;
uniform float uCloudCover;
uniform vec2 uCloudDrift;
uniform sampler2D uClouds;
uniform int uFlat;
out vec4 fragColour;
void main() {
  if (uFlat == 1) {
    float u = clamp(vRay.y, 0.0, 1.0);
    fragColour = vec4(mix(uHorizon, uZenith, u * (2.0 - u)), 1.0);
    return;
  }
  vec3 dir = normalize(vRay);
  float u = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, u * (2.0 - u));  // eases away from the horizon
  float toSun = max(dot(dir, -uSun), 0.0);
  float glow = toSun * toSun;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  sky += uSunColour * (0.3 * glow);
  float cover = 0.0;
  if (dir.y > 0.02) {
    // A flat cloud layer overhead, drifting; thinned towards the horizon where it would alias.
    vec2 uv = dir.xz / (dir.y + 0.1) * 0.18 + uCloudDrift;
    float c = texture(uClouds, uv).r;
    cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.3, c) * smoothstep(0.02, 0.25, dir.y);
    vec3 cloud = uCloudColour * (0.86 + 0.14 * c) + uSunColour * (0.25 * glow);
    sky = mix(sky, cloud, cover * 0.92);
  }
  float disc = smoothstep(uSunDisc.x, uSunDisc.y, toSun) * (1.0 - cover);
  fragColour = vec4(mix(sky, uSunColour * 1.25, disc), 1.0);
}
)";

const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec4 aColour;
uniform vec2 uScreen;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

}  // namespace engine::glshaders
