// Writes the Ogg Vorbis files the sound tests load: a mono tone at 22050 Hz
// and a stereo one at 44100 Hz, each a fifth of a second.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Pageout yields a page only once enough data has gathered, while flush also forces out a partly
// filled one. Both return 0 when there is nothing to give, which ends the loop.
void WritePages(ogg_stream_state &stream, std::FILE *file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), file);
        std::fwrite(page.body, 1, size_t(page.body_len), file);
    }
}

// Encodes every block that is ready, so it must run after each vorbis_analysis_wrote call.
void Drain(vorbis_dsp_state &dsp, vorbis_block &block, ogg_stream_state &stream, std::FILE *file) {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is passed here because the bitrate engine hands packets out in the loop below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            WritePages(stream, file, false);
        }
    }
}

bool WriteTone(const std::string &path, int channels, long rate) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number only has to be unique within the file, and this is its sole stream.
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing makes the audio start on a fresh page after the three headers, as Vorbis in Ogg
    // requires.
    WritePages(stream, file, true);

    // 4410 frames at 22050 Hz, 8820 at 44100 Hz.
    const int frames = int(rate / 5);
    float **buffer = vorbis_analysis_buffer(&dsp, frames);
    // Each channel gets its own pitch at half amplitude: 440 Hz in the first, 880 Hz in the
    // second, so swapped or mixed channels can be told apart.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(c + 1) * float(i) / float(rate));
    vorbis_analysis_wrote(&dsp, frames);
    Drain(dsp, block, stream, file);
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    // The end mark releases the blocks the encoder was still holding back.
    Drain(dsp, block, stream, file);
    // Writes the last page, which is usually not full.
    WritePages(stream, file, true);

    // Teardown runs in reverse order of setup, as the block refers to the dsp state and that
    // refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char **argv) {
    // Exit code 2 means wrong usage, 1 a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // The folder must already exist, since fopen does not create it. If the mono file fails, the
    // stereo one is not tried.
    if (!WriteTone(folder + "tone-mono.ogg", 1, 22050) || !WriteTone(folder + "tone-stereo.ogg", 2, 44100)) {
        std::fprintf(stderr, "soundfixtures: cannot write under %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
