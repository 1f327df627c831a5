#include "data/AppState.h"
#include "data/AppStateData.h"
#include "data/CompanyDataContainer.h"
#include "data/JsonText.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/tracking/Tracker.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcCatalogue, "velmora.catalogue")

// Catalogue loads, paging, search, selection and lookups. Every company object that arrives is fed into
// CompanyDataContainer; the last catalogue replies are kept in the store "kovalith".

QString AppState::lastSearch;
bool AppState::searchVisible = false;
bool AppState::mapOnReturn = false;
bool AppState::detailInPane = false;

namespace {

const QString catalogueKey = QStringLiteral("kovalith");
const QString loggedCatalogueKey = QStringLiteral("kovalithLogged");
const QString categoriesKey = QStringLiteral("kategorie");
const QString cataloguePath = QStringLiteral("/json.2.0.5.php");

constexpr int widestSquare = 150;
constexpr int squareStep = 10;
constexpr int minimumLoggedCount = 10;
// A service that keeps answering without a body must not keep the app asking for ever.
constexpr int maxEmptyRepeats = 3;

enum class Variant { Plain, Logged };

// The digits after the decimal point of the shortest decimal text, leading zeros kept; empty for a whole
// number and for the exponent form.
QString fractionDigits(double value)
{
    const QString text = ServiceRequest::numberText(value);
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return {};
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : text.mid(point + 1);
}

// Truncated toward zero with the sign of the whole value: -3.7 gives -3 and -0.5 gives -0, because the
// service adds the digits after the point with the sign of this part.
QString wholeDegrees(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const qint64 whole = qint64(std::trunc(value));
    return whole == 0 && value < 0 ? QStringLiteral("-0") : QString::number(whole);
}

// The four position keys that every catalogue and search request carries; `noFraction` stands for an
// empty fraction.
void addPositionOf(ServiceRequest& request, double latitude, double longitude, const QString& noFraction = {})
{
    const auto fraction = [&noFraction](double value) {
        const QString digits = fractionDigits(value);
        return digits.isEmpty() ? noFraction : digits;
    };
    request.add(QStringLiteral("gps_lat_a"), wholeDegrees(latitude))
        .add(QStringLiteral("gps_lat_b"), fraction(latitude))
        .add(QStringLiteral("gps_lon_a"), wholeDegrees(longitude))
        .add(QStringLiteral("gps_lon_b"), fraction(longitude));
}

void addPosition(ServiceRequest& request, const QString& noFraction = {})
{
    const AppStateData& data = appStateData();
    addPositionOf(request, data.latitude, data.longitude, noFraction);
}

// The open-now filter, after the request's own keys.
void addOpenNow(ServiceRequest& request)
{
    if (appStateData().openNowOnly)
        request.add(QStringLiteral("otevreno"), 1);
}

// Screens compare it with the current position to tell whether the user has moved since.
void rememberRequestPosition()
{
    AppStateData& data = appStateData();
    data.lastLatitude = data.latitude;
    data.lastLongitude = data.longitude;
}

void showServerError()
{
    const ILanguage& texts = L::current();
    AppState::removeAlert();
    AppState::showAlert(texts.SERVER_ERROR(), texts.ERROR(), 5000);
}

// The catalogue keys shared by the plain, logged and page requests.
ServiceRequest catalogueRequest(int showCount, bool withUser)
{
    ServiceRequest request = ServiceRequest::query(cataloguePath);
    addPosition(request);
    request.add(QStringLiteral("beginWith"), 0)
        .add(QStringLiteral("showCount"), showCount)
        .add(QStringLiteral("square"), appStateData().square);
    for (int id : AppState::getFavorites())
        request.add(QStringLiteral("favs[]"), id);
    const std::optional<User>& user = appStateData().loggedUser;
    // The login token lets the service add the owner's hidden companies, which it gives no one else.
    if (withUser && AppState::loggedIn() && user) {
        request.add(QStringLiteral("userId"), user->id());
        if (!user->loginToken().isEmpty())
            request.add(QStringLiteral("token"), user->loginToken());
    }
    addOpenNow(request);
    return request;
}

QJsonArray companiesOf(const ReplyReader::JsonReply& reply)
{
    return reply.object.value(catalogueKey).toArray();
}

// Stores the reply's companies under `companiesKey` and its categories (each an empty list when the reply
// has none). The lists' texts go along as they arrived, sharing the reply's bytes, so the flush after the
// reply copies them instead of writing every company out again; both are found in one pass over the text.
void storeLists(const QString& companiesKey, const ReplyReader::JsonReply& reply)
{
    const QStringList members{catalogueKey, categoriesKey};
    const QList<std::optional<JsonText::Piece>> texts = JsonText::membersOf(reply.text, members);
    for (qsizetype m = 0; m < members.size(); ++m) {
        const QString& key = m == 0 ? companiesKey : categoriesKey;
        const QJsonValue list = reply.object.value(members[m]);
        if (list.isArray() && texts[m])
            AppState::store().set(key, list, *texts[m]);
        else
            AppState::store().set(key, list.toArray());
    }
}

// `failed` runs when this request (or its repeats after empty replies) fails; the pending callback is shared.
void sendCatalogue(Variant variant, AppState::Callback callBack, AppState::Callback failed = nullptr,
                   int emptyRepeats = 0);

int& newestRequest(Variant variant)
{
    AppStateData& data = appStateData();
    return variant == Variant::Plain ? data.plainCatalogueRequest : data.loggedCatalogueRequest;
}

void applyCatalogueReply(Variant variant, int request, const HttpResult& result,
                         const AppState::Callback& failed, int emptyRepeats)
{
    if (request != newestRequest(variant)) {
        qCDebug(lcCatalogue) << "a reply to a catalogue request asked again since is dropped";
        return;
    }
    if (ReplyReader::succeeded(result) && result.body.trimmed().isEmpty()) {
        AppState::removeAlert();
        if (emptyRepeats < maxEmptyRepeats) {
            sendCatalogue(variant, nullptr, failed, emptyRepeats + 1);
        } else {
            qCWarning(lcCatalogue) << "catalogue replies stay empty; giving up";
            showServerError();
            if (failed)
                failed();
        }
        return;
    }
    // A failed request, an error status or a reply without the list: the stored catalogue stays.
    const std::optional<ReplyReader::JsonReply> reply =
        ReplyReader::listReply(result, catalogueKey, "catalogue");
    if (!reply) {
        if (variant != Variant::Plain || !plainCatalogueFailed())
            showServerError();
        if (failed)
            failed();
        return;
    }
    AppState::removeAlert();
    storeLists(variant == Variant::Plain ? catalogueKey : loggedCatalogueKey, *reply);
    CompanyDataContainer::defaultInstance().feed(companiesOf(*reply));
    appStateData().catalogueLoaded = true;
    // The write, with its sync to the device, waits until the list is on screen.
    AppState::savePositionSoon();
    if (variant == Variant::Plain)
        plainCatalogueStored();
    // A copy: the callback may start a load, which replaces the slot.
    const AppState::Callback pending = appStateData().pendingLoadCallback;
    if (pending)
        pending();
    startupLoadDone();
}

void sendCatalogue(Variant variant, AppState::Callback callBack, AppState::Callback failed, int emptyRepeats)
{
    AppStateData& data = appStateData();
    data.pendingLoadCallback = std::move(callBack);
    rememberRequestPosition();
    if (variant == Variant::Logged)
        data.itemsCount = std::max(data.itemsCount, minimumLoggedCount);
    const int request = ++newestRequest(variant);
    ServiceClient::get(
        catalogueRequest(data.itemsCount, variant == Variant::Logged),
        [variant, request, failed = std::move(failed), emptyRepeats](const HttpResult& result) {
            applyCatalogueReply(variant, request, result, failed, emptyRepeats);
        });
}

void sendPage(int total, AppState::PageCallback callback, AppState::Callback failed)
{
    const int request = ++appStateData().pageRequest;
    ServiceClient::get(catalogueRequest(total, true), [request, total, callback,
                                                       failed](const HttpResult& result) {
        if (request != appStateData().pageRequest) {
            qCDebug(lcCatalogue) << "a reply to a page asked for again since is dropped";
            return;
        }
        const std::optional<ReplyReader::JsonReply> reply =
            ReplyReader::listReply(result, catalogueKey, "page");
        if (!reply) {
            showServerError();
            if (failed)
                failed();
            return;
        }
        AppState::removeAlert();
        const QJsonArray companies = companiesOf(*reply);
        AppStateData& data = appStateData();
        if (companies.isEmpty()) {
            AppState::savePosition();
            if (data.square < widestSquare) {
                data.square += squareStep;
                sendPage(total, callback, failed);
            } else if (callback) {
                // Nothing around even in the widest area: the caller can end its loading state.
                callback({}, false);
            }
            return;
        }
        CompanyDataContainer::defaultInstance().feed(companies);
        // The page is the list from its start: it replaces the stored one now that it has arrived.
        storeLists(catalogueKey, *reply);
        AppState::savePosition();
        if (callback)
            callback(companies, true);
    });
}

void sendSearch(double latitude, double longitude, const QString& fulltext, AppState::RowsCallback callback,
                int idKategorie, bool prace, int sq)
{
    ServiceRequest request = ServiceRequest::query(QStringLiteral("/search.2.0.5.php"));
    request.add(QStringLiteral("fulltext"), fulltext);
    addPositionOf(request, latitude, longitude);
    request.add(QStringLiteral("square"), sq).add(QStringLiteral("prace"), prace ? "true" : "false");
    if (idKategorie != -1)
        request.add(QStringLiteral("cat"), idKategorie);
    addOpenNow(request);
    ServiceClient::get(request, [callback = std::move(callback)](const HttpResult& result) {
        const std::optional<ReplyReader::JsonReply> reply =
            ReplyReader::listReply(result, catalogueKey, "search");
        if (!reply) {
            showServerError();
            return;
        }
        QVariantList rows;
        for (const Company* company : CompanyDataContainer::defaultInstance().feed(companiesOf(*reply)))
            rows.append(company->listObject());
        if (callback)
            callback(rows);
    });
    Tracker::sharedInstance().track(Tracker::SEARCH, {{Tracker::FULLTEXT, fulltext}});
}

} // namespace

void AppState::loadJSON(Callback callBack)
{
    if (loggedIn())
        sendCatalogue(Variant::Logged, callBack);
    sendCatalogue(Variant::Plain, std::move(callBack));
}

void AppState::loadJSONlogged(Callback callBack, Callback failed)
{
    if (!loggedIn())
        sendCatalogue(Variant::Plain, callBack, failed);
    sendCatalogue(Variant::Logged, std::move(callBack), std::move(failed));
}

void AppState::loadNextItems(const QVariantList& /*items*/, int numberOfPreviousItems, PageCallback callback,
                             int numberOfAddedItems, int sq, Callback failed)
{
    AppStateData& data = appStateData();
    rememberRequestPosition();
    data.square = sq;
    if (numberOfPreviousItems + numberOfAddedItems < 25)
        numberOfAddedItems = 25 - numberOfPreviousItems;
    // The list is always asked for again from its start; the stored one stays until the new one arrives.
    const int total = numberOfPreviousItems + numberOfAddedItems;
    data.itemsCount = total;
    sendPage(total, std::move(callback), std::move(failed));
}

void AppState::searchItems(const QString& fulltext, RowsCallback callback, int idKategorie, bool prace,
                           int sq)
{
    rememberRequestPosition();
    const AppStateData& data = appStateData();
    sendSearch(data.latitude, data.longitude, fulltext, std::move(callback), idKategorie, prace, sq);
}

void AppState::searchItemsAround(double latitude, double longitude, const QString& fulltext,
                                 RowsCallback callback, bool prace, int sq)
{
    sendSearch(latitude, longitude, fulltext, std::move(callback), -1, prace, sq);
}

void AppState::loadSuggestions(const QString& fulltext, SuggestionsCallback callback, int sq)
{
    ServiceRequest request = ServiceRequest::query(QStringLiteral("/api/suggestions"));
    request.add(QStringLiteral("fulltext"), fulltext);
    addPosition(request);
    request.add(QStringLiteral("square"), sq);
    ServiceClient::get(request, [callback = std::move(callback)](const HttpResult& result) {
        const std::optional<ReplyReader::JsonReply> reply =
            ReplyReader::listReply(result, QStringLiteral("suggestions"), "suggestions");
        QVariantList suggestions;
        if (reply) {
            for (const QJsonValue& value : reply->object.value(QLatin1String("suggestions")).toArray()) {
                const QJsonObject suggestion = value.toObject();
                const QString text = suggestion.value(QLatin1String("text")).toString().trimmed();
                if (text.isEmpty())
                    continue;
                suggestions.append(QVariantMap{
                    {QStringLiteral("text"), text},
                    {QStringLiteral("kind"), suggestion.value(QLatin1String("kind")).toString()},
                    {QStringLiteral("id"), suggestion.value(QLatin1String("id")).toInt()}});
            }
        }
        if (callback)
            callback(suggestions);
    });
}

void AppState::setSearchResults(const QList<int>& ids, bool jobsOnly)
{
    appStateData().searchResults = ids;
    appStateData().searchJobsOnly = jobsOnly;
}

void AppState::clearSearchResults()
{
    appStateData().searchResults.reset();
    appStateData().searchJobsOnly = false;
}

std::optional<QList<int>> AppState::searchResults()
{
    return appStateData().searchResults;
}

bool AppState::searchJobsOnly()
{
    return appStateData().searchJobsOnly;
}

bool AppState::openNowOnly()
{
    return appStateData().openNowOnly;
}

void AppState::setOpenNowOnly(bool on)
{
    appStateData().openNowOnly = on;
}

void AppState::loadMissingDetail(int id, CompanyCallback callback, Callback failed)
{
    const ServiceRequest request =
        ServiceRequest::query(QStringLiteral("/json_detail.2.0.1.php")).add(QStringLiteral("id"), id);
    ServiceClient::get(
        request, [id, callback = std::move(callback), failed = std::move(failed)](const HttpResult& result) {
            const std::optional<ReplyReader::JsonReply> reply =
                ReplyReader::listReply(result, catalogueKey, "detail");
            if (!reply) {
                qCInfo(lcCatalogue) << "company" << id << "not loaded";
                if (failed)
                    failed();
                return;
            }
            const QJsonArray companies = companiesOf(*reply);
            CompanyDataContainer::defaultInstance().feed(companies);
            if (callback)
                callback(std::make_shared<Company>(companies.at(0).toObject()));
        });
}

void AppState::selectDetail(int id)
{
    appStateData().selectedDetail = id;
}

int AppState::getSelectedDetail()
{
    return appStateData().selectedDetail;
}

std::optional<QJsonObject> AppState::getSelectedDetailObject()
{
    const int selected = getSelectedDetail();
    for (const QJsonValue& company : getKovalith()) {
        const QJsonObject o = company.toObject();
        if (JsonValue::toReal(o.value(QLatin1String("id"))) == selected)
            return o;
    }
    return std::nullopt;
}

QJsonArray AppState::getKovalith()
{
    return store().get(catalogueKey).toArray();
}

QJsonArray AppState::getKovalithLogged()
{
    return store().get(loggedCatalogueKey).toArray();
}

QJsonArray AppState::getCategoryObjects()
{
    return store().get(categoriesKey).toArray();
}

QVariantList AppState::getFirstItems(const QVariantList& items, int /*numberOfItems*/)
{
    // Every row: the home screen shows all it holds and then restores its scroll position.
    return items;
}

QVariantList AppState::getNextItems(const QVariantList& items, int numberOfPreviousItems,
                                    int numberOfAddedItems)
{
    const qsizetype from = std::clamp<qsizetype>(numberOfPreviousItems, 0, items.size());
    const qsizetype until =
        std::clamp<qsizetype>(qsizetype(numberOfPreviousItems) + numberOfAddedItems, from, items.size());
    return items.mid(from, until - from);
}

QString AppState::getFavsString()
{
    QString favs;
    for (int id : getFavorites())
        favs += QStringLiteral("&favs[]=") + QString::number(id);
    return favs;
}

QString AppState::getJSONgps()
{
    // The key-value pairs alone: the map page's address puts them after its own path.
    ServiceRequest pairs = ServiceRequest::pathForm(QString());
    addPosition(pairs, QStringLiteral("0"));
    pairs.add(QStringLiteral("beginWith"), 0)
        .add(QStringLiteral("showCount"), 500)
        .add(QStringLiteral("square"), square());
    return pairs.target();
}

int AppState::square()
{
    return appStateData().square;
}

int AppState::itemsCount()
{
    return appStateData().itemsCount;
}
