// The sound layer on OpenAL Soft's silent output: buffers from .wav and .ogg
// files, refused and damaged files, sources and their per-step update.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/maths/KEVector3.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/sound/KESoundManager.h"
#include "engine/sound/KESoundSource.h"

namespace {

// The .ogg samples are ready-made files beside the build's data, while the .wav files are written
// by the tests themselves.
const std::string kOggFolder = std::string(KE_BUILD_DATA) + "/../testdata/sounds/";

// The low byte goes out first, as RIFF wants, whatever the host's own byte order: 11025 is 0x2B11
// and becomes 0x11, 0x2B.
void Put16(std::string &out, int v) { out.push_back(char(v & 0xFF)), out.push_back(char((v >> 8) & 0xFF)); }
void Put32(std::string &out, uint32_t v) { Put16(out, int(v & 0xFFFF)), Put16(out, int(v >> 16)); }

// A PCM .wav of a tenth of a second of quiet noise.
std::string WavBytes(int channels, int bits, int rate) {
    // The division drops a part frame: 11025 Hz gives 1102 frames, so 2204 bytes in 16-bit mono.
    // The size check in the .wav test divides in the same order and has to keep doing so.
    const int frames = rate / 10, bytes = frames * channels * bits / 8;
    std::string out = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk with its
    // header, 8 of the data header, which makes 36, then the samples.
    Put32(out, uint32_t(36 + bytes));
    out += "WAVEfmt ";
    Put32(out, 16);
    // Format tag 1 means uncompressed PCM, for which the 16-byte fmt chunk is complete.
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * bits / 8));
    Put16(out, channels * bits / 8);
    Put16(out, bits);
    out += "data";
    Put32(out, uint32_t(bytes));
    // The mask keeps each byte within 0 to 63, so the high byte of a 16-bit sample never sets the
    // sign bit.
    for (int i = 0; i < bytes; ++i) out.push_back(char((i * 37) & 0x3F));
    return out;
}

// A query that fails leaves value untouched, and -1 matches no value the tests expect.
ALint BufferValue(ALuint buffer, ALenum what) {
    ALint value = -1;
    alGetBufferi(buffer, what, &value);
    return value;
}

ALint SourceValue(ALuint source, ALenum what) {
    ALint value = -1;
    alGetSourcei(source, what, &value);
    return value;
}

float SourceFloat(ALuint source, ALenum what) {
    ALfloat value = -1.0f;
    alGetSourcef(source, what, &value);
    return value;
}

// OpenAL Soft hands out the lowest free buffer name, so a buffer that a
// failed load freed again comes back as the next one.
ALuint NextFreeBuffer() {
    // The name is given back at once, so the probe itself uses nothing up. Equal results before
    // and after a refused load mean that the load left no buffer behind.
    ALuint name = 0;
    alGenBuffers(1, &name);
    alDeleteBuffers(1, &name);
    return name;
}

// Each test gets its own device and context, and the resource manager is reset on both sides of
// it. Sources made by a test belong to the manager's list, and TearDown deletes whatever is still
// on it.
class Sound : public ::testing::Test {
protected:
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    std::string folder;

    KESoundManager &Manager() { return *KEResourceManager::Instance()->soundManager; }

    void SetUp() override {
        // This has to come before the device is opened, because the library reads the variable
        // when it starts up. The last argument 0 keeps a driver that the environment has already
        // chosen.
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card here: the silent output
        device = alcOpenDevice(nullptr);
        ASSERT_NE(device, nullptr) << "OpenAL has no device";
        context = alcCreateContext(device, nullptr);
        ASSERT_TRUE(alcMakeContextCurrent(context));
        // The process id keeps two runs at the same time out of each other's files. The closing
        // slash lets a file name be appended directly.
        folder = "/tmp/kestrel-sound-test-" + std::to_string(getpid()) + "/";
        std::system(("mkdir -p " + folder).c_str());
        // The context is current by now, so any OpenAL call made during the reset has one to work
        // on.
        KEResourceManager::Instance()->Reset();
    }
    void TearDown() override {
        KESoundManager &manager = Manager();
        // Sources go before buffers, since OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (KESoundSource *source : manager.sources) {
            alDeleteSources(1, &source->source);
            delete source;
        }
        // The records were deleted just above, so the list must be emptied before the reset can
        // walk it.
        manager.sources.clear();
        for (const KESoundManager::Buffer &record : manager.buffers) alDeleteBuffers(1, &record.buffer);
        KEResourceManager::Instance()->Reset();
        // The order matters: a context is released before it is destroyed, and a device closes
        // only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        // gtest runs TearDown even when an assertion stopped SetUp, so either pointer may still be
        // null.
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        std::system(("rm -rf " + folder).c_str());
    }
    // The full path is returned, so a call can stand directly where a file to load is wanted. An
    // earlier file of the same name is overwritten.
    std::string Write(const std::string &name, const std::string &bytes) {
        std::FILE *file = std::fopen((folder + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return folder + name;
    }
};

}  // namespace

// The rows pair mono and stereo with 8 and 16 bits, each at a different rate, so that a mixed-up
// field shows.
TEST_F(Sound, WavBuffersKeepTheFilesFormat) {
    const struct {
        int channels, bits, rate;
    } cases[] = {{1, 16, 11025}, {2, 16, 22050}, {1, 8, 8000}, {2, 8, 44100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        // The name carries the format (tone116.wav, tone28.wav), so each row loads a file of its
        // own.
        const std::string file = Write("tone" + std::to_string(c.channels) + std::to_string(c.bits) + ".wav",
                                       WavBytes(c.channels, c.bits, c.rate));
        testing::internal::CaptureStdout();
        const ALuint buffer = Manager().LoadSound(file);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded sound: " + file + "\n");
        ASSERT_NE(buffer, KESoundManager::kNoBuffer);
        EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), c.rate);
        EXPECT_EQ(BufferValue(buffer, AL_CHANNELS), c.channels);
        EXPECT_EQ(BufferValue(buffer, AL_BITS), c.bits);
        // For the last row this is 4410 frames * 2 channels * 8 bits / 8 = 8820 bytes.
        EXPECT_EQ(BufferValue(buffer, AL_SIZE), c.rate / 10 * c.channels * c.bits / 8);
    }
    EXPECT_EQ(Manager().buffers.size(), 4u);
}

TEST_F(Sound, OggBuffersAreSixteenBitMonoOrStereo) {
    const struct {
        const char *file;
        int channels, rate;
    } cases[] = {{"tone-mono.ogg", 1, 22050}, {"tone-stereo.ogg", 2, 44100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        const ALuint buffer = Manager().LoadSound(kOggFolder + c.file);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(buffer, KESoundManager::kNoBuffer);
        EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), c.rate);
        EXPECT_EQ(BufferValue(buffer, AL_CHANNELS), c.channels);
        EXPECT_EQ(BufferValue(buffer, AL_BITS), 16);
        // The expected size is a fifth of a second in 16-bit samples: 8820 bytes for the mono
        // file, 35280 for the stereo one. The tolerance is in bytes too, 2205 and 4410.
        EXPECT_NEAR(BufferValue(buffer, AL_SIZE), c.rate / 5 * c.channels * 2, c.rate / 10);
    }
}

TEST_F(Sound, OneFileGivesOneBufferReadOnce) {
    const std::string file = Write("once.wav", WavBytes(1, 16, 8000));
    testing::internal::CaptureStdout();
    const ALuint first = Manager().GetBuffer(file);
    const ALuint second = Manager().GetBuffer(file);
    // A single log line for two calls shows that the second was answered without reading the file.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded sound: " + file + "\n");
    EXPECT_EQ(first, second);
    EXPECT_EQ(Manager().buffers.size(), 1u);
}

TEST_F(Sound, WavInTheNameComesFirst) {
    // The content is a .wav although the name ends in .ogg. Were the ending to decide, the load
    // would fail as cut.ogg does further down.
    const std::string file = Write("tone.wav.ogg", WavBytes(1, 16, 8000));
    testing::internal::CaptureStdout();
    EXPECT_NE(Manager().LoadSound(file), KESoundManager::kNoBuffer);
    testing::internal::GetCapturedStdout();
}

TEST_F(Sound, UnknownFormatsAreRefusedEveryTimeAndFreeTheirBuffer) {
    const std::string upper = Write("tone.WAV", WavBytes(1, 16, 8000));
    const ALuint free = NextFreeBuffer();
    // The first file holds a valid .wav, so only its capital letters can cause the refusal. It is
    // tried twice to show that the message comes each time, and tone.mp3 was never written, yet it
    // gets the same message.
    for (const std::string &file : {upper, upper, folder + "tone.mp3"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Manager().LoadSound(file), KESoundManager::kNoBuffer);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown sound format\n");
    }
    EXPECT_TRUE(Manager().buffers.empty());
    EXPECT_EQ(NextFreeBuffer(), free);
}

TEST_F(Sound, DamagedFilesLogAFailureAndRecordNothing) {
    // The files are written while the table is built. cut.ogg is a whole .wav under the wrong
    // name, and noise.ogg starts with the Ogg page signature but has nothing valid behind it. A
    // missing .ogg gets a different message from one that opens but can't be decoded.
    const struct {
        std::string file;
        const char *stdoutLine, *stderrLine;
    } cases[] = {
        {Write("noise.wav", std::string(300, 'x')), "Couldn't load sound: ", ""},
        {folder + "missing.wav", "Couldn't load sound: ", ""},
        {Write("noise.ogg", "OggS" + std::string(300, 'x')), "", "Error opening "},
        {Write("cut.ogg", WavBytes(1, 16, 8000)), "", "Error opening "},
        {folder + "missing.ogg", "", "Cannot open "},
    };
    const ALuint free = NextFreeBuffer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().LoadSound(c.file), KESoundManager::kNoBuffer);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // An empty stdoutLine means that nothing may be printed there at all.
        EXPECT_EQ(out, *c.stdoutLine ? std::string(c.stdoutLine) + c.file + "\n" : "");
        // The message has to begin with the prefix. An empty prefix is found at 0 in any text, so
        // the .wav rows leave stderr open.
        EXPECT_EQ(err.find(c.stderrLine), 0u);
        EXPECT_TRUE(Manager().buffers.empty());
        EXPECT_EQ(NextFreeBuffer(), free);  // the buffer went back
        // Reading the error also clears it, so one row's error can't carry over to the next.
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(Sound, SourceWithoutABufferIsGivenNone) {
    testing::internal::CaptureStdout();
    KESoundSource *source = new KESoundSource(folder + "missing.wav");
    testing::internal::GetCapturedStdout();
    // The error is read before SourceValue makes OpenAL calls of its own, so it can only come from
    // the load or the constructor.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(SourceValue(source->source, AL_BUFFER), 0);
    EXPECT_EQ(Manager().sources.size(), 1u);
}

TEST_F(Sound, SourceTakesTheBufferGainAndTimeScale) {
    gPreferences.effectsGain = 0.5f;
    const std::string file = Write("gain.wav", WavBytes(1, 16, 8000));
    testing::internal::CaptureStdout();
    KESoundSource *source = new KESoundSource(file);
    testing::internal::GetCapturedStdout();
    // Put back before the checks, so a failed assertion can't leave 0.5 to later tests. It also
    // means the 0.5 read below was taken over when the source was made.
    gPreferences.effectsGain = 1.0f;
    EXPECT_EQ(SourceValue(source->source, AL_BUFFER), ALint(Manager().buffers[0].buffer));
    EXPECT_FLOAT_EQ(SourceFloat(source->source, AL_GAIN), 0.5f);
    // OpenAL's default maximum is 1, so a 2 must have been set on purpose.
    EXPECT_FLOAT_EQ(SourceFloat(source->source, AL_MAX_GAIN), 2.0f);
    EXPECT_FLOAT_EQ(SourceFloat(source->source, AL_PITCH), 1.0f);
    EXPECT_EQ(SourceValue(source->source, AL_LOOPING), AL_FALSE);
    EXPECT_EQ(SourceValue(source->source, AL_SOURCE_RELATIVE), AL_FALSE);
    EXPECT_EQ(source->started, 0);
    EXPECT_EQ(source->followed, nullptr);
    ASSERT_EQ(Manager().sources.size(), 1u);
    EXPECT_EQ(Manager().sources.front(), source);
}

TEST_F(Sound, AtMost127SourcesAreRegistered) {
    const std::string file = Write("many.wav", WavBytes(1, 16, 8000));
    testing::internal::CaptureStdout();
    // The pointers aren't lost: the manager lists each source, and TearDown deletes them from
    // there.
    for (int i = 0; i < 127; ++i) new KESoundSource(file);
    EXPECT_EQ(Manager().sources.size(), 127u);
    testing::internal::GetCapturedStdout();
    // A new capture starts here so that the text checked below holds only the refused source's
    // message.
    testing::internal::CaptureStdout();
    KESoundSource *refused = new KESoundSource(file);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound error, reached source max of 127\n");
    EXPECT_EQ(Manager().sources.size(), 127u);
    // The refused source is on no list, so TearDown won't reach it. Its OpenAL source must go
    // here, before the buffers are deleted.
    alDeleteSources(1, &refused->source);  // its creator keeps it
    delete refused;
}

TEST_F(Sound, UpdateRemovesOnlyStartedSourcesThatHaveStopped) {
    const std::string file = Write("play.wav", WavBytes(1, 16, 8000));
    testing::internal::CaptureStdout();
    KESoundSource *neverStarted = new KESoundSource(file);
    KESoundSource *finished = new KESoundSource(file);
    KESoundSource *playing = new KESoundSource(file);
    testing::internal::GetCapturedStdout();
    for (KESoundSource *source : {neverStarted, finished}) {
        // Stopping a source that never played leaves it in its initial state, so it is played
        // first. Both sources are then stopped alike and differ only in the started flag.
        alSourcePlay(source->source);
        alSourceStop(source->source);
    }
    finished->started = 1;
    playing->started = 1;
    // At a quarter of the speed the tenth of a second lasts 0.4 s, so the source is still playing
    // when Update runs. It also gives Update a pitch to overwrite.
    alSourcef(playing->source, AL_PITCH, 0.25f);
    alSourcePlay(playing->source);
    const KEVector3 where(1.0f, 2.0f, 3.0f);
    // Only the address is stored, so where has to live until Update has read it.
    playing->followed = &where;
    Manager().Update();
    ASSERT_EQ(Manager().sources.size(), 2u);
    EXPECT_EQ(Manager().sources.front(), neverStarted);
    EXPECT_EQ(Manager().sources.back(), playing);
    ALfloat position[3] = {0, 0, 0};
    alGetSourcefv(playing->source, AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[2], 3.0f);
    EXPECT_FLOAT_EQ(SourceFloat(playing->source, AL_PITCH), 1.0f);  // follows the time scale
    EXPECT_FLOAT_EQ(SourceFloat(neverStarted->source, AL_PITCH), 1.0f);
}

TEST_F(Sound, UpdateWithNoSourcesDoesNothing) {
    // With no source to visit, Update must leave no OpenAL error either.
    Manager().Update();
    EXPECT_TRUE(Manager().sources.empty());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
