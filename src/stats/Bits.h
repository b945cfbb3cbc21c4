// Where the counting of bits is the work (a draw as a mask of its numbers), a function is
// compiled twice on x86-64, with the processor's popcount instruction and without (the
// baseline has it only from the second generation on), and the one the processor runs is
// picked when the program starts.
#pragma once
#if defined(__x86_64__) && defined(__GNUC__)
#define SORTAVAL_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define SORTAVAL_POPCOUNT_CLONES
#endif
