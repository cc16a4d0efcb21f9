#include "imaging/RandomSource.h"

RandomSource& ThreadRandomSource()
{
    thread_local RandomSource source;
    return source;
}

void SeedRandom(std::uint32_t seed)
{
    ThreadRandomSource().Seed(seed);
}

int NextRandom()
{
    return ThreadRandomSource().Next();
}
