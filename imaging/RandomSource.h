#pragma once

#include <cstdint>

// A run of draws folded into one step of the state: state × multiplier + increment, modulo 2^32.
struct RandomJump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    constexpr std::uint32_t operator()(std::uint32_t state) const { return state * multiplier + increment; }

    // This jump followed by `next`.
    constexpr RandomJump Then(RandomJump next) const
    {
        return {multiplier * next.multiplier, increment * next.multiplier + next.increment};
    }
};

// Linear congruential generator with a 32-bit state and 15-bit outputs (0..32767).
class RandomSource {
public:
    static constexpr int kMax = 0x7FFF;
    static constexpr std::uint32_t kMultiplier = 214013;
    static constexpr std::uint32_t kIncrement = 2531011;

    constexpr explicit RandomSource(std::uint32_t seed = 1) : m_state(seed) {}

    constexpr void Seed(std::uint32_t seed) { m_state = seed; }

    constexpr int Next()
    {
        m_state = m_state * kMultiplier + kIncrement;
        return Output(m_state);
    }

    constexpr std::uint32_t State() const { return m_state; }

    // The number a draw returns once it has left the state at `state`.
    static constexpr int Output(std::uint32_t state) { return static_cast<int>((state >> 16) & kMax); }

    // The step of `count` draws, by repeated squaring of the one-draw step: O(log count).
    static constexpr RandomJump Jump(std::uint64_t count)
    {
        RandomJump result;
        for (RandomJump power{kMultiplier, kIncrement}; count != 0; count >>= 1, power = power.Then(power)) {
            if (count & 1)
                result = result.Then(power);
        }
        return result;
    }

    // Skips `count` draws as if they had been made.
    constexpr void Discard(std::uint64_t count) { m_state = Jump(count)(m_state); }

private:
    std::uint32_t m_state;
};

// The calling thread's own generator; it starts at state 1 on every thread.
RandomSource& ThreadRandomSource();

void SeedRandom(std::uint32_t seed);
int NextRandom();
