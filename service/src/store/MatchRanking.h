#pragma once

#include "store/PositionIndex.h"
#include "store/Records.h"

#include <cstddef>
#include <vector>

// A search's matches ranked the same way in every store, so that both answer alike: those in the box
// that pass the filter, by a flat-earth distance of their single-precision positions, and the first of
// them by the great-circle distance of the positions the index holds, nearest first, ties by id.
class MatchRanking {
public:
    // At least the first `limit` of them, if they are there, with their exact distances.
    static std::vector<PositionIndex::Candidate> nearest(const std::vector<PositionIndex::Listed>& matches,
                                                         const Box& box, const PositionIndex::Filter& filter,
                                                         std::size_t limit, const PositionIndex& positions);
    // The matches of `more` that `exact` does not hold (both in id order, as the index lists them).
    static std::vector<PositionIndex::Listed> without(const std::vector<PositionIndex::Listed>& more,
                                                      const std::vector<PositionIndex::Listed>& exact);
};
