#include "content/HudIcons.h"

#include "ui/ShapePicture.h"

namespace content {

namespace {
using engine::Vec2;
using engine::Vec4;

// A rectangle from its corners, in the picture's 0..1 square (y down).
void box(engine::ShapePicture& p, float x0, float y0, float x1, float y1, Vec4 colour) {
  p.addRect({x0, y0}, {x1 - x0, y1 - y0}, colour);
}
}  // namespace

// A big-headed hunter's quarry in profile, facing right: tail, body, neck, head with an open jaw
// and an eye, a small arm, two legs.
void drawDinosaurIcon(engine::ShapePicture& p) {
  const Vec4 hide{0.86f, 0.8f, 0.62f, 1.0f};
  const Vec4 eye{0.1f, 0.08f, 0.05f, 1.0f};
  box(p, 0.02f, 0.44f, 0.16f, 0.5f, hide);   // tail tip
  box(p, 0.1f, 0.44f, 0.32f, 0.56f, hide);   // tail
  p.addDisc({0.44f, 0.56f}, 0.18f, hide);    // body
  box(p, 0.52f, 0.3f, 0.66f, 0.56f, hide);   // neck
  box(p, 0.56f, 0.14f, 0.96f, 0.32f, hide);  // skull
  box(p, 0.66f, 0.36f, 0.94f, 0.42f, hide);  // lower jaw
  box(p, 0.56f, 0.3f, 0.72f, 0.42f, hide);   // jaw's hinge
  p.addDisc({0.7f, 0.21f}, 0.035f, eye);
  box(p, 0.62f, 0.56f, 0.72f, 0.6f, hide);   // arm
  box(p, 0.34f, 0.66f, 0.44f, 0.94f, hide);  // back leg
  box(p, 0.5f, 0.66f, 0.6f, 0.94f, hide);    // front leg
  box(p, 0.34f, 0.9f, 0.5f, 0.96f, hide);    // feet
  box(p, 0.5f, 0.9f, 0.66f, 0.96f, hide);
}

// A gold coin: a dark rim, the face, and a raised bar across it.
void drawCoinIcon(engine::ShapePicture& p) {
  p.addDisc({0.5f, 0.5f}, 0.44f, {0.66f, 0.45f, 0.08f, 1.0f});
  p.addDisc({0.5f, 0.5f}, 0.36f, {1.0f, 0.8f, 0.22f, 1.0f});
  p.addDisc({0.5f, 0.5f}, 0.26f, {0.95f, 0.68f, 0.14f, 1.0f});
  box(p, 0.44f, 0.3f, 0.56f, 0.7f, {1.0f, 0.9f, 0.5f, 1.0f});
}

// A red cross on a white disc.
void drawHealthIcon(engine::ShapePicture& p) {
  const Vec4 red{0.88f, 0.12f, 0.1f, 1.0f};
  p.addDisc({0.5f, 0.5f}, 0.46f, {0.97f, 0.97f, 0.95f, 1.0f});
  box(p, 0.4f, 0.18f, 0.6f, 0.82f, red);
  box(p, 0.18f, 0.4f, 0.82f, 0.6f, red);
}

}  // namespace content
