#include "platform/render/Font.h"

#include <array>
#include <cfloat>
#include <system_error>

#include <imgui.h>
#include <imgui_internal.h>

namespace party {

namespace {
// Baked sizes: text is drawn from the nearest one and scaled, so large numbers stay sharp.
constexpr std::array<float, 3> kSizes{20.0f, 40.0f, 80.0f};
// Latin, and the four shapes that tell the players apart: circle, square, triangle, diamond.
constexpr std::array<ImWchar, 11> kGlyphs{0x0020, 0x00FF, 0x25A0, 0x25A0, 0x25B2, 0x25B2,
                                          0x25C6, 0x25C6, 0x25CF, 0x25CF, 0};
}  // namespace

Font::Font(const std::filesystem::path& file)
    : atlas_(std::make_unique<ImFontAtlas>()), shared_(std::make_unique<ImDrawListSharedData>()) {
  std::error_code ec;
  loaded_ = std::filesystem::exists(file, ec);
  for (float size : kSizes) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.SizePixels = size;
    if (loaded_)
      atlas_->AddFontFromFileTTF(file.c_str(), size, &config, kGlyphs.data());
    else
      atlas_->AddFontDefault(&config);
  }
  unsigned char* pixels = nullptr;
  int w = 0;
  int h = 0;
  atlas_->GetTexDataAsAlpha8(&pixels, &w, &h);
  // The renderer tells the atlas apart from other textures by this id.
  atlas_->SetTexID(static_cast<ImTextureID>(this));

  // What a context would set up each frame; we draw without one.
  shared_->Font = atlas_->Fonts[0];
  shared_->FontSize = kSizes[0];
  shared_->CurveTessellationTol = 1.25f;
  shared_->SetCircleTessellationMaxError(0.3f);
  shared_->InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
                          ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
  shared_->TexUvWhitePixel = atlas_->TexUvWhitePixel;
  shared_->TexUvLines = atlas_->TexUvLines;
}

Font::~Font() = default;

ImFont* Font::face(float pixelSize) const {
  for (int i = 0; i < atlas_->Fonts.Size; ++i)
    if (atlas_->Fonts[i]->FontSize >= pixelSize * 0.9f) return atlas_->Fonts[i];
  return atlas_->Fonts.back();
}

glm::vec2 Font::measure(std::string_view text, float pixelSize) const {
  const ImVec2 s = face(pixelSize)->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

}  // namespace party
