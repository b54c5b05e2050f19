#pragma once

// The processor features the hot loops of the reply's reading may use. ORVANTA_X86_SIMD is
// defined where the compiler can build functions for AVX2 (target attributes, <immintrin.h>);
// whether the processor running has it is asked at run time, once.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVANTA_X86_SIMD 1
#include <immintrin.h>

namespace CpuFeatures {
/// Whether the processor has AVX2. The features are read first, as a static initialiser that
/// asks may run before the runtime reads them.
inline bool hasAvx2()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
} // namespace CpuFeatures
#endif
