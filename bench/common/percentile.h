#pragma once

// The benchmarks' percentile of a sample: the value at rank p (0 to 1) of the sorted values, the
// nearest rank; 0 for none.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bremlo::bench {

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace bremlo::bench
