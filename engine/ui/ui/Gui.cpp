/*
 * Draws text, shapes and images through ImGui during a world's GUI pass and keeps a record of what
 * was drawn. beginGuiPass() resets the records and the tint, the first drawing call opens an ImGui
 * frame with one bare window over the screen, and endGuiPass() renders it for drawData() to hand
 * out. A pass that draws nothing opens no frame. Drawing calls multiply their colours by the
 * shared tint colour_ and append a record whose text is copied into one arena, so callers need not
 * keep their strings.
 */
#include "ui/Gui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Assert.h"
#include "os/Screen.h"

namespace engine {

namespace {

constexpr std::size_t kInitialRecords = 64;
constexpr std::size_t kInitialTextBytes = 4096;
constexpr float kMinDeltaSeconds = 1.0f / 10000.0f;  // ImGui refuses a zero step

// Makes a world's context current for the length of a call and restores the previous one,
// so several worlds (tests, tools) can each keep their own GUI.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

// Channels are cut to 0..1 before being packed into 8 bits, so a tint product of 1.5 is stored as
// 255.
ImU32 packed(GuiColour c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

}  // namespace

Gui::Gui(World& world) : world_(world) {
  context_ = ImGui::CreateContext();
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the GUI keeps no files
  io.LogFilename = nullptr;
  ImGui::GetStyle().ItemSpacing.y = kLabelSpacing;
  ImFontConfig config;
  config.SizePixels = kDefaultFontSize;
  // ImGui copies the config, so the same object can be changed and used again for the large font.
  defaultFont_ = io.Fonts->AddFontDefault(&config);
  config.SizePixels = kLargeFontSize;
  largeFont_ = io.Fonts->AddFontDefault(&config);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas; a window uploads it
  drawn_.reserve(kInitialRecords);
  textArena_.resize(kInitialTextBytes);
  world_.addSystem(*this);
}

Gui::~Gui() {
  // Leaves the world's systems before the context that the pass hooks draw with is destroyed.
  world_.removeSystem(*this);
  ImGui::DestroyContext(context_);
}

void Gui::beginGuiPass() {
  // Clearing keeps the capacity, and resetting textUsed_ lets the arena be overwritten from its
  // start. Records and their text views are therefore good until the next pass begins.
  drawn_.clear();
  textUsed_ = 0;
  colour_ = GuiColour{1.0f, 1.0f, 1.0f, 1.0f};
  ENGINE_ASSERT(!frameOpen_, "a GUI frame was left open by the previous pass");
}

void Gui::openFrame() {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  const Screen& shown = screen(world_);
  // NewFrame() reads the display size and the time step, so both are set before it. A negative
  // screen dimension becomes 0.
  io.DisplaySize =
      ImVec2(static_cast<float>(std::max(0, shown.width())), static_cast<float>(std::max(0, shown.height())));
  io.DeltaTime = std::max(world_.time().realDeltaSeconds, kMinDeltaSeconds);
  ImGui::NewFrame();
  // Position and size apply to the next Begin(), so they have to come before it.
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(io.DisplaySize);
  constexpr ImGuiWindowFlags kScreenFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                            ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                            ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                            ImGuiWindowFlags_NoFocusOnAppearing;
  // No padding or border: the screen window's clip rectangle is then the whole screen.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##screen", nullptr, kScreenFlags);
  // Begin() has taken both values for this window by now, so they are dropped before anything is
  // drawn. The number must match the two pushes above.
  ImGui::PopStyleVar(2);
  frameOpen_ = true;
}

// Closes the window that openFrame() began and renders the frame. Without an open frame it clears
// hasDrawData_, so drawData() gives null instead of an earlier pass's picture.
void Gui::endGuiPass() {
  if (!frameOpen_) {
    hasDrawData_ = false;
    return;
  }
  ContextScope scope(context_);
  ImGui::End();
  ImGui::Render();
  frameOpen_ = false;
  hasDrawData_ = true;
  ++drawingPasses_;
}

// The returned data belongs to the ImGui context and lasts until that context's next NewFrame(),
// which the first drawing call of a later pass triggers.
ImDrawData* Gui::drawData() const {
  if (!hasDrawData_) return nullptr;
  ContextScope scope(context_);
  return ImGui::GetDrawData();
}

// Picks the loaded font nearest in size, with a tie going to the default one. label() draws at
// that font's own size, unlike text(), which scales glyphs to the size asked for.
ImFont* Gui::fontFor(float fontSize) const {
  if (fontSize <= 0.0f) return defaultFont_;
  return std::abs(fontSize - kLargeFontSize) < std::abs(fontSize - kDefaultFontSize) ? largeFont_
                                                                                     : defaultFont_;
}

void Gui::record(GuiDrawn::Kind kind, std::string_view text, GuiColour colour, float fontSize, Vec2 min,
                 Vec2 size) {
  if (textUsed_ + text.size() > textArena_.size()) {
    // Grow, then point the pass's earlier records at the new storage.
    const char* oldBase = textArena_.data();
    // Doubling keeps regrowth rare, and the second term covers a text too long for that. With 4096
    // bytes, 4000 of them used, a text of 200 grows the arena to 8192 and one of 9000 to 13000.
    textArena_.resize(std::max(textArena_.size() * 2, textUsed_ + text.size()));
    for (GuiDrawn& entry : drawn_) {
      // Records without text hold a view with no place in the arena, so there is no offset to
      // carry over. The others keep theirs: a text 120 bytes into the old storage is 120 bytes
      // into the new.
      if (!entry.text.empty()) {
        entry.text = std::string_view(textArena_.data() + (entry.text.data() - oldBase), entry.text.size());
      }
    }
  }
  std::string_view stored;
  if (!text.empty()) {
    std::memcpy(textArena_.data() + textUsed_, text.data(), text.size());
    stored = std::string_view(textArena_.data() + textUsed_, text.size());
    textUsed_ += text.size();
  }
  drawn_.push_back(GuiDrawn{kind, stored, colour, fontSize, min, size});
}

// Places the text at the ImGui window's layout cursor, so successive labels stack downwards,
// kLabelSpacing apart.
void Gui::label(std::string_view text, const GuiLabelStyle& style) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::label is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  GuiColour colour = style.textColour * colour_;
  ImFont* font = fontFor(style.fontSize);
  ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, packed(colour));
  // Passing both ends means the text needs no terminating zero, and a percent sign in it is not
  // read as a format.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  // These calls describe the last item submitted, so they must follow the text before another item
  // is added.
  ImVec2 min = ImGui::GetItemRectMin();
  ImVec2 size = ImGui::GetItemRectSize();
  record(GuiDrawn::Kind::Label, text, colour, font->FontSize, Vec2(min.x, min.y), Vec2(size.x, size.y));
}

void Gui::text(Vec2 topLeft, std::string_view text, GuiColour colour, float fontSize) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::text is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  GuiColour tinted = colour * colour_;
  const float pixels = textPixels(fontSize);
  ImFont* font = scaledFontFor(pixels);
  // Drawing straight into the draw list leaves the layout cursor alone, so text placed here does
  // not push later labels down.
  ImGui::GetWindowDrawList()->AddText(font, pixels, ImVec2(topLeft.x, topLeft.y), packed(tinted), text.data(),
                                      text.data() + text.size());
  // The huge width limit and zero wrap width measure the text uncut and unwrapped; line breaks in
  // it still add height.
  ImVec2 size = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, text.data(), text.data() + text.size());
  record(GuiDrawn::Kind::Text, text, tinted, pixels, topLeft, Vec2(size.x, size.y));
}

void Gui::fillRect(Vec2 topLeft, Vec2 size, GuiColour colour) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::fillRect is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  GuiColour tinted = colour * colour_;
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(topLeft.x, topLeft.y),
                                            ImVec2(topLeft.x + size.x, topLeft.y + size.y), packed(tinted));
  record(GuiDrawn::Kind::Rect, {}, tinted, 0.0f, topLeft, size);
}

// Blends from left to right when across is set, otherwise from top to bottom.
void Gui::fillGradient(Vec2 topLeft, Vec2 size, GuiColour from, GuiColour to, bool across) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::fillGradient is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  const ImU32 a = packed(from * colour_), b = packed(to * colour_);
  // Corners clockwise from the top left.
  ImGui::GetWindowDrawList()->AddRectFilledMultiColor(ImVec2(topLeft.x, topLeft.y),
                                                      ImVec2(topLeft.x + size.x, topLeft.y + size.y), a,
                                                      across ? b : a, b, across ? a : b);
  // A record holds one colour, so the more opaque end stands for the gradient, and `from` wins a
  // tie: alphas 0.8 and 0.2 record `from`.
  record(GuiDrawn::Kind::Rect, {}, (from.a >= to.a ? from : to) * colour_, 0.0f, topLeft, size);
}

void Gui::fillCircle(Vec2 centre, float radius, GuiColour colour, float outline, GuiColour outlineColour) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::fillCircle is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  GuiColour tinted = colour * colour_;
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddCircleFilled(ImVec2(centre.x, centre.y), radius, packed(tinted));
  // A segment count of 0 lets ImGui choose one from the radius. An outline of 0 or less draws no
  // ring.
  if (outline > 0.0f)
    list->AddCircle(ImVec2(centre.x, centre.y), radius, packed(outlineColour * colour_), 0, outline);
  // The box covers the radius without the outline: centre (50, 40) and radius 10 give corner (40,
  // 30) and size 20 by 20.
  record(GuiDrawn::Kind::Circle, {}, tinted, 0.0f, centre - Vec2(radius, radius),
         Vec2(2.0f * radius, 2.0f * radius));
}

// Finds the named image or adds an empty one. Entries are allocated separately, so a returned
// reference stays good when images_ grows.
GuiImage& Gui::image(std::string_view name) {
  for (auto& entry : images_) {
    if (entry->name == name) return entry->image;
  }
  images_.push_back(std::make_unique<NamedImage>(NamedImage{std::string(name), {}}));
  return images_.back()->image;
}

const GuiImage* Gui::findImage(std::string_view name) const {
  for (const auto& entry : images_) {
    if (entry->name == name) return &entry->image;
  }
  return nullptr;
}

void Gui::drawImage(Vec2 topLeft, Vec2 size, std::string_view name, GuiColour tint) {
  ENGINE_ASSERT(world_.inGuiPass(), "Gui::drawImage is called from a component's onGui hook only");
  if (!frameOpen_) openFrame();
  ContextScope scope(context_);
  GuiColour tinted = tint * colour_;
  const GuiImage* picture = findImage(name);
  // An unknown name or a texture of 0 draws nothing, yet the record below is still made with the
  // requested rectangle.
  if (picture && picture->texture != 0) {
    ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(picture->texture),
                                         ImVec2(topLeft.x, topLeft.y),
                                         ImVec2(topLeft.x + size.x, topLeft.y + size.y), ImVec2(0.0f, 0.0f),
                                         ImVec2(1.0f, 1.0f), packed(tinted));
  }
  record(GuiDrawn::Kind::Image, name, tinted, 0.0f, topLeft, size);
}

// Uses the same size rule, font and limits as text(), so the result matches the size text()
// records. It opens no frame and does not ask for a GUI pass.
Vec2 Gui::textSize(std::string_view text, float fontSize) const {
  ContextScope scope(context_);
  const float pixels = textPixels(fontSize);
  ImFont* font = scaledFontFor(pixels);
  ImVec2 size = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, text.data(), text.data() + text.size());
  return Vec2(size.x, size.y);
}

float Gui::textPixels(float fontSize) { return fontSize > 0.0f ? fontSize : kDefaultFontSize; }

// Glyphs are scaled from the loaded font at or above the size where there is one: shrinking keeps
// them crisper than enlarging.
ImFont* Gui::scaledFontFor(float pixels) const {
  return pixels > kDefaultFontSize ? largeFont_ : defaultFont_;
}

}  // namespace engine
