/*
 * Turns sound files into OpenAL buffers and looks after the sources that play them. GetBuffer
 * searches the loaded records by name and falls back to LoadSound, which picks a decoder and
 * records the buffer only once it is filled. Update is the other half: it removes finished
 * sources, then refreshes those that remain.
 */
#include "engine/sound/KESoundManager.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/core/KELog.h"
#include "engine/sound/KESoundSource.h"

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const int kBigEndian = 1;
#else
const int kBigEndian = 0;
#endif

// Reads a file ALUT understands into the buffer; false when it cannot.
bool FillFromWav(ALuint buffer, const std::string &file) {
    ALenum format = 0;
    void *data = nullptr;
    ALsizei size = 0, frequency = 0;
    ALboolean loop = AL_FALSE;
    std::string name = file;  // ALUT takes a writable name
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(reinterpret_cast<ALbyte *>(&name[0]), &format, &data, &size, &frequency, &loop);
    if (!data) return false;
    // Drops any error left by earlier calls, so the check at the end reports only on this upload.
    alGetError();
    alBufferData(buffer, format, data, size, frequency);
    // alBufferData has copied the samples by now, so ALUT's memory can go whether or not the
    // upload worked.
    alutUnloadWAV(format, data, size, frequency);
#pragma GCC diagnostic pop
    return alGetError() == AL_NO_ERROR;
}

bool FillFromOgg(ALuint buffer, const std::string &file) {
    std::vector<char> samples;
    int format = 0, frequency = 0;
    if (!KESoundManager::LoadOgg(file, samples, format, frequency)) return false;
    alGetError();
    alBufferData(buffer, format, samples.data(), ALsizei(samples.size()), frequency);
    return alGetError() == AL_NO_ERROR;
}

}  // namespace

bool KESoundManager::Add(KESoundSource *source) {
    // With 126 sources registered one more is accepted, making 127; the next is refused.
    if (int(sources.size()) >= kMaxSources) {
        KELog("Sound error, reached source max of %d\n", kMaxSources);
        return false;
    }
    sources.push_back(source);
    return true;
}

unsigned int KESoundManager::GetBuffer(const std::string &file) {
    // Failed loads leave no record here, so asking for such a file again repeats the whole
    // attempt.
    for (const Buffer &record : buffers)
        if (record.file == file) return record.buffer;
    return LoadSound(file);
}

unsigned int KESoundManager::LoadSound(const std::string &file) {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // Failing to get a buffer name ends the process, whereas a file that cannot be loaded only
    // yields kNoBuffer.
    if (alGetError() != AL_NO_ERROR) {
        KELog("Error creating sound buffer:%s\n", file.c_str());
        std::exit(1);
    }
    bool filled = false;
    if (file.find(".wav") != std::string::npos) {
        filled = FillFromWav(buffer, file);
        if (!filled) KELog("Couldn't load sound: %s\n", file.c_str());
    } else if (file.find(".ogg") != std::string::npos) {
        filled = FillFromOgg(buffer, file);
    } else {
        KELog("Unknown sound format\n");
    }
    if (!filled) {
        // The name was generated before the file was tried, so it has to be given back on failure.
        alDeleteBuffers(1, &buffer);
        return kNoBuffer;
    }
    buffers.push_back(Buffer{file, buffer});
    KELog("Loaded sound: %s\n", file.c_str());
    return buffer;
}

bool KESoundManager::LoadOgg(const std::string &path, std::vector<char> &samples, int &format,
                             int &frequency) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::cerr << "Cannot open " << path << " for reading..." << std::endl;
        return false;
    }
    OggVorbis_File stream;
    // Once ov_open succeeds the stream owns the file, and from then on ov_clear closes it instead
    // of fclose.
    if (ov_open(file, &stream, nullptr, 0) != 0) {
        std::fclose(file);  // vorbisfile leaves a file it refused open
        std::cerr << "Error opening " << path << " for decoding..." << std::endl;
        return false;
    }
    const vorbis_info *info = ov_info(&stream, -1);
    format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    frequency = int(info->rate);
    char chunk[32768];
    for (;;) {
        int section = 0;
        // Asks for signed samples of 2 bytes each. A call may return less than a full chunk, so
        // only the returned byte count is appended. One second of 44100 Hz stereo is 176400 bytes
        // and takes at least six passes.
        const long got = ov_read(&stream, chunk, sizeof(chunk), kBigEndian, 2, 1, &section);
        // Any negative result, a gap in the data included, abandons the file; samples keeps what
        // was decoded before it.
        if (got < 0) {
            ov_clear(&stream);
            std::cerr << "Error decoding " << path << "..." << std::endl;
            return false;
        }
        if (got == 0) break;
        samples.insert(samples.end(), chunk, chunk + got);
    }
    ov_clear(&stream);  // also closes the file
    return true;
}

void KESoundManager::Update() {
    for (auto it = sources.begin(); it != sources.end();) {
        KESoundSource *source = *it;
        // A source that was never played is in the initial state and a paused one is not stopped,
        // so both stay.
        if (source->started && source->GetState() == AL_STOPPED) {
            // erase gives the next position, which keeps the loop valid. The AL source must go
            // before the object, since its name is read from there.
            it = sources.erase(it);
            alDeleteSources(1, &source->source);
            delete source;
        } else {
            ++it;
        }
    }
    for (KESoundSource *source : sources) source->Update();
}
