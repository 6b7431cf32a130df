#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

struct ImFont;
struct ImFontAtlas;
struct ImDrawListSharedData;

namespace party {

inline constexpr const char* kInterfaceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game's font, rasterised at a few sizes into one atlas (white glyphs, alpha coverage),
// with what 2D draw lists need to use it. A missing file falls back to a built-in bitmap font.
class Font {
 public:
  explicit Font(const std::filesystem::path& file = kInterfaceFont);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return loaded_; }
  // The rasterised size that draws best at this pixel size.
  ImFont* face(float pixelSize) const;
  glm::vec2 measure(std::string_view text, float pixelSize) const;

  ImFontAtlas& atlas() { return *atlas_; }
  ImDrawListSharedData& drawData() { return *shared_; }

 private:
  std::unique_ptr<ImFontAtlas> atlas_;
  std::unique_ptr<ImDrawListSharedData> shared_;
  bool loaded_ = false;
};

}  // namespace party
