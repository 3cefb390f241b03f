#pragma once
// Whether this build has the x86 vector kernels (SSE2, and AVX2 chosen at run
// time). On other processors, or when built with -DSCE_NO_VECTOR_KERNELS to
// try that path on x86, only the scalar set exists and the vector tables are null.
#if (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))) && !defined(SCE_NO_VECTOR_KERNELS)
#define SCE_X86_KERNELS 1
#else
#define SCE_X86_KERNELS 0
#endif
