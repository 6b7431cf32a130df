#pragma once
// The save record's shape in the file, shared by the encoder and the decoder.
#include <array>
#include <string_view>

#include "game/progress/NrbfWriter.h"

namespace party::save {

inline constexpr std::string_view kClassName = "DatiSalvataggio";
// The library that declares the record class; readers take any name.
inline constexpr std::string_view kLibraryName = "party";

inline constexpr std::int32_t kRecordId = 1;
inline constexpr std::int32_t kLibraryId = 2;
inline constexpr std::int32_t kFlagsId = 3;

using nrbf::BinaryType;
using nrbf::PrimitiveType;
inline constexpr std::array<nrbf::TypedMember, 9> kMembers{{
    {"Soldi", BinaryType::Primitive, PrimitiveType::Int32},
    {"Gemme", BinaryType::Primitive, PrimitiveType::Int32},
    {"SkinSbloccate", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"SkinSel", BinaryType::Primitive, PrimitiveType::Int32},
    {"VolMusica", BinaryType::Primitive, PrimitiveType::Single},
    {"VolEffetti", BinaryType::Primitive, PrimitiveType::Single},
    {"Grafica", BinaryType::Primitive, PrimitiveType::Single},
    {"Ping", BinaryType::Primitive, PrimitiveType::Single},
    {"Fps", BinaryType::Primitive, PrimitiveType::Single},
}};

}  // namespace party::save
