// make_sounds [DIR]: writes the game's sounds as 16-bit WAV files into DIR (default:
// the source tree's content/assets/sounds). The same program always writes the same
// bytes; tests/tools checks the shipped files against it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/wav.h"
#include "tools/sound_generator/recipes.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(PH_CONTENT_DIR) / "assets" / "sounds";
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const soundgen::Recipe& r : soundgen::recipes()) {
        ph::PcmClip clip = r.make();
        std::string bytes = ph::encodeWav16(clip);
        fs::path file = dir / (std::string(r.name) + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%-18s %6.2f s  %s\n", (std::string(r.name) + ".wav").c_str(), clip.seconds(), r.what);
    }
    return 0;
}
