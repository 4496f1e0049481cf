#ifndef KE_SOUND_SOURCE_H
#define KE_SOUND_SOURCE_H

#include <string>

class KEVector3;

// One OpenAL source playing a sound file's buffer, registered with the sound
// manager, which deletes its AL source and the object once it has played.
class KESoundSource {
public:
    unsigned int source;        // OpenAL source name
    int started;                // set by whoever plays it; the update removes only started sources
    const KEVector3 *followed;  // position copied to the source each update, or null; not owned

    // Creates the source on the file's buffer (loading it on first use) with
    // the settings' effects gain and the time scale as pitch, and registers it.
    // A file that cannot be loaded leaves the source without a buffer.
    explicit KESoundSource(const std::string &file);
    ~KESoundSource() {}  // the manager deletes the AL source first

    void Update();           // follows the position and the time scale
    int GetState() const;    // AL_SOURCE_STATE
};

#endif
