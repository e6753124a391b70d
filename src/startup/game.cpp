// Game entry points shared by the executable, the tests and the benchmarks.
