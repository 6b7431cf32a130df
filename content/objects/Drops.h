#pragma once
#include <array>
#include <string_view>

namespace party {
class Scene;
}

namespace party::content {

// The falling items of the drop level, worst to best.
inline constexpr std::array<std::string_view, 8> kDropTemplates{"Teschio",  "Dinamite",   "Caramella", "Moneta",
                                                                "Orologio", "SaccaSoldi", "Trofeo",    "Gemma"};
inline constexpr std::string_view kNumeroPositivo = "NumeroPositivo";
inline constexpr std::string_view kNumeroNegativo = "NumeroNegativo";
// An item nobody takes lies on the field this long.
inline constexpr float kDropLifeSeconds = 15.0f;
inline constexpr float kPriceTextSeconds = 1.0f;

// The eight items (tag "Drop", small bodies met by contact) and the floating "+N" / "-N" texts.
void addDropTemplates(Scene& scene);

}  // namespace party::content
