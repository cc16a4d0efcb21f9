#pragma once

#include <cstdint>

// Linear congruential generator with a 32-bit state and 15-bit outputs (0..32767).
class RandomSource {
public:
    static constexpr int kMax = 0x7FFF;

    constexpr explicit RandomSource(std::uint32_t seed = 1) : m_state(seed) {}

    constexpr void Seed(std::uint32_t seed) { m_state = seed; }

    constexpr int Next()
    {
        m_state = m_state * kMultiplier + kIncrement;
        return static_cast<int>((m_state >> 16) & kMax);
    }

    constexpr std::uint32_t State() const { return m_state; }

    static constexpr std::uint32_t kMultiplier = 214013;
    static constexpr std::uint32_t kIncrement = 2531011;

private:
    std::uint32_t m_state;
};

// The calling thread's own generator; it starts at state 1 on every thread.
RandomSource& ThreadRandomSource();

void SeedRandom(std::uint32_t seed);
int NextRandom();
