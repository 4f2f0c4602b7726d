/*
 * Checks how pictures are read from memory, and what materials and sprite renderers do when a
 * picture is good, damaged or absent. The bytes come from a shipped PNG, used whole, cut short or
 * with an altered header. They go either straight to Texture::fromMemory or into the temporary
 * asset folder, where components find them by name. Problems are read back from the error text,
 * the material or a captured console sink.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace engine;
using ::testing::HasSubstr;

namespace {

std::string shippedPicture(const char* name) {
    // Binary mode keeps the bytes as they are on platforms that translate line endings. A file
    // that cannot be opened gives an empty string, not an error.
    std::ifstream in(std::string(RIDGELINE_SOURCE_DIR) + "/assets/textures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG whose header claims `width` x `height` (the rest of the file is the shipped picture's).
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = shippedPicture("Rock.png");
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first, after the 8-byte signature and the length and type of the first chunk. For 9000,
    // which is 0x2328, the loop writes 00 00 23 28. The chunk's checksum stays as it was, so the
    // size has to be refused before any checksum complaint.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

class TextureTest : public testing_support::AssetFolderFixture {
protected:
    TextureTest() : AssetFolderFixture({"textures", "materials"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        Console::addSink(sink);
    }
    void TearDown() override {
        // The console and the decode switch are shared beyond this fixture, so both are put back
        // for the tests that follow.
        Console::removeSink(sink);
        Texture::setDecodePixels(false);
        AssetFolderFixture::TearDown();
    }
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

TEST_F(TextureTest, BadPicturesAreRefusedWithWhatIsWrong) {
    const std::string rock = shippedPicture("Rock.png");
    // Stops here if the shipped picture was not read, since the cut cases below are made from it.
    ASSERT_GT(rock.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The 40-byte case holds the whole PNG header, which ends at byte 33, but not the picture
    // data. 8193 is the first side over the limit. The JPEG case passes its length of 11, because
    // a string built from a bare literal would end at the first zero byte, here the fifth.
    const Case cases[] = {
        {"empty", "", "the picture file is empty"},
        {"text", "name: not a picture\n", "not a PNG or JPEG picture"},
        {"wav", "RIFF\x24\x00\x00\x00WAVEfmt ", "not a PNG or JPEG picture"},
        {"cut", rock.substr(0, rock.size() / 2), "truncated"},
        {"header only", rock.substr(0, 40), "truncated"},
        {"too wide", pngClaiming(9000, 16), "9000 x 16 pixels; at most 8192 a side"},
        {"too tall", pngClaiming(16, 8193), "at most 8192 a side"},
        {"jpeg cut", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11), "picture"},
    };
    // Reading only the header must refuse the same files with the same words as full decoding.
    for (const bool decode : {false, true})
        for (const Case& c : cases) {
            // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
            std::string error;
            EXPECT_FALSE(Texture::fromMemory(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), decode, error))
                << c.name;
            EXPECT_THAT(error, HasSubstr(c.message)) << c.name << (decode ? " (decoding)" : "");
        }
}

TEST_F(TextureTest, HeadlessReadsKeepTheSizeAndDecodeNothing) {
    const std::string rock = shippedPicture("Rock.png");
    std::string error;
    auto header = Texture::fromMemory(reinterpret_cast<const std::uint8_t*>(rock.data()), rock.size(), false, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->width(), 128);
    EXPECT_TRUE(header->pixels().empty());
    auto whole = Texture::fromMemory(reinterpret_cast<const std::uint8_t*>(rock.data()), rock.size(), true, error);
    ASSERT_TRUE(whole) << error;
    // Four bytes are kept for each pixel even though the picture has no alpha: 128 x 128 x 4 =
    // 65536.
    EXPECT_EQ(whole->pixels().size(), 128u * 128u * 4u);
    EXPECT_FALSE(whole->hasAlpha());
}

TEST_F(TextureTest, MaterialWithAMissingOrBadPictureLoadsWithTheStandInAndSaysWhy) {
    write("textures/Broken.png", shippedPicture("Rock.png").substr(0, 300));
    write("textures/Good.png", shippedPicture("Rock.png"));
    // The material gives a bare name, which is looked up as textures/Broken.png.
    write("materials/Broken.yaml", "mainTexture: Broken\n");
    write("materials/Missing.yaml", "mainTexture: Nowhere\n");
    write("materials/Good.yaml", "mainTexture: Good\nmainTextureScale: [4, 4]\nfilterMode: Point\n");
    for (const char* name : {"Broken", "Missing"}) {
        auto m = db->load<Material>(std::string("materials/") + name + ".yaml");
        ASSERT_TRUE(m) << name;
        EXPECT_TRUE(m->mainTexturePicture()->isStandIn()) << name;
        EXPECT_THAT(m->pictureProblem(), HasSubstr(name[0] == 'B' ? "Broken.png: the picture file is truncated"
                                                                  : "no asset at \"textures/Nowhere.png\""));
    }
    // One message for each of the two faulty materials; asking for the picture and the problem
    // adds none. This is counted before the good material loads.
    EXPECT_EQ(sink->messages().size(), 2u);
    auto good = db->load<Material>("materials/Good.yaml");
    ASSERT_TRUE(good);
    EXPECT_FALSE(good->mainTexturePicture()->isStandIn());
    EXPECT_EQ(good->mainTexturePicture()->assetPath(), "textures/Good.png");
    EXPECT_EQ(good->filterMode, TextureFilter::Point);
    EXPECT_EQ(good->mainTextureScale().x, 4.0f);
}

TEST_F(TextureTest, SpriteNamesAPictureOnlyWhenTheFileIsThere) {
    write("textures/Footprint.png", shippedPicture("Rock.png"));
    write("textures/Torn.png", shippedPicture("Rock.png").substr(0, 200));
    auto& sprite = world->createObject("Step").addComponent<SpriteRenderer>();
    sprite.sprite = "Footprint";
    ASSERT_TRUE(sprite.picture());
    EXPECT_EQ(sprite.picture()->assetPath(), "textures/Footprint.png");
    sprite.sprite = "ui/Footprint"; // a name with no picture behind it: drawn as its tint, quietly
    EXPECT_FALSE(sprite.picture());
    sprite.sprite = "Torn";
    ASSERT_TRUE(sprite.picture());
    EXPECT_TRUE(sprite.picture()->isStandIn());
    EXPECT_TRUE(sink->contains("sprite renderer on '/Step': "));
    EXPECT_TRUE(sink->contains("textures/Torn.png: the picture file is truncated"));
}

} // namespace
