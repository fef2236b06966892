/*
 * Builds short WAV, Ogg Vorbis and MP3 data as byte vectors in memory. The WAV and Ogg builders
 * share one sine generator, so both carry the same 440 Hz signal; the MP3 builder repeats one
 * fixed frame. Bytes are appended strictly front to back, so the sizes in the WAV header are
 * worked out from the sample count before a sample is written.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vorbis/vorbisenc.h>

namespace fixtures {
namespace {

// Low byte first, as RIFF requires, whatever the host's own byte order: 0x1234 is stored as 34 12.
void put16(Bytes& out, uint16_t value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8);
}

void put32(Bytes& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putText(Bytes& out, const char* text) {
    for (; *text; ++text) {
        out.push_back(static_cast<unsigned char>(*text));
    }
}

// A quarter of full scale keeps 16-bit samples within 0.25 * 32767, about 8191, so the conversion
// in wavTone cannot overflow.
float tone(long sample, int sampleRate) {
    return 0.25f *
           static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * sample / sampleRate));
}

// The page points into storage owned by the ogg stream, which later stream calls may reuse, so its
// bytes are copied at once.
void appendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes wavTone(double seconds, int sampleRate) {
    const auto samples = static_cast<uint32_t>(seconds * sampleRate);
    Bytes out;
    putText(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36. Half a second at 8000 Hz is 4000 samples, so 8036 here and
    // 8000 in the data chunk.
    put32(out, 36 + samples * 2);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(tone(i, sampleRate) * 32767)));
    }
    return out;
}

Bytes oggTone(double seconds) {
    constexpr int kRate = 22050;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.1f) != 0) {
        std::abort();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    Bytes out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the three header packets out now, because Vorbis audio has to begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    const long total = static_cast<long>(seconds * kRate);
    long written = 0;
    bool done = false;
    while (!done) {
        const long count = std::min(1024L, total - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                buffer[0][i] = tone(written + i, kRate);
            }
            written += count;
        }
        // A count of 0 tells the encoder that the input has ended; it then releases its buffered
        // tail and marks the last packet as end of stream.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count > 0 ? count : 0));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    done = done || ogg_page_eos(&page);
                }
            }
        }
        // After the end was signalled, whatever the stream still holds is flushed, so the loop
        // ends even if no end-of-stream page came out above.
        if (count <= 0 && !done) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage(out, page);
            }
            done = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes mp3Silence(int frames) {
    // Header FF FB 90 64: MPEG-1, layer III, no CRC, 128 kbit/s, 44.1 kHz,
    // joint stereo. Zeroed side information decodes to silence.
    constexpr size_t kFrameBytes = 417;
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        const unsigned char header[] = {0xFF, 0xFB, 0x90, 0x64};
        out.insert(out.end(), header, header + 4);
        // A frame without padding takes 144 * 128000 / 44100 bytes, rounded down to 417, header
        // included.
        out.resize(out.size() + kFrameBytes - 4, 0);
    }
    return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace fixtures
