#pragma once
// CORVELLE_BENCH_REDUIT=1, the tests' run of the benchmarks: each on its smallest
// data set and once, to show that it runs to its end; its times mean nothing.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

inline bool benchReduit()
{
    const char* v = std::getenv("CORVELLE_BENCH_REDUIT");
    return v && std::strcmp(v, "1") == 0;
}

// The size `n` of a data set, or `reduit` in the reduced run.
template <class T> T tailleBench(T n, T reduit)
{
    return benchReduit() ? reduit : n;
}

// For MinTime() and Iterations(): one iteration in the reduced run.
inline double tempsMinBench(double secondes)
{
    return benchReduit() ? 1e-9 : secondes;
}
inline benchmark::IterationCount iterationsBench(benchmark::IterationCount n)
{
    return benchReduit() ? 1 : n;
}
