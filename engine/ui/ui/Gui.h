#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/World.h"
#include "math/Math.h"

struct ImGuiContext;
struct ImDrawData;
struct ImFont;

namespace engine {

// Colours are (r, g, b, a) in 0..1; a is the opacity.
using GuiColour = Vec4;

// How a label looks. A label never draws a background.
struct GuiLabelStyle {
  GuiColour textColour{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 0.0f;  // pixels; 0 or less: the default font. Snaps to the nearest loaded size.
};

// One thing a GUI pass drew, in drawing order.
struct GuiDrawn {
  enum class Kind : std::uint8_t { Label, Text, Rect, Circle, Image };
  Kind kind = Kind::Label;
  std::string_view text;  // valid until the next pass begins; an image's name; empty for shapes
  GuiColour colour{1.0f, 1.0f, 1.0f, 1.0f};  // after the pass's GUI colour was applied
  float fontSize = 0.0f;                     // pixels of the font used; 0 for rectangles and circles
  Vec2 min{0.0f, 0.0f};                      // screen pixels, top-left origin, y down
  Vec2 size{0.0f, 0.0f};                     // pixels
};

// A picture the GUI draws, kept by a world's GUI under a name (Gui::image): 8-bit RGBA, rows top
// first, no padding.
struct GuiImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  std::uint32_t version = 0;       // raise it after changing the pixels, so a window uploads them again
  // Set by a window's renderer: its texture of the image (0: none yet) and the version it holds.
  std::uintptr_t texture = 0;
  std::uint32_t textureVersion = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The immediate-mode GUI of one world, on Dear ImGui (one ImGui context per world).
//
// Components draw through it from their onGui hook (frame step 7), and only there. The first
// draw of a pass opens an ImGui frame over the whole screen (Screen's size); the world's
// endGuiPass closes it, so a pass that draws nothing costs nothing and yields no draw data.
// Every pass keeps a record of what it drew (drawn()), which headless runs and tests read; a
// window renders drawData() instead. Coordinates are screen pixels from the top-left corner,
// y down. Per pass it allocates nothing once its record has grown to the pass's size.
//
// Created on first use: world.service<Gui>().
class Gui : public WorldService, public WorldSystem {
 public:
  static constexpr float kDefaultFontSize = 13.0f;  // pixels
  static constexpr float kLargeFontSize = 26.0f;    // pixels
  static constexpr float kLabelSpacing = 4.0f;      // pixels from one laid-out label to the next

  explicit Gui(World& world);
  ~Gui() override;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Multiplies the colour of everything drawn after it in this pass; opaque white at the
  // start of every pass.
  void setColour(GuiColour colour) { colour_ = colour; }
  GuiColour colour() const { return colour_; }

  // One automatically laid-out label, below the previous one, from the top-left of the screen.
  void label(std::string_view text, const GuiLabelStyle& style = {});
  // Text whose top-left corner is at topLeft, fontSize pixels tall (any size; 0 or less: the
  // default size), scaled from the nearest loaded font.
  void text(Vec2 topLeft, std::string_view text, GuiColour colour, float fontSize = 0.0f);
  // A filled rectangle.
  void fillRect(Vec2 topLeft, Vec2 size, GuiColour colour);
  // A filled rectangle whose colour blends from one edge to the other: `from` along the top (or,
  // across, the left) edge to `to` along the bottom (or right) one. The record holds the more opaque of the
  // two.
  void fillGradient(Vec2 topLeft, Vec2 size, GuiColour from, GuiColour to, bool across);
  // A filled disc, with a ring of `outline` pixels in outlineColour round it (none for 0); the
  // record holds its bounding square.
  void fillCircle(Vec2 centre, float radius, GuiColour colour, float outline = 0.0f,
                  GuiColour outlineColour = {1.0f, 1.0f, 1.0f, 1.0f});
  // The image kept under `name`, made empty on first use; callable at any time. Images last as long
  // as the GUI, so a scene built again finds the pictures it made before.
  GuiImage& image(std::string_view name);
  const GuiImage* findImage(std::string_view name) const;
  std::size_t imageCount() const { return images_.size(); }
  GuiImage& imageAt(std::size_t index) { return images_[index]->image; }
  // The named image stretched over a rectangle, its colours multiplied by tint. A window shows it
  // once its renderer holds a texture of it; the record holds it either way.
  void drawImage(Vec2 topLeft, Vec2 size, std::string_view name, GuiColour tint = {1.0f, 1.0f, 1.0f, 1.0f});
  // The size a text takes at fontSize as text() draws it; callable at any time.
  Vec2 textSize(std::string_view text, float fontSize = 0.0f) const;

  // What the newest pass drew, in order: the running pass while it runs, else the last one.
  std::span<const GuiDrawn> drawn() const { return drawn_; }
  // The number of passes that drew something.
  std::uint64_t drawingPasses() const { return drawingPasses_; }

  // For a window's renderer: the last closed pass's ImGui draw data (null when it drew nothing)
  // and the ImGui context, whose font atlas the renderer uploads.
  ImDrawData* drawData() const;
  ImGuiContext* context() const { return context_; }

  void beginGuiPass() override;
  void endGuiPass() override;

 private:
  void openFrame();
  ImFont* fontFor(float fontSize) const;
  static float textPixels(float fontSize);
  ImFont* scaledFontFor(float pixels) const;
  void record(GuiDrawn::Kind kind, std::string_view text, GuiColour colour, float fontSize, Vec2 min,
              Vec2 size);

  World& world_;
  ImGuiContext* context_ = nullptr;
  ImFont* defaultFont_ = nullptr;
  ImFont* largeFont_ = nullptr;
  GuiColour colour_{1.0f, 1.0f, 1.0f, 1.0f};
  bool frameOpen_ = false;
  bool hasDrawData_ = false;
  std::uint64_t drawingPasses_ = 0;
  std::vector<GuiDrawn> drawn_;
  struct NamedImage {
    std::string name;
    GuiImage image;
  };
  std::vector<std::unique_ptr<NamedImage>> images_;  // stable addresses as more are added
  // The record's texts, back to back; reserved so that views into it stay valid within a pass.
  std::vector<char> textArena_;
  std::size_t textUsed_ = 0;
};

}  // namespace engine
