#pragma once

namespace engine::glshaders {

// The renderer's GLSL 3.30 sources. A fragment program is the shared lighting followed by its own
// main; every scene program reads the mesh layout (0 position, 1 normal, 2 colour, 3..6 the
// instance's model matrix, 7 its tint).
// The scene's vertex stage follows one of the heads: shapes', or the terrain's.
extern const char* const kMeshVertexHead;
extern const char* const kTerrainVertexHead;
extern const char* const kSceneVertex;
extern const char* const kLightingFragment;  // sunlight(): the shadow map's share of the sun
extern const char* const kMeshFragment;
extern const char* const kTerrainFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky round a camera: a dome, then the sun's disc over it. Each vertex stage follows the shared
// head (cloudCover(), atFarPlane()).
extern const char* const kSkyColour;
extern const char* const kDomeVertex;
extern const char* const kDomeFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kSkyVertex;  // the sky behind a view without a camera (menus)
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::glshaders
