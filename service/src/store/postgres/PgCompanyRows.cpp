/*
 * Turns one result row into a company by column position, so the numbers here must follow the
 * order of the select list in the header; both selects there give the same positions.
 */
#include "store/postgres/PgCompanyRows.h"

CompanyView PgCompanyRows::view(const PgResult& r, int row)
{
    CompanyView c;
    c.id = r.integer(row, 0);
    c.ico = r.view(row, 1);
    c.nazev = r.view(row, 2);
    c.categoryId = r.integer(row, 3);
    c.kategorie = r.view(row, 4);
    c.telefon = r.view(row, 5);
    c.email = r.view(row, 6);
    c.www = r.view(row, 7);
    c.nabidkaText = r.view(row, 8);
    c.nabidkaUrl = r.view(row, 9);
    c.info = r.view(row, 10);
    c.urlImg = r.view(row, 11);
    c.lat = r.optionalReal(row, 12);
    c.lon = r.optionalReal(row, 13);
    c.ulice = r.view(row, 14);
    c.mesto = r.view(row, 15);
    c.psc = r.view(row, 16);
    c.prace = r.integer(row, 17) != 0;
    // The select prefers owner_visible when it is set, so for a company the operator hides this is
    // the owner's own switch, and hiddenReason tells that it is hidden.
    c.visible = r.integer(row, 18) != 0;
    c.premiumEndDate = r.view(row, 19);
    c.offerDate = r.view(row, 20);
    c.hodnoceni = r.real(row, 21);
    c.twitter = r.view(row, 22);
    c.facebook = r.view(row, 23);
    c.insta = r.view(row, 24);
    c.ownerId = r.integer(row, 25);
    c.ratingsCount = r.integer(row, 26);
    c.hiddenReason = r.view(row, 27);
    return c;
}

Company PgCompanyRows::read(const PgResult& r, int row)
{
    return toCompany(view(r, row));
}
