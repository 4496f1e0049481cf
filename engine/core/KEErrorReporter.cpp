/*
 * Polls the OpenGL and OpenAL error states on each Report and logs what it finds, turning GL codes
 * into text through GLU with hexadecimal as the fallback.
 */
#include "engine/core/KEErrorReporter.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "engine/core/KELog.h"

const char *KEErrorReporter::GLErrorText(unsigned int code, char *buffer, int size) {
    const GLubyte *name = gluErrorString(code);
    if (name) return reinterpret_cast<const char *>(name);
    std::snprintf(buffer, size_t(size), "0x%x", code);
    return buffer;
}

void KEErrorReporter::Report() {
    // Without a current context every alGetError fails: ask only when one exists.
    const ALenum alError = alcGetCurrentContext() ? alGetError() : AL_NO_ERROR;
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        // Room for 0x, eight hex digits and the terminator, so a 32-bit code is not cut.
        char number[16];
        KELog("GL Error:%s\n", GLErrorText(glError, number, sizeof(number)));
    }
    if (alError != AL_NO_ERROR) KELog("AL Error:%x\n", unsigned(alError));
}
