/*
 * Converts companies between owned and borrowed text through one shared field-by-field template,
 * where assigning a view to a string allocates a copy and the reverse only points.
 */
#include "store/Records.h"

namespace {

// Every field from one form of a company to the other.
template <typename To, typename From> To copied(const From& v)
{
    // A field added to CompanyFields must be added here too: left out, it still compiles and
    // silently keeps its default.
    To c;
    c.id = v.id;
    c.ico = v.ico;
    c.nazev = v.nazev;
    c.categoryId = v.categoryId;
    c.kategorie = v.kategorie;
    c.telefon = v.telefon;
    c.email = v.email;
    c.www = v.www;
    c.nabidkaText = v.nabidkaText;
    c.nabidkaUrl = v.nabidkaUrl;
    c.info = v.info;
    c.urlImg = v.urlImg;
    c.lat = v.lat;
    c.lon = v.lon;
    c.ulice = v.ulice;
    c.mesto = v.mesto;
    c.psc = v.psc;
    c.prace = v.prace;
    c.visible = v.visible;
    c.hiddenReason = v.hiddenReason;
    c.premiumEndDate = v.premiumEndDate;
    c.offerDate = v.offerDate;
    c.hodnoceni = v.hodnoceni;
    c.ratingsCount = v.ratingsCount;
    c.twitter = v.twitter;
    c.facebook = v.facebook;
    c.insta = v.insta;
    c.ownerId = v.ownerId;
    c.rendered = v.rendered;
    return c;
}

} // namespace

Company toCompany(const CompanyView& view)
{
    return copied<Company>(view);
}

// The result points into `company`'s strings, so it must not outlive them or be read after they
// change.
CompanyView viewOf(const Company& company)
{
    return copied<CompanyView>(company);
}
