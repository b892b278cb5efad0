#include "archive/srgb_profile.h"

#include <cmath>
#include <string>

namespace archive {

namespace {

constexpr int kCurveEntries = 1024;

void u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
void u16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void signature(std::vector<std::uint8_t>& b, std::string_view four) {
  for (const char c : four) b.push_back(static_cast<std::uint8_t>(c));
}
void s15f16(std::vector<std::uint8_t>& b, double v) {
  u32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0))));
}
void pad4(std::vector<std::uint8_t>& b) {
  while (b.size() % 4 != 0) b.push_back(0);
}

struct Xyz {
  double x, y, z;
};
constexpr Xyz kD50{0.9642, 1.0, 0.8249};
// sRGB's primaries as D50 colorants (Bradford), the values of the common sRGB profiles.
constexpr Xyz kRed{0.4360747, 0.2225045, 0.0139322};
constexpr Xyz kGreen{0.3850649, 0.7168786, 0.0971045};
constexpr Xyz kBlue{0.1430804, 0.0606169, 0.7141733};

std::vector<std::uint8_t> xyz_tag(Xyz v) {
  std::vector<std::uint8_t> t;
  signature(t, "XYZ ");
  u32(t, 0);
  s15f16(t, v.x);
  s15f16(t, v.y);
  s15f16(t, v.z);
  return t;
}

std::vector<std::uint8_t> text_tag(std::string_view text) {
  std::vector<std::uint8_t> t;
  signature(t, "text");
  u32(t, 0);
  for (const char c : text) t.push_back(static_cast<std::uint8_t>(c));
  t.push_back(0);
  return t;
}

// textDescriptionType: the ASCII description, no Unicode or ScriptCode form.
std::vector<std::uint8_t> description_tag(std::string_view text) {
  std::vector<std::uint8_t> t;
  signature(t, "desc");
  u32(t, 0);
  u32(t, static_cast<std::uint32_t>(text.size() + 1));
  for (const char c : text) t.push_back(static_cast<std::uint8_t>(c));
  t.push_back(0);
  u32(t, 0);  // Unicode language
  u32(t, 0);  // Unicode count
  u16(t, 0);  // ScriptCode code
  t.push_back(0);
  t.insert(t.end(), 67, 0);
  return t;
}

// The sRGB transfer function: linear near black, a 2.4 power above.
std::vector<std::uint8_t> curve_tag() {
  std::vector<std::uint8_t> t;
  signature(t, "curv");
  u32(t, 0);
  u32(t, kCurveEntries);
  for (int i = 0; i < kCurveEntries; ++i) {
    const double v = static_cast<double>(i) / (kCurveEntries - 1);
    const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    u16(t, static_cast<std::uint32_t>(std::lround(linear * 65535.0)));
  }
  return t;
}

}  // namespace

std::vector<std::uint8_t> srgb_profile() {
  struct Tag {
    std::string_view name;
    std::vector<std::uint8_t> data;  // empty: shares the data of the tag before it
  };
  const Tag tags[] = {
      {"desc", description_tag(kSrgbDescription)},
      {"cprt", text_tag("No copyright, use freely")},
      {"wtpt", xyz_tag(kD50)},
      {"rXYZ", xyz_tag(kRed)},
      {"gXYZ", xyz_tag(kGreen)},
      {"bXYZ", xyz_tag(kBlue)},
      {"rTRC", curve_tag()},
      {"gTRC", {}},
      {"bTRC", {}},
  };
  constexpr std::size_t kTags = std::size(tags);
  const std::size_t tableEnd = 128 + 4 + 12 * kTags;

  // Tag data after the table, each element on a 4-byte boundary.
  std::vector<std::uint8_t> data;
  std::uint32_t offsets[kTags] = {}, sizes[kTags] = {};
  for (std::size_t i = 0; i < kTags; ++i) {
    if (tags[i].data.empty()) {
      offsets[i] = offsets[i - 1];
      sizes[i] = sizes[i - 1];
      continue;
    }
    pad4(data);
    offsets[i] = static_cast<std::uint32_t>(tableEnd + data.size());
    sizes[i] = static_cast<std::uint32_t>(tags[i].data.size());
    data.insert(data.end(), tags[i].data.begin(), tags[i].data.end());
  }
  pad4(data);
  const auto total = static_cast<std::uint32_t>(tableEnd + data.size());

  std::vector<std::uint8_t> p;
  p.reserve(total);
  u32(p, total);
  u32(p, 0);           // preferred CMM
  u32(p, 0x02100000);  // version 2.1
  signature(p, "mntr");
  signature(p, "RGB ");
  signature(p, "XYZ ");
  for (const std::uint32_t v : {2027u, 1u, 1u, 0u, 0u, 0u}) u16(p, v);  // date of the profile
  signature(p, "acsp");
  u32(p, 0);  // platform
  u32(p, 0);  // flags
  u32(p, 0);  // device manufacturer
  u32(p, 0);  // device model
  u32(p, 0);  // attributes
  u32(p, 0);
  u32(p, 0);  // rendering intent: perceptual
  s15f16(p, kD50.x);
  s15f16(p, kD50.y);
  s15f16(p, kD50.z);
  u32(p, 0);  // creator
  p.resize(128, 0);  // profile ID and reserved bytes
  u32(p, kTags);
  for (std::size_t i = 0; i < kTags; ++i) {
    signature(p, tags[i].name);
    u32(p, offsets[i]);
    u32(p, sizes[i]);
  }
  p.insert(p.end(), data.begin(), data.end());
  return p;
}

}  // namespace archive
