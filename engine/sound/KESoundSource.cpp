/*
 * Sets up one OpenAL source per object and hands it to the sound manager, whose Update then calls
 * GetState and Update on it. Gain is read from the preferences once, at construction, while pitch
 * follows the time scale on each update.
 */
#include "engine/sound/KESoundSource.h"

#include <AL/al.h>

#include <cstdlib>

#include "engine/core/KELog.h"
#include "engine/core/KETimer.h"
#include "engine/maths/KEVector3.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/sound/KESoundManager.h"

namespace {

// The game's time scale, which the pitch follows; 1 before the engine has a clock.
float TimeScale() {
    const KETimer *timer = KETimer::Instance();
    return timer ? float(timer->GetTimeScale()) : 1.0f;
}

}  // namespace

KESoundSource::KESoundSource(const std::string &file) : source(0), started(0), followed(nullptr) {
    // Clears older errors, because any error seen after alGenSources ends the process.
    alGetError();
    alGenSources(1, &source);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        KELog("Error creating sound buffer: %s\n", file.c_str());
        KELog("Sound error: %x", unsigned(error));
        std::exit(2);
    }
    KESoundManager *manager = KEResourceManager::Instance()->soundManager;
    const unsigned int buffer = manager->GetBuffer(file);
    // OpenAL caps gain at 1 by default; with the cap at 2, an effectsGain of 1.5 takes full
    // effect.
    alSourcef(source, AL_MAX_GAIN, 2.0f);
    alSourcef(source, AL_GAIN, gPreferences.effectsGain);
    if (buffer != KESoundManager::kNoBuffer) alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_PITCH, TimeScale());
    manager->Add(this);
}

void KESoundSource::Update() {
    // The vector is read through the pointer each time, so it must outlive the source or followed
    // must be set to null first.
    if (followed) alSource3f(source, AL_POSITION, followed->x, followed->y, followed->z);
    alSourcef(source, AL_PITCH, TimeScale());
}

int KESoundSource::GetState() const {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
