// Writes the notifier's three start sounds as 16-bit mono PCM WAV files:
// a rising chime for a birthday or anniversary, a two-note bell for an
// event, and one soft low note when nothing was found.
//
//   SoundMaker FOLDER

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;     // seconds
    double frequency; // Hz
    double length;    // seconds until it has faded out
    double level;     // 0..1
};

// A bell-like note: the fundamental and two softer partials, a short attack
// and an exponential fade.
std::vector<int16_t> render(const std::vector<Note> &notes, double seconds)
{
    std::vector<double> mix(static_cast<size_t>(seconds * kRate), 0.0);
    for (const Note &n : notes) {
        const size_t first = static_cast<size_t>(n.start * kRate);
        const size_t count = static_cast<size_t>(n.length * kRate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.006);
            const double fade = std::exp(-5.0 * t / n.length);
            const double w = 2 * kPi * n.frequency * t;
            const double tone = std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-4 * t) + 0.15 * std::sin(3 * w);
            mix[first + i] += n.level * attack * fade * tone / 1.5;
        }
    }
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // A short fade at the very end, so the file stops without a click.
        const double tail = std::min(1.0, static_cast<double>(mix.size() - i) / (0.02 * kRate));
        const double v = std::clamp(mix[i] * tail, -1.0, 1.0);
        pcm[i] = static_cast<int16_t>(std::lround(v * 26000));
    }
    return pcm;
}

void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
}

void put16(std::string &s, uint16_t v)
{
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

bool writeWav(const std::string &path, const std::vector<int16_t> &pcm)
{
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string h = "RIFF";
    put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, 1); // PCM
    put16(h, 1); // mono
    put32(h, kRate);
    put32(h, kRate * 2);
    put16(h, 2);
    put16(h, 16);
    h += "data";
    put32(h, dataBytes);
    for (int16_t v : pcm)
        put16(h, static_cast<uint16_t>(v));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(h.data(), static_cast<std::streamsize>(h.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: SoundMaker FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // C5 E5 G5 C6, one after the other.
    const std::vector<Note> person = {
        {0.00, 523.25, 0.45, 0.55}, {0.09, 659.25, 0.45, 0.55}, {0.18, 783.99, 0.45, 0.55}, {0.27, 1046.50, 0.55, 0.6}};
    // E5 then C5, a door bell.
    const std::vector<Note> event = {{0.00, 659.25, 0.40, 0.7}, {0.22, 523.25, 0.50, 0.7}};
    // One quiet G4.
    const std::vector<Note> none = {{0.00, 392.00, 0.35, 0.5}};
    const bool ok = writeWav(folder + "ヨミカネ.wav", render(person, 0.80))
                    && writeWav(folder + "ヨミカネ予定.wav", render(event, 0.70))
                    && writeWav(folder + "ヨミカネ無し.wav", render(none, 0.35));
    if (!ok) {
        std::fputs("SoundMaker: cannot write the sounds\n", stderr);
        return 1;
    }
    return 0;
}
