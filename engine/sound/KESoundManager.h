#ifndef KE_SOUND_MANAGER_H
#define KE_SOUND_MANAGER_H

#include <list>
#include <string>
#include <vector>

class KESoundSource;

// Sound buffers shared by file name, and the live sources. Owned by the
// resource manager. Needs a current OpenAL context.
class KESoundManager {
public:
    struct Buffer {
        std::string file;     // as passed
        unsigned int buffer;  // OpenAL buffer name
    };

    static constexpr int kMaxSources = 127;
    static constexpr unsigned int kNoBuffer = 0xFFFFFFFFu;  // LoadSound's failure value

    std::list<KESoundSource *> sources;  // in the order added; owned
    std::vector<Buffer> buffers;         // in load order; each stays for the run

    ~KESoundManager() {}  // forgets both lists; deletes no source or AL object

    // Registers a source while fewer than 127 are; otherwise logs "Sound error,
    // reached source max of %d\n" and leaves it to its creator. True when added.
    bool Add(KESoundSource *source);
    // The buffer loaded for the file, loading it on first use; kNoBuffer when it fails.
    unsigned int GetBuffer(const std::string &file);
    // Loads a ".wav" (ALUT) or ".ogg" (vorbisfile) file into a new buffer;
    // kNoBuffer, with a log line and nothing recorded, when it cannot.
    unsigned int LoadSound(const std::string &file);
    // Decodes a whole Ogg Vorbis file to 16-bit native-order PCM; false with a
    // line on standard error when it cannot be opened or decoded.
    static bool LoadOgg(const std::string &path, std::vector<char> &samples, int &format,
                        int &frequency);
    // Once per step: deletes started sources that have stopped, updates the rest.
    void Update();
};

#endif
