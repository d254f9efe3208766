// scrambler IN OUT: writes the scrambled form of IN to OUT, character by
// character (the inverse of the frame's UnscrambleChar). It makes the
// tutorial data file from its plain profile text.
#include "frame/unscramble.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scrambler IN OUT\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "scrambler: cannot open %s for reading\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "scrambler: cannot open %s for writing\n", argv[2]);
        std::fclose(in);
        return 1;
    }
    std::vector<unsigned char> buf(64 * 1024);
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
        for (size_t i = 0; i < n; ++i) buf[i] = frame::ScrambleCode(buf[i]);
        if (std::fwrite(buf.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "scrambler: error while writing %s\n", argv[2]);
        return 1;
    }
    return 0;
}
