// AllocationCount: the number of global operator new calls so far in the benchmark binary.
// EngineTickBench.cpp replaces operator new once for the whole binary; other benchmarks read
// this counter instead of replacing it again.
#pragma once

long long allocationCount();
