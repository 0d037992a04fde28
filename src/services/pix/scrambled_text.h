#pragma once

// A secret held in memory in a scrambled form, so that it does not sit in the clear in the process's
// memory (core dumps, swapped pages). Each assignment scrambles with a key stream drawn from the moment
// of the assignment; reading unscrambles.

#include <cstdint>
#include <string>

namespace pix {

class ScrambledText {
public:
    ScrambledText() = default;
    ScrambledText(const ScrambledText&) = default;
    ScrambledText& operator=(const ScrambledText&) = default;
    ~ScrambledText();

    void set(const std::string& clear);
    std::string get() const;
    bool empty() const { return scrambled_.empty(); }

private:
    std::string scrambled_;
    std::uint64_t seed_ = 0;
};

} // namespace pix
