#include "module/adventure/cast_list_rules.h"

#include <utility>

void SortCast(std::vector<CastEntry>& entries) {
    const int count = static_cast<int>(entries.size());
    if (count <= 1) return;
    // Positions count from 1, as the procedure gives them.
    auto at = [&entries](int position) -> CastEntry& { return entries[position - 1]; };
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap + 1; i <= count; ++i) {
            for (int j = i - gap; j > 0; j -= gap) {
                int k = j + gap;
                if (at(j).sortKey > at(k).sortKey) break;
                std::swap(at(j), at(k));  // equal keys are exchanged too
            }
        }
    }
}
