// The .obj loader and the model cache, without an OpenGL context: what a file
// turns into (positions, texture coordinates, faces, box, normals), and that
// damaged files load without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/rendering/KEModel.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEResourceManager.h"

namespace {

const std::string kFixtures = std::string(KE_TEST_FIXTURES) + "/obj/";

KEModel Parse(const std::string &text, float scale = 100.0f) {
    KEModel model;
    model.ParseObj(text.data(), text.size(), scale);
    return model;
}

void ExpectVector(const KEVector3 &v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

struct FaceCase {
    const char *line;
    int vertices[3];
    int texCoords[3];
};

// Three positions and three texture coordinates, then the face line.
const char *kCorners = "v 0 0 0\nv 100 0 0\nv 0 0 100\nv 5 5 5\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n";

// A model cache of its own; the models it made go with it (a cache never
// deletes its models while the game runs).
class ModelCache : public ::testing::Test {
protected:
    KEModelCache cache;
    ~ModelCache() override {
        for (auto &entry : cache.models) delete entry.second;
    }
};

}  // namespace

TEST(ObjLoader, VertexIsScaledAndTurnedHalfAboutTheVertical) {
    const KEModel model = Parse("v 1 2 3\n");
    ASSERT_EQ(model.positions.size(), 1u);
    ExpectVector(model.positions[0], -1.0f, 2.0f, -3.0f);
    ExpectVector(model.boundsMin, -1.0f, 0.0f, -3.0f);  // the box holds the origin
    ExpectVector(model.boundsMax, 0.0f, 2.0f, 0.0f);
    EXPECT_EQ(model.scale, 100.0f);
    ExpectVector(Parse("v 100 200 300\n", 1.0f).positions[0], -1.0f, 2.0f, -3.0f);
}

TEST(ObjLoader, BoxHoldsTheOriginAndEveryVertex) {
    const KEModel model = Parse("v 5 6 7\nv 8 9 10\n");
    ExpectVector(model.boundsMin, -8.0f, 0.0f, -10.0f);
    ExpectVector(model.boundsMax, 0.0f, 9.0f, 0.0f);
    const KEModel empty = Parse("");
    ExpectVector(empty.boundsMin, 0, 0, 0);
    ExpectVector(empty.boundsMax, 0, 0, 0);
}

TEST(ObjLoader, TextureCoordinatesOfBothForms) {
    const KEModel model = Parse("vt 0.25 0.75\nvt 0.25 0.75 0.5\n");
    ASSERT_EQ(model.texCoords.size(), 2u);
    EXPECT_FLOAT_EQ(model.texCoords[0].u, -0.25f);  // the two-value form negates u
    EXPECT_FLOAT_EQ(model.texCoords[0].v, 0.25f);
    EXPECT_FLOAT_EQ(model.texCoords[0].w, 0.0f);
    EXPECT_FLOAT_EQ(model.texCoords[1].u, 0.25f);
    EXPECT_FLOAT_EQ(model.texCoords[1].v, 0.25f);
    EXPECT_FLOAT_EQ(model.texCoords[1].w, 0.5f);
}

TEST(ObjLoader, EachFaceForm) {
    const FaceCase cases[] = {
        {"f 1/1/9 2/2/9 3/3/9", {1, 2, 3}, {1, 2, 3}},
        {"f 1/1/9 2/2/9 3/3/9 4/4/9", {1, 2, 3}, {1, 2, 3}},  // a fourth corner is dropped
        {"f 3//1 2//1 1//1", {3, 2, 1}, {-1, -1, -1}},
        {"f 1/4 3/2 2/1", {1, 3, 2}, {4, 2, 1}},
        {"f 1 2 3", {1, 2, 3}, {-1, -1, -1}},
        {"f 1 2 3 4", {1, 2, 3}, {-1, -1, -1}},
        {"f\t1  2\t3", {1, 2, 3}, {-1, -1, -1}},  // a blank matches any run of white space
    };
    for (const FaceCase &c : cases) {
        SCOPED_TRACE(c.line);
        const KEModel model = Parse(std::string(kCorners) + c.line + "\n");
        ASSERT_EQ(model.faces.size(), 1u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(model.faces[0].vertices[i], c.vertices[i]);
            EXPECT_EQ(model.faces[0].texCoords[i], c.texCoords[i]);
        }
    }
}

TEST(ObjLoader, LinesOfNoKnownFormAreSkipped) {
    const char *lines[] = {"# comment 1 2 3", "vn 0 1 0", "g group", "s 1", "usemtl x", "o thing",
                           " v 1 2 3", "f 1/2 3", "f 1 / 2 3", "v 1 2", "vt 1", "", "\r"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        const KEModel model = Parse(std::string("v 1 1 1\nv 2 2 2\nv 3 3 3\n") + line + "\n");
        EXPECT_EQ(model.positions.size(), 3u);
        EXPECT_TRUE(model.texCoords.empty());
        EXPECT_TRUE(model.faces.empty());
    }
}

TEST(ObjLoader, FacesMayNameEntriesThatComeLater) {
    const KEModel model = Parse("f 1/1 2/2 3/3\nv 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\n");
    ASSERT_EQ(model.faces.size(), 1u);
    EXPECT_EQ(model.faces[0].texCoords[2], 3);
}

TEST(ObjLoader, NormalOfASharedVertexIsTheLaterFacesAndUnusedOnesStayZero) {
    // Face 1 lies in the x-z plane, face 2 in the x-y plane; both use vertex 1.
    const KEModel model = Parse("v 0 0 0\nv 0 0 100\nv 100 0 0\nv 0 100 0\nv 9 9 9\nf 1 2 3\nf 1 3 4\n");
    ASSERT_EQ(model.normals.size(), model.positions.size());
    // Turned half about y: face 1 (0,0,0) (0,0,-1) (-1,0,0) faces up, face 2 (0,0,0) (-1,0,0) (0,1,0) faces -z.
    ExpectVector(model.normals[1], 0.0f, 1.0f, 0.0f);
    ExpectVector(model.normals[0], 0.0f, 0.0f, -1.0f);
    ExpectVector(model.normals[2], 0.0f, 0.0f, -1.0f);
    ExpectVector(model.normals[4], 0.0f, 0.0f, 0.0f);
}

TEST(ObjLoader, FacesWithoutAUsableNormalKeepTheNormalsOfOtherFaces) {
    // Vertices 1 to 3 make a good face that faces up once turned; 4 to 6 lie on
    // a line; 7 to 9 are so far apart that the cross product overflows; 10 to 12
    // give a cross product whose parts fit a float but whose length does not.
    const std::string vertices =
        "v 0 0 0\nv 0 0 100\nv 100 0 0\n"
        "v 0 0 0\nv 100 0 0\nv 200 0 0\n"
        "v 0 0 0\nv 1e37 0 0\nv 0 0 1e37\n"
        "v 0 0 0\nv 1.8e19 0 0\nv 0 1.8e19 1.8e19\n";
    struct Case {
        const char *faces;
        bool goodFaceKept;  // vertices 1 to 3 carry the good face's normal, else (0, 0, 0)
    } cases[] = {
        {"f 4 5 6\n", false},           // corners on a line
        {"f 1 2 2\n", false},           // a corner named twice
        {"f 7 8 9\nf 10 11 12\n", false},  // huge corners
        {"f 1 2 3\nf 1 2 2\n", true},  // no area, after a good face sharing its corners
        {"f 1 2 3\nf 3 1 3\n", true},
        {"f 1 2 3\nf 1 5 6\n", true},  // collinear, sharing corner 1 with the good face
        {"f 1 2 3\nf 1 8 9\n", true},
        {"f 1 2 3\nf 1 11 12\n", true},
        {"f 4 5 6\nf 1 2 3\n", true},  // the good face after one of no area
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faces);
        const KEModel model = Parse(vertices + c.faces);
        ASSERT_EQ(model.normals.size(), 12u);
        for (size_t i = 0; i < model.normals.size(); ++i) {
            const bool good = c.goodFaceKept && i < 3;
            ExpectVector(model.normals[i], 0.0f, good ? 1.0f : 0.0f, 0.0f);
        }
    }
}

TEST(ObjLoader, BadVertexIndicesDropTheFaceAndBadTextureIndicesLoseTheirCoordinates) {
    struct Case {
        const char *line;
        size_t faces;
        int firstTexCoord;
    } cases[] = {
        {"f 0 1 2", 0, 0},           {"f 1 -1 2", 0, 0},          {"f 1 2 5", 0, 0},
        {"f 1 2 99999999999", 0, 0}, {"f 1 2 -99999999999", 0, 0}, {"f 1/1 2/2 3/3", 1, 1},
        {"f 1/1 2/0 3/3", 1, -1},    {"f 1/1 2/-2 3/3", 1, -1},   {"f 1/1 2/2 3/5", 1, -1},
        {"f 1/5/1 2/1/1 3/1/1", 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const KEModel model = Parse(std::string("v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n") + c.line);
        ASSERT_EQ(model.faces.size(), c.faces);
        if (c.faces) {
            EXPECT_EQ(model.faces[0].texCoords[0], c.firstTexCoord);
            EXPECT_EQ(model.faces[0].texCoords[1], c.firstTexCoord == -1 ? -1 : 2);
        }
    }
}

TEST(ObjLoader, NumbersThatAreNotFiniteReadAsZero) {
    const KEModel model = Parse("v nan inf -inf\nv 1e39 2 -1e39\nvt nan 0.5 inf\n");
    ASSERT_EQ(model.positions.size(), 2u);
    ExpectVector(model.positions[0], 0.0f, 0.0f, 0.0f);
    ExpectVector(model.positions[1], 0.0f, 2.0f, 0.0f);
    EXPECT_EQ(model.texCoords[0].u, 0.0f);
    EXPECT_EQ(model.texCoords[0].w, 0.0f);
    EXPECT_TRUE(std::isfinite(model.boundsMax.y));
}

TEST(ObjLoader, LongLinesAreReadWholeWithNoTailTakenForANewLine) {
    // A comment whose tail beyond 254 characters looks like a vertex and a face.
    const std::string padding(300, 'x');
    const KEModel model = Parse("# " + padding + "v 1 2 3\n" + "v 4 5 6" + std::string(5000, ' ') + "7 8 9\n" +
                                "v 1 1 1\nv 2 2 2\nf 1 2 3" + std::string(1000, ' ') + "\n# " + padding + "f 1 2 3\n");
    ASSERT_EQ(model.positions.size(), 3u);
    ExpectVector(model.positions[0], -4.0f, 5.0f, -6.0f);  // read as one line: 7 8 9 is ignored
    EXPECT_EQ(model.faces.size(), 1u);
}

TEST(ObjLoader, BytesOfAnyKindLoadWithoutHarm) {
    const std::string nul("v 1 2 3\0f 1 1 1\nv 4 5 6\n", 24);
    const KEModel model = Parse(nul);
    EXPECT_EQ(model.positions.size(), 2u);
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise.push_back(char((i * 7919) & 0xFF));
    const KEModel noisy = Parse(noise);
    EXPECT_EQ(noisy.normals.size(), noisy.positions.size());
}

TEST(ObjLoader, FilesWithAndWithoutAFinalLineFeedOrWithCarriageReturnsLoadAlike) {
    KEModel with, without, crlf;
    testing::internal::CaptureStdout();
    EXPECT_EQ(with.LoadObj(kFixtures + "square", 100.0f), 1);
    EXPECT_EQ(without.LoadObj(kFixtures + "square-no-final-newline", 100.0f), 1);
    EXPECT_EQ(crlf.LoadObj(kFixtures + "crlf", 100.0f), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Loaded model: " + kFixtures + "square.obj\n"), std::string::npos);
    ASSERT_EQ(with.faces.size(), 2u);
    ASSERT_EQ(without.faces.size(), 2u);
    EXPECT_EQ(without.faces[1].texCoords[1], with.faces[1].texCoords[1]);
    EXPECT_EQ(with.positions.size(), without.positions.size());
    EXPECT_EQ(crlf.faces.size(), 1u);
    // Without an OpenGL context nothing of GL is made yet; drawing is harmless.
    EXPECT_EQ(with.displayList, 0u);
    EXPECT_EQ(with.texture, nullptr);
    with.Draw();
}

TEST(ObjLoader, EmptyFileGivesAnEmptyModel) {
    KEModel model;
    testing::internal::CaptureStdout();
    EXPECT_EQ(model.LoadObj(kFixtures + "empty", 1.0f), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(model.positions.empty());
    EXPECT_TRUE(model.faces.empty());
}

TEST_F(ModelCache, SameNameAndScaleGiveOneModelAndOtherScalesAnother) {
    KEModel *a = nullptr, *b = nullptr, *c = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.Get(&a, kFixtures + "square", 1.0f), 1);
    EXPECT_EQ(cache.Get(&b, kFixtures + "square", 1.0f), 0);
    EXPECT_EQ(cache.Get(&c, kFixtures + "square", 2.0f), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FLOAT_EQ(c->positions[1].x, 2.0f * a->positions[1].x);
    EXPECT_EQ(cache.loads, 2);
    EXPECT_EQ(cache.lookups, 3);
    EXPECT_EQ(cache.models.count(kFixtures + "square1.000000"), 1u);
    EXPECT_EQ(cache.models.count(kFixtures + "square2.000000"), 1u);
}

TEST_F(ModelCache, MissingFileLogsOnceAndGivesTheSameEmptyModel) {
    KEModel *first = nullptr, *second = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.Get(&first, kFixtures + "missing", 1.0f), 1);
    EXPECT_EQ(cache.Get(&second, kFixtures + "missing", 1.0f), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "error: .obj file not found: " + kFixtures + "missing.obj\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->faces.empty());
    EXPECT_EQ(first->displayList, 0u);
    ExpectVector(first->boundsMax, 0, 0, 0);
    first->Draw();
}

TEST_F(ModelCache, PreloadKeysByTheNameAloneAtScaleOne) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.Preload(kFixtures + "square"), 1);
    EXPECT_EQ(cache.Preload(kFixtures + "square"), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(cache.models.count(kFixtures + "square"), 1u);
    EXPECT_EQ(cache.models[kFixtures + "square"]->scale, 1.0f);
    EXPECT_EQ(cache.lookups, 2);
    EXPECT_EQ(cache.loads, 1);
}

TEST_F(ModelCache, LoadModelUsesTheResourceManagersCache) {
    KEModel *model = nullptr;
    testing::internal::CaptureStdout();
    LoadModel(&model, kFixtures + "square", 3.0f);
    testing::internal::GetCapturedStdout();
    KEModelCache *cache = KEResourceManager::Instance()->modelCache;
    EXPECT_EQ(cache->models[kFixtures + "square3.000000"], model);
}
