/*
 * Holds the GLSL text of the renderer's programs: a depth-only pass, the lit scene, two kinds of
 * sky and a flat overlay. Pieces without a `#version` line are not whole shaders; they must be
 * joined behind a piece that has one, since GLSL wants that directive first. The scene's vertex
 * stage hands light already split into a shadowed and a sunlit part to its fragment stage, which
 * scales the sunlit part by the shadow map. Names and types of `out` and `in` variables tie the
 * stages together, so a change to one side needs the same change to the other.
 */
#include "window/GlShaders.h"

namespace engine::glshaders {

// With TERRAIN undefined the scene's vertex stage writes `vBase` and `vDirect`, the pair
// kMeshFragment reads.
const char* const kMeshVertexHead = "#version 330 core\n";
// The define swaps the vertex stage's outputs for those kTerrainFragment reads. Paired with
// kMeshFragment, this head would leave `vBase` without a source and the program would not link.
const char* const kTerrainVertexHead = "#version 330 core\n#define TERRAIN\n";

// The scene's vertex stage, shared by shapes and terrain: the light a surface takes is worked out
// at its corners, split into what it takes whatever the shadow (ambient, and for shapes the fog)
// and what the sun adds where the map lets it through. Diffuse light and a hemisphere ambient vary
// slowly enough over a face for the pixels to blend them; a software renderer pays per pixel for
// everything else.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
uniform vec3 uCamera;
uniform float uFogDensity;
uniform vec3 uSun;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFog;
out vec3 vShadow;
#ifdef TERRAIN
out vec3 vAway;
out vec2 vDetail;
out vec3 vBlend;  // dirt by height and patches before the grain's ragged edge, dirt by slope, rock
out vec3 vAmbient;
out vec3 vDirect;
uniform float uDirtFrom;
#else
out vec4 vBase;    // what shows in shadow, through the fog; alpha the tint's
out vec3 vDirect;  // what the sun adds where it reaches, through the fog
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // The cofactor matrix carries normals through a scale that differs per axis (an ellipsoid's).
  mat3 m = mat3(aModel);
  vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
  // The map is orthographic, so its coordinates interpolate exactly from the corners. Looked up a
  // little off the surface, along its normal, a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz;
  vec4 colour = vec4(aColour, 1.0) * aTint;
  // The sky lights what faces up, the ground's bounce what faces down.
  vec3 ambient = colour.rgb * mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
  vec3 direct = colour.rgb * uSunColour * max(dot(n, -uSun), 0.0);
#ifdef TERRAIN
  vAway = world.xyz - uCamera;
  vDetail = world.xz * 0.15;
  // Broad patches tens of metres across, smooth enough to follow from the terrain's corners.
  float patches = 0.5 + 0.5 * sin(world.x * 0.061 + 2.0 * sin(world.z * 0.037)) * sin(world.z * 0.053 + 1.7 * sin(world.x * 0.029));
  float slope = 1.0 - n.y;
  vBlend = vec3((world.y - uDirtFrom) * 0.35 + (patches - 0.5) * 2.0, clamp((slope - 0.04) * 14.0, 0.0, 1.0),
                clamp((slope - 0.22) * 8.0, 0.0, 1.0));
  vAmbient = ambient;
  vDirect = direct;
#else
  // Fog by the vertex for the small shapes: it changes slowly over any of their faces.
  float d = length(world.xyz - uCamera) * uFogDensity;
  float clear = exp(-d * d);  // the share of the surface's own colour the fog leaves
  vBase = vec4(mix(uFog, ambient, clear), colour.a);
  vDirect = direct * clear;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kLightingFragment = R"(#version 330 core
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
// Share of the sun that reaches the point: one tap of the map filtered over its four nearest
// texels (the comparison blends them), fading out towards the map's border, where it ends. Taken
// everywhere: a software renderer runs both sides of a branch for its block of pixels anyway.
float sunlight() {
  vec2 off = abs(vShadow.xy - 0.5);
  float edge = max(off.x, off.y) * 2.0;
  float outside = (edge >= 1.0 || vShadow.z >= 1.0) ? 1.0 : clamp(edge * 6.0 - 5.0, 0.0, 1.0);
  return mix(texture(uShadowMap, vShadow), 1.0, outside);
}
)";

// Fog is already in both inputs, so a plain sum is enough: fog mixed with ambient, plus direct
// times `clear`, equals fog mixed with the full light. Fogging again here would count it twice.
const char* const kMeshFragment = R"(
in vec4 vBase;
in vec3 vDirect;
void main() { fragColour = vec4(vBase.rgb + vDirect * sunlight(), vBase.a); }
)";

// The factor 1.442695 is 1 / ln 2, which turns `exp2` into the same exp(-d * d) curve the shapes
// use, so both fade alike at one distance. The light arrives unfogged for that reason. The grain's
// green channel shifts the height dirt by up to 0.35 either way: 0.2 becomes 0.55 where green is
// 1. Slope dirt is taken by `max`, so the grain cannot remove it, and rock then covers both.
const char* const kTerrainFragment = R"(
in vec3 vAway;
in vec2 vDetail;
in vec3 vBlend;
in vec3 vAmbient;
in vec3 vDirect;
uniform sampler2D uDetail;
uniform float uFogDensity;
uniform vec3 uFog;
uniform vec3 uGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
void main() {
  // Fine grain every few metres and a ragged edge to the broad patches break the blend's lines.
  vec2 detail = texture(uDetail, vDetail).rg;
  float dirt = max(clamp(vBlend.x + (detail.g - 0.5) * 0.7, 0.0, 1.0), vBlend.y);
  vec3 albedo = mix(mix(uGrass, uDirt, dirt), uRock, vBlend.z) * (0.84 + 0.32 * detail.r);
  // Fog by the pixel here: terrain may come in triangles too large for their corners to tell.
  float clear = exp2(-dot(vAway, vAway) * uFogDensity * uFogDensity * 1.442695);
  fragColour = vec4(mix(uFog, albedo * (vAmbient + vDirect * sunlight()), clear), 1.0);
}
)";

// Attribute locations match the scene's vertex stage, so the same vertex arrays can feed both. The
// brackets keep the work to two matrix-by-vector products instead of a matrix product for each
// vertex.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// Nothing is written on purpose: the rasteriser supplies the depth by itself, and a colour
// attachment would get undefined values.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle made from the vertex number alone, with no attributes: (-1,-1), (3,-1) and (-1,3)
// cover the whole screen when three vertices are drawn. `vUp` is 0, 0 and 2 at those corners,
// which makes it run from 0 at the bottom edge to 1 at the top. The depth stays just short of 1,
// so it passes a less-than test against a buffer cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out float vUp;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUp = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in float vUp;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColour;
void main() {
  float u = clamp(vUp, 0.0, 1.0);
  fragColour = vec4(mix(uHorizon, uZenith, u * (2.0 - u)), 1.0);
}
)";

// With `uCloudCover` at 0.4, cloud begins where the texture reads 0.6 and is full at 0.9; at 0
// none shows. Directions at or below the horizon leave early with `c` set to 0, so the division
// only sees a positive height. The explicit level is also needed because a vertex stage has no
// derivatives to choose one. In atFarPlane() the distance of 10 cancels out as long as `uCamera`
// is the eye of `uViewProjection`; scaling z from w gives a depth of 0.999999 after the divide.
const char* const kSkyColour = R"(#version 330 core
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
uniform vec3 uSunColour;
uniform vec3 uCloudColour;
uniform float uCloudCover;
uniform vec2 uCloudDrift;
uniform sampler2D uClouds;
// The share of the sky the clouds hide that way (dir unit, from the eye).
float cloudCover(vec3 dir, out float c) {
  c = 0.0;
  if (dir.y <= 0.0) return 0.0;
  // A flat cloud layer overhead, drifting; thinned towards the horizon where it would alias.
  vec2 uv = dir.xz / (dir.y + 0.1) * 0.18 + uCloudDrift;
  // A coarser level of the clouds: the dome's corners sample them a few degrees apart.
  c = textureLod(uClouds, uv, 3.0).r;
  return smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.3, c) * smoothstep(0.02, 0.25, dir.y);
}
// A point of the far plane that way: behind everything drawn.
vec4 atFarPlane(vec3 dir) {
  vec4 p = uViewProjection * vec4(uCamera + dir * 10.0, 1.0);
  return vec4(p.xy, p.w * 0.999999, p.w);
}
)";

// Four squarings raise the cosine to its 16th power: 30 degrees from the sun 0.866 falls to about
// 0.1. Clouds hide at most 0.92 of the sky behind them.
const char* const kDomeVertex = R"(
layout(location = 0) in vec3 aDirection;  // unit, from the eye
out vec3 vSky;
// The dome's colours by the vertex: the gradient, the glow round the sun and the clouds change
// slowly over its cells, so the pixels only blend them.
void main() {
  vec3 dir = aDirection;
  float u = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, u * (2.0 - u));  // eases away from the horizon
  float toSun = max(dot(dir, -uSun), 0.0);
  float glow = toSun * toSun;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  sky += uSunColour * (0.3 * glow);
  float c;
  float cover = cloudCover(dir, c);
  vec3 cloud = uCloudColour * (0.86 + 0.14 * c) + uSunColour * (0.25 * glow);
  vSky = mix(sky, cloud, cover * 0.92);
  gl_Position = atFarPlane(dir);
}
)";

const char* const kDomeFragment = R"(#version 330 core
in vec3 vSky;
out vec4 fragColour;
void main() { fragColour = vec4(vSky, 1.0); }
)";

// The two low bits of the vertex number pick the corner, giving the order a triangle strip needs.
// The other axis is taken when the sun is nearly overhead, where a cross product with the vertical
// would shrink to nothing before `normalize`. `vDirection` stays unnormalised because the corners
// lie in one plane and blend exactly there.
const char* const kSunVertex = R"(
uniform float uSunReach;  // the square's half width, as the tangent of its angle
out vec3 vDirection;
flat out float vCover;
// A small square round the sun's direction (four corners of a strip): only its pixels pay for the
// disc. The disc is small enough for the clouds over its middle to cover all of it.
void main() {
  vec3 toSun = -uSun;
  vec3 side = normalize(cross(toSun, abs(toSun.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 up = cross(side, toSun);
  vec2 corner = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, (gl_VertexID & 2) == 2 ? 1.0 : -1.0);
  vec3 dir = toSun + (side * corner.x + up * corner.y) * uSunReach;
  float c;
  vCover = cloudCover(toSun, c);
  vDirection = dir;
  gl_Position = atFarPlane(normalize(dir));
}
)";

// Needs alpha blending, and the outer cosine below the inner one, as `smoothstep` is undefined
// otherwise. A direction midway between the two cosines gets half the disc, less the clouds'
// share.
const char* const kSunFragment = R"(#version 330 core
in vec3 vDirection;
flat in float vCover;
uniform vec3 uSun;
uniform vec3 uSunColour;
uniform vec2 uSunDisc;  // cosines of the disc's outer and inner edge
out vec4 fragColour;
// Blended over the dome: the disc's share of each pixel, none outside it.
void main() {
  float toSun = dot(normalize(vDirection), -uSun);
  fragColour = vec4(uSunColour * 1.25, smoothstep(uSunDisc.x, uSunDisc.y, toSun) * (1.0 - vCover));
}
)";

// Pixels count from the top left with y downwards, so y is flipped: on a 1280 by 720 screen (320,
// 180) lands at (-0.5, 0.5).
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
