#include "server/accounts/Names.h"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include "platform/base/Check.h"

namespace party::accounts {

namespace {
constexpr std::size_t kMin = 3;
constexpr std::size_t kMax = 25;

// Code points of valid UTF-8 (shortest form, no surrogates), or -1.
long countCodePoints(std::string_view s) {
  long count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte matches nothing and gives 0.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return -1;
    // The shift keeps just the lead byte's payload: 0x7f >> 2 is 0x1f, five bits, for a two-byte
    // form.
    std::uint32_t cp = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next >> 6) != 2) return -1;
      cp = (cp << 6) | (next & 0x3f);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms fall below the smallest value for their length: C0 80 decodes to 0, under
    // 0x80, and is refused.
    if (cp < kSmallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) return -1;  // control characters
    i += length;
  }
  return count;
}

// Opened once; checking with it from many threads at once is safe.
const USpoofChecker& spoofChecker() {
  static const USpoofChecker* checker = [] {
    UErrorCode e = U_ZERO_ERROR;
    USpoofChecker* c = uspoof_open(&e);
    check(U_SUCCESS(e), "cannot open the confusable-name checker");
    return c;
  }();
  return *checker;
}
icu::UnicodeString unicodeOf(std::string_view name) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), name.size()));
}

// Characters that hide in a name or reorder how it shows, and blanks other than the ASCII space:
// a no-break, ideographic or braille blank passes for a space, or for nothing.
bool hidden(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
         u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT) || (c != ' ' && u_isUWhiteSpace(c)) ||
         (c != ' ' && u_charType(c) == U_SPACE_SEPARATOR) || c == 0x2800;
}

bool looksClean(std::string_view name) {
  const icu::UnicodeString text = unicodeOf(name);
  if (text.isEmpty() || text.char32At(0) == ' ' || text.char32At(text.length() - 1) == ' ') return false;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    if (hidden(text.char32At(i))) return false;
  return true;
}

icu::UnicodeString skeletonOf(const icu::UnicodeString& text) {
  UErrorCode e = U_ZERO_ERROR;
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(&spoofChecker(), 0, text, skeleton, &e);
  check(U_SUCCESS(e), "cannot compute a display name's skeleton");
  return skeleton;
}

}  // namespace

bool validUserName(std::string_view name) {
  // Spelled out rather than isalnum, which follows the locale.
  return name.size() >= kMin && name.size() <= kMax && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

bool validDisplayName(std::string_view name) {
  const long length = countCodePoints(name);
  // looksClean comes last because ICU replaces malformed UTF-8 with U+FFFD instead of rejecting
  // it. The limits count code points, so 25 emoji of four bytes each fit.
  return length >= static_cast<long>(kMin) && length <= static_cast<long>(kMax) && looksClean(name);
}

std::optional<std::string> normalizedDisplayName(std::string_view name) {
  if (countCodePoints(name) < 0) return std::nullopt;
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(e);
  check(U_SUCCESS(e), "cannot load the NFC data");
  std::string out;
  nfc->normalize(unicodeOf(name), e).toUTF8String(out);
  check(U_SUCCESS(e), "cannot normalise a display name");
  if (!validDisplayName(out)) return std::nullopt;
  return out;
}

std::string displayNameKey(std::string_view name) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(e);
  check(U_SUCCESS(e), "cannot load the NFKC case-fold data");
  // The skeleton first, so a letter that looks like another in its own case ("I" beside "l", a
  // Greek capital Zeta beside "Z") meets it before the fold turns them into letters that do not.
  const icu::UnicodeString folded = fold->normalize(skeletonOf(unicodeOf(name)), e);
  check(U_SUCCESS(e), "cannot fold a display name");
  std::string key;
  skeletonOf(folded).toUTF8String(key);
  return key;
}

// Bytes outside A to Z pass unchanged: "Al_X-9" becomes "al_x-9".
std::string nameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace party::accounts
