#include "store/postgres/PgCompanyRows.h"

Company PgCompanyRows::read(const PgResult& r, int row)
{
    Company c;
    c.id = r.integer(row, 0);
    c.ico = r.text(row, 1);
    c.nazev = r.text(row, 2);
    c.categoryId = r.integer(row, 3);
    c.kategorie = r.text(row, 4);
    c.telefon = r.text(row, 5);
    c.email = r.text(row, 6);
    c.www = r.text(row, 7);
    c.nabidkaText = r.text(row, 8);
    c.nabidkaUrl = r.text(row, 9);
    c.info = r.text(row, 10);
    c.urlImg = r.text(row, 11);
    c.lat = r.optionalReal(row, 12);
    c.lon = r.optionalReal(row, 13);
    c.ulice = r.text(row, 14);
    c.mesto = r.text(row, 15);
    c.psc = r.text(row, 16);
    c.prace = r.integer(row, 17) != 0;
    c.visible = r.integer(row, 18) != 0;
    c.premiumEndDate = r.text(row, 19);
    c.offerDate = r.text(row, 20);
    c.hodnoceni = r.real(row, 21);
    c.twitter = r.text(row, 22);
    c.facebook = r.text(row, 23);
    c.insta = r.text(row, 24);
    c.ownerId = r.integer(row, 25);
    c.ratingsCount = r.integer(row, 26);
    return c;
}
