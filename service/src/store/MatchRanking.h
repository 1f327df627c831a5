#pragma once

#include "store/PositionIndex.h"
#include "store/Records.h"

#include <cstddef>
#include <vector>

// A search's matches ranked the same way in every store, so that both answer alike: those in the box
// that pass the filter, by a flat-earth distance of their single-precision positions, and the first of
// them by the great-circle distance of the positions the index holds, nearest first, ties by id.
// A store keeps a word's matches in rows of latitude, each by longitude (inOrder), so that a ranking
// looks only at the part of each row its box spans: a common word's matches around one town instead of
// the country's.
class MatchRanking {
public:
    using Matches = std::vector<PositionIndex::Listed>;

    // Puts matches in the order the ranking takes them in.
    static void inOrder(Matches& matches);
    // At least the first `limit` of them, if they are there, with their exact distances; none of the
    // ids `leftOut` holds (ascending: those already found another way), which the ranking passes over
    // instead of the list being copied without them.
    static std::vector<PositionIndex::Candidate> nearest(const Matches& matches, const Box& box,
                                                         const PositionIndex::Filter& filter,
                                                         std::size_t limit, const PositionIndex& positions,
                                                         const std::vector<std::int64_t>& leftOut = {});
    // The ids of the matches, ascending.
    static std::vector<std::int64_t> ids(const Matches& matches);
};
