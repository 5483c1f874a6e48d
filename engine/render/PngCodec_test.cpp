/*
 * Tests PngCodec on small textures encoded in memory, through direct decoding, deferred decoding
 * and the Resources loader, then a few rules of Texture itself. Damaged input is made by cutting
 * an encoded file short or by building a bare header with PngHeader. Where logged errors are
 * counted, a LogCapture is created before the calls that log them. The deferred tests depend on
 * order: residency is checked before the first pixel access, because that access triggers the
 * decode.
 */
#include "engine/render/PngCodec.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace easel {
namespace {

// Compares stored bytes with stored bytes, so the rounding of alpha 0.5 to 8 bits happens before
// the trip and cannot cause a difference.
TEST(PngCodecTest, RoundTripsPixelsBottomRowFirst) {
    Texture t("T", 3, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});     // bottom left
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});  // top right
    const auto png = PngCodec::Encode(t);
    ASSERT_TRUE(png);
    const auto back = PngCodec::Decode(png.value(), "Back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value()->pixels(), t.pixels());
}

TEST(PngCodecTest, LoadsThroughResourcesAndRefusesBadFiles) {
    const auto root = std::filesystem::temp_directory_path() / "easel_png_codec_test";
    std::filesystem::create_directories(root / "Masks");
    Texture t("Star", 2, 2);
    t.SetPixel(0, 1, Color::white());  // top left
    // Save returns an optional error, so false means the file was written.
    ASSERT_FALSE(PngCodec::Save(t, root / "Masks/Star.png"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below.
    std::ofstream(root / "Masks/Broken.png") << "not a png";

    LogCapture log;
    PngCodec::RegisterLoader();
    Resources resources({root});
    const auto star = Resources::Load<Texture>("Masks/Star");
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->reloadable());
    EXPECT_EQ(star->name(), "Star");
    EXPECT_EQ(star->GetPixel(0, 1), Color::white());
    // Only the top left pixel was set, so a clear pixel below it shows that the rows were not
    // turned over.
    EXPECT_EQ(star->GetPixel(0, 0), Color::clear());
    EXPECT_TRUE(star->mipmaps());
    EXPECT_EQ(star->wrapMode(), TextureWrapMode::Repeat);
    // The loader throws for this file; the caller must get a null asset and one logged error, not
    // the exception.
    EXPECT_FALSE(Resources::Load<Texture>("Masks/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Masks/Broken.png"), 1);
    std::filesystem::remove_all(root);
}

TEST(PngCodecTest, DecodeOnUseReadsTheHeaderNowAndThePixelsWhenRead) {
    Texture t("T", 3, 2);
    t.SetPixel(2, 0, Color::white());  // bottom right
    const std::string png = PngCodec::Encode(t).value();

    const auto lazy = PngCodec::DecodeOnUse(png, "Lazy");
    ASSERT_TRUE(lazy);
    const Texture& texture = *lazy.value();
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_TRUE(texture.reloadable());
    // Reading size and reloadable() above must not have triggered the decode.
    EXPECT_FALSE(texture.pixelsResident());
    EXPECT_EQ(texture.pixels(), t.pixels());
    EXPECT_TRUE(texture.pixelsResident());
    // Taken after the first decode: releasing the pixels and decoding them again must not count as
    // a change of content.
    const auto version = texture.version();
    texture.ReleasePixels();
    EXPECT_FALSE(texture.pixelsResident());
    EXPECT_EQ(texture.GetPixel(2, 0), Color::white()) << "released pixels decode again, the same";
    EXPECT_EQ(texture.version(), version);

    EXPECT_FALSE(PngCodec::DecodeOnUse("not a png", "Bad"));
}

TEST(PngCodecTest, ABodyThatFailsToDecodeIsLoggedOnceAndDrawnTransparent) {
    Texture t("T", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    std::string png = PngCodec::Encode(t).value();
    png.resize(png.size() / 2);  // the header survives, the image data does not
    LogCapture log;
    const auto lazy = PngCodec::DecodeOnUse(png, "Cut");
    ASSERT_TRUE(lazy) << "only the header is read when loading";
    const Texture& texture = *lazy.value();
    // This first access runs the closure, which fails and returns no pixels; the texture fills in
    // clear ones.
    EXPECT_EQ(texture.GetPixel(3, 3), Color::clear());
    texture.ReleasePixels();
    // Still 1,024 bytes after the release, although the source can no longer supply any.
    EXPECT_EQ(texture.pixels().size(), 16u * 16u * 4u);
    EXPECT_FALSE(texture.reloadable()) << "a failed source is not tried again";
    // One error comes from the codec's closure and one from the texture that got no pixels. A
    // second decode attempt after ReleasePixels would raise the counts.
    EXPECT_EQ(log.Count(LogLevel::Error, "Cut: not a readable PNG"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texture 'Cut'"), 1);
}

// The first bytes of a PNG: signature and header chunk (the decoder does not check chunk sums).
std::string PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t colourType) {
    std::string png = "\x89PNG\r\n\x1a\n";
    const auto be32 = [&](std::uint32_t v) {
        // PNG stores integers with the highest byte first: 8193 becomes 00 00 20 01.
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    };
    // The length of the IHDR data: two 4-byte sizes and the five single bytes after them.
    be32(13);
    png += "IHDR";
    be32(width);
    be32(height);
    // Bit depth 8, the colour type, then zero for compression, filter and interlace.
    png += std::string{char(8), char(colourType), 0, 0, 0};
    be32(0);
    // An empty IEND chunk. The explicit length 12 is needed because the literal starts with a zero
    // byte, which would otherwise end the string at once.
    return png + std::string("\0\0\0\0IEND\0\0\0\0", 12);
}

TEST(PngCodecTest, AHeaderClaimingAHugeImageIsRefusedBeforeAnyPixelIsAllocated) {
    // A few dozen bytes that would otherwise make the deferred texture allocate 4 GB of transparent pixels.
    struct Case {
        std::uint32_t width, height;
        std::uint8_t colourType;  // 0 grey, 6 RGBA
    };
    // The last two cases test one limit each: 8193x1 breaks only the side limit, 4097x4096 only
    // the pixel count.
    for (const Case& c : {Case{32768, 32767, 0}, Case{16383, 16383, 6}, Case{PngCodec::kMaxSide + 1, 1, 6},
                          Case{4097, 4096, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::string png = PngHeader(c.width, c.height, c.colourType);
        for (const auto& result : {PngCodec::Decode(png, "Huge"), PngCodec::DecodeOnUse(png, "Huge")}) {
            ASSERT_FALSE(result);
            // Matching the size message proves that CheckSize refused the image, not a later
            // decoding failure.
            EXPECT_NE(result.error().message.find("Huge: " + std::to_string(c.width) + "x" +
                                                  std::to_string(c.height) + " is too large for a texture"),
                      std::string::npos)
                << result.error().message;
        }
    }
    Texture wide("Wide", PngCodec::kMaxSide, 2);  // the largest side at the edge of the limit still loads
    const auto png = PngCodec::Encode(wide);
    ASSERT_TRUE(png);
    EXPECT_TRUE(PngCodec::Decode(png.value(), "Wide"));
    EXPECT_TRUE(PngCodec::DecodeOnUse(png.value(), "Wide"));
}

// An edit must cut the link to the PNG source; otherwise a release and new decode would bring back
// the old pixel.
TEST(PngCodecTest, EditingALoadedTextureMakesItPlain) {
    Texture t("T", 2, 2, std::vector<std::uint8_t>(16, 255));
    const auto lazy = PngCodec::DecodeOnUse(PngCodec::Encode(t).value(), "Edited");
    ASSERT_TRUE(lazy);
    Texture& texture = *lazy.value();
    // SetPixel is the first access, so it has to decode the whole picture before changing one
    // pixel.
    texture.SetPixel(0, 0, Color::clear());
    EXPECT_FALSE(texture.reloadable());
    texture.ReleasePixels();
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear());
    EXPECT_EQ(texture.GetPixel(1, 1), Color::white()) << "the rest of the decoded picture stays";
}

TEST(TextureTest, PixelAccessIsBoundedAndBadSizesAreLogged) {
    LogCapture log;
    // A 2x2 texture needs 16 bytes; the 3 given are logged as an error and replaced by a full-size
    // buffer.
    Texture t("T", 2, 2, std::vector<std::uint8_t>(3, 0));
    EXPECT_EQ(t.pixels().size(), 16u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texture 'T'"), 1);
    const auto version = t.version();
    // A write outside the texture is ignored and leaves the version alone; a read outside gives
    // clear.
    t.SetPixel(5, 0, Color::white());
    EXPECT_EQ(t.version(), version);
    EXPECT_EQ(t.GetPixel(-1, 0), Color::clear());
    // Channels are clamped to 0..1 before storage, so 2 reads back as 1 and -1 as 0, while 0.5 may
    // move by up to one 8-bit step.
    t.SetPixel(1, 1, {1.f, 0.5f, 2.f, -1.f});
    EXPECT_NE(t.version(), version);
    const Color c = t.GetPixel(1, 1);
    EXPECT_EQ(c.r, 1.f);
    EXPECT_NEAR(c.g, 0.5f, 1.f / 255.f);
    EXPECT_EQ(c.b, 1.f);
    EXPECT_EQ(c.a, 0.f);
}

}  // namespace
}  // namespace easel
