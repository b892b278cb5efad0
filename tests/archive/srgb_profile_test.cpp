// The sRGB profile of the output intent: a well-formed ICC display profile, which littleCMS
// (through the Python imaging library) reads and which converts colours as its own sRGB does.
#include "archive/srgb_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/temp_dir.h"

namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& p, std::size_t at) {
  return (std::uint32_t{p[at]} << 24) | (std::uint32_t{p[at + 1]} << 16) | (std::uint32_t{p[at + 2]} << 8) | p[at + 3];
}
std::string four(const std::vector<std::uint8_t>& p, std::size_t at) { return std::string(p.begin() + at, p.begin() + at + 4); }

TEST(SrgbProfile, HeaderAndTagTable) {
  const auto p = archive::srgb_profile();
  ASSERT_GT(p.size(), 128u + 4u);
  EXPECT_EQ(u32(p, 0), p.size());
  EXPECT_EQ(u32(p, 8), 0x02100000u);
  EXPECT_EQ(four(p, 12), "mntr");
  EXPECT_EQ(four(p, 16), "RGB ");
  EXPECT_EQ(four(p, 20), "XYZ ");
  EXPECT_EQ(four(p, 36), "acsp");
  const std::uint32_t tags = u32(p, 128);
  EXPECT_EQ(tags, 9u);
  for (std::uint32_t i = 0; i < tags; ++i) {
    const std::size_t entry = 132 + 12 * i;
    const std::uint32_t offset = u32(p, entry + 4), size = u32(p, entry + 8);
    EXPECT_EQ(offset % 4, 0u) << four(p, entry);
    EXPECT_LE(offset + size, p.size()) << four(p, entry);
  }
}

TEST(SrgbProfile, LittleCmsConvertsAsItsOwnSrgb) {
  REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
  support::TempDir dir;
  support::write_file(dir / "srgb.icc", archive::srgb_profile());
  // Every colour of a 6-level cube and a grey ramp, converted from this profile to littleCMS's
  // built-in sRGB, comes back within one level in each channel.
  const std::string script =
      "import sys\n"
      "from PIL import Image, ImageCms\n"
      "ours = ImageCms.getOpenProfile(sys.argv[1])\n"
      "assert ImageCms.getProfileDescription(ours).strip() == 'sRGB IEC61966-2.1', ImageCms.getProfileDescription(ours)\n"
      "levels = [0, 51, 102, 153, 204, 255]\n"
      "colours = [(r, g, b) for r in levels for g in levels for b in levels] + [(v, v, v) for v in range(256)]\n"
      "im = Image.new('RGB', (len(colours), 1))\n"
      "im.putdata(colours)\n"
      "out = ImageCms.profileToProfile(im, ours, ImageCms.createProfile('sRGB'), renderingIntent=1)\n"
      "worst = max(abs(a - b) for c, d in zip(colours, out.getdata()) for a, b in zip(c, d))\n"
      "print(worst)\n"
      "sys.exit(0 if worst <= 1 else 1)\n";
  support::write_file(dir / "check.py", script);
  const std::string command = "/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + (dir / "srgb.icc").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << support::read_file(dir / "out.txt");
}

}  // namespace
