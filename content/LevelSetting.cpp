#include "content/LevelSetting.h"

namespace content {

namespace {
// clang-format off
const LevelSetting kSettings[] = {
    {"farmland", TreeShape::Broadleaf, PropShape::HayBale,
     /*trees*/ 9.0f, /*bushes*/ 14.0f, /*rocks*/ 2.0f, /*grass*/ 160.0f, /*props*/ 0.8f,
     /*clustering*/ 0.75f, {5.0f, 9.0f}, {0.5f, 1.4f}, /*field fences*/ 7, /*broken*/ 0.05f, /*lumps*/ 1,
     /*leaves*/ {0.25f, 0.47f, 0.18f}, /*bark*/ {0.38f, 0.27f, 0.17f}, /*bush*/ {0.24f, 0.42f, 0.16f},
     /*rock*/ {0.55f, 0.53f, 0.49f}, /*grass*/ {0.46f, 0.7f, 0.24f}, /*fence*/ {0.55f, 0.42f, 0.28f},
     /*prop*/ {0.85f, 0.72f, 0.36f},
     /*ground*/ {0.35f, 0.55f, 0.22f}, {0.55f, 0.57f, 0.28f}, {0.47f, 0.37f, 0.25f}},
    {"forest", TreeShape::Conifer, PropShape::Log,
     /*trees*/ 55.0f, /*bushes*/ 30.0f, /*rocks*/ 5.0f, /*grass*/ 90.0f, /*props*/ 3.0f,
     /*clustering*/ 0.55f, {8.0f, 16.0f}, {0.6f, 2.0f}, /*field fences*/ 0, /*broken*/ 0.0f, /*lumps*/ 2,
     /*leaves*/ {0.13f, 0.3f, 0.15f}, /*bark*/ {0.32f, 0.22f, 0.15f}, /*bush*/ {0.17f, 0.36f, 0.15f},
     /*rock*/ {0.45f, 0.48f, 0.42f}, /*grass*/ {0.32f, 0.54f, 0.2f}, /*fence*/ {0.45f, 0.34f, 0.23f},
     /*prop*/ {0.42f, 0.3f, 0.2f},
     /*ground*/ {0.22f, 0.4f, 0.17f}, {0.33f, 0.38f, 0.2f}, {0.36f, 0.28f, 0.2f}},
    {"badlands", TreeShape::Dead, PropShape::Bones,
     /*trees*/ 1.5f, /*bushes*/ 7.0f, /*rocks*/ 22.0f, /*grass*/ 45.0f, /*props*/ 0.6f,
     /*clustering*/ 0.65f, {3.5f, 7.0f}, {1.0f, 7.0f}, /*field fences*/ 4, /*broken*/ 0.45f, /*lumps*/ 3,
     /*leaves*/ {0.4f, 0.36f, 0.26f}, /*bark*/ {0.42f, 0.36f, 0.3f}, /*bush*/ {0.5f, 0.46f, 0.27f},
     /*rock*/ {0.66f, 0.46f, 0.32f}, /*grass*/ {0.66f, 0.6f, 0.34f}, /*fence*/ {0.5f, 0.44f, 0.36f},
     /*prop*/ {0.88f, 0.85f, 0.76f},
     /*ground*/ {0.68f, 0.55f, 0.36f}, {0.74f, 0.64f, 0.42f}, {0.6f, 0.4f, 0.27f}},
};
// clang-format on
}  // namespace

const LevelSetting& settingForLevel(int level) {
  if (level > 20) return kSettings[2];
  if (level > 10) return kSettings[1];
  return kSettings[0];
}

std::uint32_t scenerySeed(int level) {
  // A fixed odd multiplier spreads neighbouring levels far apart.
  return static_cast<std::uint32_t>(level) * 2654435761U + 0x9e3779b9U;
}

}  // namespace content
