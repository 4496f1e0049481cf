#ifndef KE_ERROR_REPORTER_H
#define KE_ERROR_REPORTER_H

// The per-step OpenGL and OpenAL error check.
class KEErrorReporter {
public:
    // Logs one pending GL error ("GL Error:%s\n") and one AL error ("AL Error:%x\n").
    // The AL error is fetched only while an OpenAL context is current.
    void Report();

    // The text of a GL error code: GLU's name, or the code as a number when GLU has none.
    static const char *GLErrorText(unsigned int code, char *buffer, int size);
};

#endif
