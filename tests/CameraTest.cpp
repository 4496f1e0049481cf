/*
 * Checks the camera's starting pose and zoom as plain numbers, then what Apply hands to OpenGL and
 * OpenAL. The tests that need drawing ask for an 800 by 600 window, set the perspective for it,
 * and are skipped when no window can be opened. Each of them calls Apply first and then reads the
 * outcome, either through the matrices the camera has stored or from the OpenAL listener.
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "engine/rendering/KECamera.h"
#include "engine/rendering/KEOverlay.h"
#include "tests/GLTestWindow.h"

TEST(Camera, StartsAboveTheOriginAndZoomsWithoutLimit) {
    KECamera camera;
    EXPECT_EQ(600.0f, camera.eye.y);
    EXPECT_EQ(-1.0f, camera.up.z);
    camera.Zoom(20);
    EXPECT_EQ(580.0f, camera.eye.y);
    camera.Zoom(-40);
    EXPECT_EQ(620.0f, camera.eye.y);
    camera.Zoom(700);
    EXPECT_EQ(-80.0f, camera.eye.y);  // below the ground: not prevented
}

class CameraGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ketest::OpenGLWindow(800, 600)) GTEST_SKIP() << "no display: " << SDL_GetError();
        KESetPerspective(800, 600);
    }
    // Where the camera's last Apply draws a world point, in window pixels (y up).
    static void Project(const KECamera &c, double x, double y, double z, double *wx, double *wy) {
        double wz;
        // Works from the matrices and viewport stored in the camera, so Apply must have run since
        // the last change to the eye. The depth wz is dropped.
        gluProject(x, y, z, c.modelviewDouble, c.projectionDouble, c.viewport, wx, wy, &wz);
    }
};

TEST_F(CameraGL, LooksStraightDownWithMinusZAtTheTop) {
    KECamera camera;
    camera.Apply();
    double x, y;
    Project(camera, 0, 0, 0, &x, &y);
    EXPECT_NEAR(400.0, x, 1e-3);
    EXPECT_NEAR(300.0, y, 1e-3);
    Project(camera, 10, 0, 0, &x, &y);
    EXPECT_GT(x, 400.5);  // +x to the right
    EXPECT_NEAR(300.0, y, 1e-3);
    Project(camera, 0, 0, -10, &x, &y);
    EXPECT_NEAR(400.0, x, 1e-3);
    EXPECT_GT(y, 300.5);  // -z toward the top
    EXPECT_EQ(800, camera.viewport[2]);
    for (int i = 0; i < 16; ++i) {
        // Widening a float to double is exact, so both copies must hold identical values.
        EXPECT_EQ(double(camera.modelview[i]), camera.modelviewDouble[i]);
        EXPECT_EQ(double(camera.projection[i]), camera.projectionDouble[i]);
    }
}

TEST_F(CameraGL, PanMovesTheTargetWithTheEye) {
    KECamera camera;
    camera.eye.x = 8;
    camera.Apply();
    EXPECT_EQ(8.0f, camera.target.x);
    // The target sits one unit below the eye, 600 - 1, which keeps the view vertical however far
    // the eye is panned.
    EXPECT_EQ(599.0f, camera.target.y);
    EXPECT_EQ(0.0f, camera.target.z);
    double x, y;
    Project(camera, 8, 0, 0, &x, &y);
    EXPECT_NEAR(400.0, x, 1e-3);
}

TEST_F(CameraGL, ListenerFollowsTheEye) {
    ALCdevice *device = alcOpenDevice(nullptr);  // script/test selects OpenAL's silent output
    if (!device) GTEST_SKIP() << "no OpenAL device";
    ALCcontext *context = alcCreateContext(device, nullptr);
    ASSERT_NE(nullptr, context);
    // Listener calls act on the current context, so it has to be set before Apply.
    alcMakeContextCurrent(context);
    KECamera camera;
    camera.eye = KEVector3(12, 450, -30);
    camera.Apply();
    float x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(12.0f, x);
    EXPECT_EQ(450.0f, y);
    EXPECT_EQ(-30.0f, z);
    // The context is released before it is destroyed, and the device is closed last because it
    // cannot close while it still has a context.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
