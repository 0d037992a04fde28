/*
 * Holds a secret XOR-ed with a key stream whose seed is the clock reading at each set; get applies
 * the same stream from the stored seed, and XOR-ing twice gives back the clear text.
 */
#include "services/pix/scrambled_text.h"

#include <chrono>

namespace pix {
namespace {

// splitmix64: a fast, well-spread key stream from one seed.
std::uint64_t next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string xorWithStream(const std::string& text, std::uint64_t seed) {
    std::string out(text);
    std::uint64_t state = seed;
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Each 64-bit block of the stream covers eight bytes, lowest byte first; for example, byte
        // 9 of the text uses byte 1 of the second block.
        if (i % 8 == 0)
            block = next(state);
        out[i] = static_cast<char>(out[i] ^ static_cast<char>(block >> (8 * (i % 8))));
    }
    return out;
}

} // namespace

ScrambledText::~ScrambledText() {
    // Leaves no scrambled copy behind either.
    volatile char* p = scrambled_.data();
    for (std::size_t i = 0; i < scrambled_.size(); ++i)
        p[i] = 0;
}

void ScrambledText::set(const std::string& clear) {
    seed_ = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    scrambled_ = xorWithStream(clear, seed_);
}

std::string ScrambledText::get() const {
    return xorWithStream(scrambled_, seed_);
}

} // namespace pix
