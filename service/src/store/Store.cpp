/*
 * Builds the searches that return records on the visiting ones, keeping the order of the visits.
 */
#include "store/Store.h"

namespace {

// Copies each company, as its view ends with the call; `hits` is held by reference and must
// outlive the visitor.
Store::CompanyVisit collectInto(std::vector<CompanyHit>& hits)
{
    return [&hits](const CompanyView& company, double distanceKm) {
        hits.push_back({toCompany(company), distanceKm});
    };
}

} // namespace

std::vector<CompanyHit> Store::nearest(const Box& box, std::size_t offset, std::size_t limit)
{
    std::vector<CompanyHit> hits;
    visitNearest(box, offset, limit, Rows::Fields, collectInto(hits));
    return hits;
}

std::vector<CompanyHit> Store::search(const SearchQuery& query)
{
    std::vector<CompanyHit> hits;
    visitSearch(query, Rows::Fields, collectInto(hits));
    return hits;
}
