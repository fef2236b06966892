#pragma once

#include <string>
#include <vector>

// Tiny sounds made on the spot, so no binary fixture lives in the repository.
namespace fixtures {

using Bytes = std::vector<unsigned char>;

// A 440 Hz tone, 16-bit mono PCM.
Bytes wavTone(double seconds, int sampleRate = 8000);
// A 440 Hz tone in Ogg Vorbis, through libvorbisenc.
Bytes oggTone(double seconds);
// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz), about 26 ms each.
Bytes mp3Silence(int frames);

void writeFile(const std::string& path, const Bytes& bytes);

} // namespace fixtures
