/*
 * Opens the selected company in steps: find or load its record, ask for its opening hours, present
 * the column, then add the news. m_status carries the progress: Loading ends in Shown, in Stored
 * (record held, no hours) or in one of two failures, and Stored can still become Shown, which is
 * final. Replies come through callbacks that hold the screen by QPointer. The getters for company
 * data return empty values while viewModel is null, so the view may bind them before anything has
 * arrived.
 */
#include "screen/browsing/DetailScreen.h"

#include "data/API.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/StartupProgress.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/service/ServiceHosts.h"
#include "data/service/ServiceRequest.h"
#include "data/tracking/Tracker.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"
#include "data/types/OpeningStatus.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "utils/string/TextHelper.h"
#include "velmora_settings.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDetail, "velmora.detail")

namespace {

// An offer of these years or earlier is shown without its date.
constexpr int lastUndatedOfferYear = 2014;

const QString timeKey = QStringLiteral("time");
const QString messageKey = QStringLiteral("message");

bool isSet(const QString& text)
{
    return !text.isEmpty();
}

} // namespace

DetailScreen::DetailScreen(QQuickItem* parent)
    : ScreenBase(parent)
{
    // Lets a screen stuck without the service recover by itself once the start-up loads get
    // through.
    connect(&AppState::startupProgress(), &StartupProgress::offlineChanged, this,
            &DetailScreen::serviceMayBeBack);
}

DetailScreen::~DetailScreen()
{
    // The wait for the hours may still be running when the user leaves.
    AppState::platform().scheduler->cancel(m_hoursTimer);
    // Left while still loading: the busy indicator was this screen's.
    if (m_status == Status::Loading)
        AppState::removeAlert();
}

// --- opening ---------------------------------------------------------------------------------------------

void DetailScreen::initialize()
{
    // The screen is empty until it can show the company; the busy indicator says something is coming,
    // and the back key leads back meanwhile rather than out of the app.
    AppState::showAlert(QString(), QString());
    startListeningForKeys();
    openCompany();
}

// Forms a loop with requestCompany: each readable or unreadable answer returns here, until a
// record with a name is held or the attempts are used up. A record without a name counts as not
// loaded yet.
void DetailScreen::openCompany()
{
    // A company the container does not hold starts its own load here too.
    Company* company = CompanyDataContainer::defaultInstance().getSelectedCompany();
    if (company && isSet(company->name())) {
        askForOpeningHours(company);
        return;
    }
    if (initializationCount >= MAX_INIT_COUNT) {
        qCInfo(lcDetail) << "company" << AppState::getSelectedDetail() << "stays unknown";
        fail(Status::CompanyUnknown);
        return;
    }
    // Counted when the request is sent, so answers that do not contain the company also bring the
    // loop to its end.
    ++initializationCount;
    requestCompany();
}

void DetailScreen::requestCompany()
{
    const ServiceRequest request =
        ServiceRequest::query(DETAIL_PATH).add("id", AppState::getSelectedDetail());
    QPointer<DetailScreen> self(this);
    ServiceClient::get(request, [self](const HttpResult& result) {
        if (!self)
            return;
        // Without an answer from the service nothing is known of the company: asking again at once would
        // only fail again, so the user gets the retry.
        if (!ReplyReader::succeeded(result)) {
            // A completed request is logged by its status, one that never completed by its error
            // text, as it has no status to show.
            qCInfo(lcDetail) << "detail request failed:"
                             << (result.completed ? QString::number(result.status) : result.error);
            self->fail(Status::Unreachable);
            return;
        }
        // A reply without the company counts as an attempt.
        const std::optional<QJsonObject> reply = ReplyReader::jsonObject(result.body);
        if (reply)
            CompanyDataContainer::defaultInstance().feed(reply->value(QLatin1String("kovalith")).toArray());
        // Called even when the reply could not be read: the next pass finds the record, spends
        // another attempt or gives up.
        self->openCompany();
    });
}

void DetailScreen::askForOpeningHours(Company* company)
{
    viewModel = company;
    // The record can change after it is shown, and this passes the change on to the bindings.
    // UniqueConnection keeps a second pass with the same record from announcing each change twice.
    connect(company, &Company::changed, this, &DetailScreen::contentChanged, Qt::UniqueConnection);
    requestHours();
}

// Starts a race between the service's answer and a timer. Whichever failure comes first ends the
// waiting, while an answer with hours is welcome at any time until hours are shown.
void DetailScreen::requestHours()
{
    Scheduler& scheduler = *AppState::platform().scheduler;
    scheduler.cancel(m_hoursTimer);
    // Numbers the attempts so that an old failure cannot end a newer one. If attempt 1 times out
    // and the user retries, a late failure of attempt 1 meets m_hoursAttempt 2 and is ignored; a
    // late success of attempt 1 is still shown, since that callback carries no number.
    const int attempt = ++m_hoursAttempt;
    QPointer<DetailScreen> self(this);
    m_hoursTimer = scheduler.singleShot(HOURS_WAIT_MS, [self, attempt] {
        if (!self)
            return;
        // The timer has fired, so its id must not be kept for a later cancel.
        self->m_hoursTimer = 0;
        qCInfo(lcDetail) << "no opening hours for company" << AppState::getSelectedDetail();
        self->hoursFailed(attempt);
    });
    // A late answer still shows the hours, also over the held record.
    API::defaultInstance().getOpeningHours(
        viewModel->id(),
        [self](const OpeningHours& hours) {
            if (self)
                self->present(hours, Status::Shown);
        },
        [self, attempt] {
            if (self)
                self->hoursFailed(attempt);
        });
}

// May be called twice for one attempt, by the timer and by the request. The first call while
// loading presents the record without hours; the second then finds Stored and changes nothing
// more. After a failed retry the record is already on show, so only the retry mark is taken back.
void DetailScreen::hoursFailed(int attempt)
{
    if (attempt != m_hoursAttempt || m_status == Status::Shown)
        return;
    AppState::platform().scheduler->cancel(m_hoursTimer);
    m_hoursTimer = 0;
    if (m_status == Status::Loading)
        present(OpeningHours(), Status::Stored);
    setRetrying(false);
}

// Can run twice for one company: first as Stored, with empty hours, and later as Shown when the
// service answers. Once Shown, further answers are dropped, so a slow duplicate cannot replace the
// hours or request the news again.
void DetailScreen::present(const OpeningHours& hours, Status status)
{
    if (m_status == Status::Shown || !viewModel)
        return;
    AppState::platform().scheduler->cancel(m_hoursTimer);
    m_hoursTimer = 0;
    // Taken before setStatus below changes the status. It guards what must happen once: the
    // header, the follow state, the removal of the busy indicator and the tracking.
    const bool first = m_status == Status::Loading;
    m_hours = hours;
    // Left invalid for a stored record, which switches off openNowText, openNow and todayIndex:
    // nothing is claimed about today without fresh hours.
    m_hoursArrived = status == Status::Shown ? AppState::platform().scheduler->now() : QDateTime();
    const int id = viewModel->id();

    // What only the service gives waits until it answers.
    if (status == Status::Shown)
        AppState::notificationReadCompanyAll(id);
    if (first) {
        setHeader(nullptr, false, false, true, false, viewModel->name());
        m_followed = AppState::getFavorites().contains(id);
        emit followedChanged();
    }
    // Sent before the status changes, so a view that reacts to the status finds the new content
    // already announced.
    emit contentChanged();
    if (status == Status::Shown)
        requestNews();
    if (first)
        AppState::removeAlert();
    setRetrying(false);
    setStatus(status);
    if (first) {
        Tracker::sharedInstance().track(Tracker::DETAIL_DISPLAYED, trackedCompany());
        startListeningForKeys();
    }
}

void DetailScreen::requestNews()
{
    QPointer<DetailScreen> self(this);
    ServiceClient::get(ServiceRequest::query(NEWS_PATH + QString::number(viewModel->id())),
                       [self](const HttpResult& result) {
                           // Without news, or when they cannot be read, the column simply has none.
                           if (!self || !result.completed)
                               return;
                           const std::optional<QJsonObject> reply = ReplyReader::jsonObject(result.body);
                           if (!reply)
                               return;
                           // If "data" is missing or is no array, toArray gives an empty one and
                           // the news list becomes empty.
                           self->m_news = newestNews(reply->value(QLatin1String("data")).toArray());
                           emit self->newsChanged();
                       });
}

// Ends the opening without a column. The busy indicator goes and the header comes, with an empty
// title when no record was ever held.
void DetailScreen::fail(Status status)
{
    AppState::removeAlert();
    setHeader(nullptr, false, false, true, false, viewModel ? viewModel->name() : QString());
    setStatus(status);
    startListeningForKeys();
}

void DetailScreen::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void DetailScreen::setRetrying(bool retrying)
{
    if (retrying == m_retrying)
        return;
    m_retrying = retrying;
    emit retryingChanged();
}

// Repeats only what is lacking. From Stored that is the hours alone; from a failure the whole
// opening runs again with the busy indicator.
void DetailScreen::retry()
{
    if (!canRetry() || m_retrying)
        return;
    if (m_status == Status::Stored) {
        // The held record stays readable meanwhile; only the retry shows that it runs.
        setRetrying(true);
        requestHours();
        return;
    }
    // After CompanyUnknown the count stands at its limit, so without the reset openCompany would
    // fail again without sending a request.
    initializationCount = 0;
    AppState::showAlert(QString(), QString());
    setStatus(Status::Loading);
    openCompany();
}

void DetailScreen::serviceMayBeBack()
{
    // The start-up loads reached the service again.
    if (!AppState::offline())
        retry();
}

QString DetailScreen::failureText() const
{
    switch (m_status) {
    case Status::CompanyUnknown:
        return L::current().COMPANY_NOT_FOUND();
    case Status::Unreachable:
        return L::current().SERVER_ERROR();
    default:
        return {};
    }
}

QString DetailScreen::offlineText() const
{
    return m_status == Status::Stored ? L::current().OFFLINE_STORED_RECORD() : QString();
}

QString DetailScreen::retryText() const
{
    return L::current().TRY_AGAIN();
}

// --- back ------------------------------------------------------------------------------------------------

void DetailScreen::addBackArrow()
{
    showBackArrow([this] { goBack(); });
}

bool DetailScreen::backKeyPressed()
{
    // Over the picture the key closes the picture; the screen keeps listening for the next one.
    if (m_fullScreenImageShown) {
        emit fullScreenImageCloseRequested();
        return true;
    }
    // Stopped before leaving, so a further key press is not handled by a screen on its way out.
    stopListeningForKeys();
    goBack();
    return true;
}

void DetailScreen::goBack()
{
    raise(AppState::getLastScreenEvent());
}

// --- the column ------------------------------------------------------------------------------------------

bool DetailScreen::showsOfferPicture(const QString& offerUrl)
{
    // An address that is just the service's root with its slash counts as no picture, the same as
    // an empty one.
    return isSet(offerUrl) && offerUrl != ServiceHosts::service() + QLatin1Char('/');
}

QString DetailScreen::offerPictureUrl() const
{
    return viewModel && showsOfferPicture(viewModel->offerUrl()) ? viewModel->offerUrl() : QString();
}

// 5 March 2021, 9:07 becomes "5. 3. 2021 - 9:07": the minutes are padded to two digits and the
// year to four, while day, month and hour are not padded.
QString DetailScreen::dateText(const QDateTime& date)
{
    return QStringLiteral("%1. %2. %3 - %4:%5")
        .arg(date.date().day())
        .arg(date.date().month())
        .arg(date.date().year(), 4, 10, QLatin1Char('0'))
        .arg(date.time().hour())
        .arg(date.time().minute(), 2, 10, QLatin1Char('0'));
}

QString DetailScreen::offerBandTextOf(const QString& offerText, const QDateTime& offerDate)
{
    if (!isSet(offerText))
        return {};
    // An offer dated 31 December 2014 appears as its bare text; one dated 1 January 2015, 8:05
    // gets " (1. 1. 2015 - 8:05)" behind it. An invalid date is treated like an old one.
    if (!offerDate.isValid() || offerDate.date().year() <= lastUndatedOfferYear)
        return offerText;
    return offerText + QStringLiteral(" (") + dateText(offerDate) + QLatin1Char(')');
}

QString DetailScreen::offerBandText() const
{
    return viewModel ? offerBandTextOf(viewModel->offerText(), viewModel->offerDate()) : QString();
}

QString DetailScreen::name() const
{
    return viewModel ? viewModel->name() : QString();
}

QString DetailScreen::logoUrl() const
{
    return viewModel ? viewModel->logoUrl() : QString();
}

QString DetailScreen::dayNames() const
{
    // The names stand beside the hours, one line a day, so without hours they would label nothing.
    if (openingHoursText().isEmpty())
        return {};
    QStringList names;
    for (int day = 0; day < OpeningHours::DAYS; ++day)
        names.append(OpeningHours::getDayName(day));
    return names.join(QLatin1Char('\n'));
}

double DetailScreen::score() const
{
    return viewModel ? viewModel->score() : 0;
}

QString DetailScreen::noRatingsText() const
{
    return viewModel && Company::unrated(score(), viewModel->ratingsCount()) ? L::current().NO_RATINGS_YET()
                                                                             : QString();
}

QString DetailScreen::ratingsCountText() const
{
    // Both -1, for no company, and 0 give no text; a count appears from 1 upwards.
    const int count = viewModel ? viewModel->ratingsCount() : -1;
    return count > 0 ? L::current().RATINGS_COUNT_(count) : QString();
}

QString DetailScreen::openNowText() const
{
    // Judged at the moment the hours arrived, not when the text is read, so it does not move on
    // while the screen stays open. openNow uses the same moment, which keeps the two in agreement.
    return m_hoursArrived.isValid() ? OpeningStatus::line(m_hours, m_hoursArrived) : QString();
}

bool DetailScreen::openNow() const
{
    // False covers closed as well as unknown: no fresh hours, or hours from which no status can be
    // told.
    const auto status = m_hoursArrived.isValid() ? OpeningStatus::at(m_hours, m_hoursArrived) : std::nullopt;
    return status && status->open;
}

int DetailScreen::todayIndex() const
{
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday gives 2, the third line of the hours.
    // -1 marks no line.
    return openingHoursText().isEmpty() || !m_hoursArrived.isValid() ? -1
                                                                     : m_hoursArrived.date().dayOfWeek() - 1;
}

QString DetailScreen::shareText() const
{
    return L::current().SHARE();
}

QString DetailScreen::description() const
{
    return viewModel ? viewModel->info() : QString();
}

QString DetailScreen::staticMapUrl(const QPointF& gps)
{
    // The point's x goes before its y, here with a comma and in mapSiteUrl with a space. Both must
    // keep this order, or picture and link would show different places.
    const QString center =
        ServiceRequest::numberText(gps.x()) + QLatin1Char(',') + ServiceRequest::numberText(gps.y());
    ServiceRequest request = ServiceRequest::query(STATIC_MAP_PATH);
    request.add("center", center).add("key", VELMORA_MAPS_API_KEY).add("zoom", 18).add("size", "640x355");
    return ServiceHosts::maps() + request.target();
}

QString DetailScreen::mapSiteUrl(const QPointF& gps)
{
    const QString place =
        ServiceRequest::numberText(gps.x()) + QLatin1Char(' ') + ServiceRequest::numberText(gps.y());
    return ServiceHosts::mapsSite() + ServiceRequest::query(MAP_SITE_PATH).add("q", place).target();
}

QString DetailScreen::mapUrl() const
{
    return viewModel ? staticMapUrl(viewModel->gps()) : QString();
}

QString DetailScreen::addressText() const
{
    // All or nothing: a single missing part suppresses the address, so no block with an empty line
    // appears.
    if (!viewModel || !isSet(viewModel->street()) || !isSet(viewModel->city()) || !isSet(viewModel->psc()))
        return {};
    return viewModel->street() + QLatin1Char('\n') + viewModel->city() + QLatin1Char('\n') + viewModel->psc();
}

QString DetailScreen::phone() const
{
    return viewModel ? viewModel->phone() : QString();
}

QString DetailScreen::email() const
{
    return viewModel ? viewModel->email() : QString();
}

QString DetailScreen::web() const
{
    return viewModel ? viewModel->url() : QString();
}

bool DetailScreen::facebookLinked() const
{
    return viewModel && isSet(viewModel->facebook());
}

bool DetailScreen::instagramLinked() const
{
    return viewModel && isSet(viewModel->instagram());
}

bool DetailScreen::twitterLinked() const
{
    return viewModel && isSet(viewModel->twitter());
}

QString DetailScreen::newsTitle() const
{
    return L::current().NEWS();
}

// Sorts ascending, reverses and keeps the first NEWS_COUNT entries. Dates 100, none, 300 come out
// as 300, 100, none. Entries of equal date end up in the opposite of their order in the reply,
// because the stable sort keeps that order and the reversal turns it round.
QVariantList DetailScreen::newestNews(const QJsonArray& entries)
{
    struct Entry {
        double seconds;
        QJsonObject o;
    };
    QList<Entry> list;
    for (const QJsonValue& value : entries) {
        const QJsonObject o = value.toObject();
        const double seconds = JsonValue::toReal(o.value(QLatin1String("date")));
        // A NaN compares false with everything and would break the ordering the sort relies on;
        // minus infinity puts undated entries last after the reversal.
        list.append({std::isnan(seconds) ? -INFINITY : seconds, o});
    }
    // Compared as numbers: as texts a date of fewer digits would count as newer.
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.seconds < b.seconds; });
    std::reverse(list.begin(), list.end());
    QVariantList newest;
    for (const Entry& entry : list.mid(0, NEWS_COUNT)) {
        // An undated message is kept, with an empty time. Dates are in seconds and Qt wants
        // milliseconds: 1500.9 is cut to 1500 and becomes 1500000, multiplied in 64 bits so that
        // present-day dates do not overflow.
        const QString time = std::isfinite(entry.seconds)
                                 ? dateText(QDateTime::fromMSecsSinceEpoch(qint64(entry.seconds) * 1000))
                                 : QString();
        newest.append(QVariantMap{{timeKey, time},
                                  {messageKey, JsonValue::toText(entry.o.value(QLatin1String("message")))}});
    }
    return newest;
}

bool DetailScreen::jobs() const
{
    return viewModel && viewModel->jobs();
}

QString DetailScreen::jobsText() const
{
    return L::current().JOB_OFFERS();
}

// --- controls --------------------------------------------------------------------------------------------

QJsonObject DetailScreen::trackedCompany() const
{
    // Needs a viewModel; each caller checks for one first.
    return {{Tracker::COMPANY_ID, viewModel->id()}, {Tracker::COMPANY_NAME, viewModel->name()}};
}

void DetailScreen::heartPressed()
{
    if (!viewModel)
        return;
    const int id = viewModel->id();
    // Decided by the stored favourites rather than by m_followed, so the press toggles the real
    // state even if the list was changed elsewhere since the screen opened.
    if (!AppState::getFavorites().contains(id)) {
        m_followed = true;
        AppState::pushFavorite(id);
        Tracker::sharedInstance().track(Tracker::FAVORITE_ADDED, trackedCompany());
    } else {
        m_followed = false;
        AppState::removeFavorite(id);
        Tracker::sharedInstance().track(Tracker::FAVORITE_REMOVED, trackedCompany());
    }
    emit followedChanged();
}

void DetailScreen::sharePressed()
{
    // What is shared is copied into the callback below, so neither the screen nor its record has
    // to exist when the link arrives.
    if (!viewModel)
        return;
    const ILanguage& texts = L::current();
    AppState::showAlert(texts.SHARE(), texts.WAIT());
    Tracker::sharedInstance().track(Tracker::SHARE_BUTTON_CLICKED);
    // The share outlives the screen if the user moves on: it needs only what it shares.
    API::defaultInstance().getShareURL(
        viewModel->id(), [title = viewModel->name(), message = viewModel->offerText(),
                          image = viewModel->logoUrl()](const QString& address) {
            // Captures nothing and can therefore be handed on to share, which may call it after
            // this callback has returned. It looks up the texts itself, in the language current at
            // that time.
            const auto failed = [] {
                const ILanguage& texts = L::current();
                Tracker::sharedInstance().track(Tracker::SHARING_UNSUCCESSFUL);
                // In place of the waiting alert, which would otherwise stand until its time-out.
                AppState::removeAlert();
                AppState::showAlertWithButtons(texts.SHARING_UNSUCCESSFUL(), texts.FAILED(), {texts.OK()},
                                               {nullptr});
            };
            // Without a link there is nothing to share: say so rather than leave the user waiting.
            if (address.isEmpty()) {
                failed();
                return;
            }
            FacebookConnector::sharedInstance().share(
                title, message, image, address,
                [] {
                    // Looked up again for the same reason as in the failure case: the outer
                    // reference is not captured.
                    const ILanguage& texts = L::current();
                    Tracker::sharedInstance().track(Tracker::SHARING_SUCCESSFUL);
                    AppState::removeAlert();
                    AppState::showAlertWithButtons(texts.SHARING_SUCCESSFUL(), texts.SUCCESS(), {texts.OK()},
                                                   {nullptr});
                },
                failed);
        });
}

void DetailScreen::offerPlusPressed()
{
    if (!viewModel)
        return;
    Tracker::sharedInstance().track(Tracker::FULLSCREEN_IMAGE_OPENED, trackedCompany());
    // The screen only asks; the view opens the picture. While it is open, backKeyPressed closes it
    // instead of leaving the screen.
    emit fullScreenImageRequested();
}

void DetailScreen::mapPinPressed()
{
    if (!viewModel)
        return;
    Tracker::sharedInstance().track(Tracker::MAP_PIN_CLICKED, trackedCompany());
    open(mapSiteUrl(viewModel->gps()));
}

void DetailScreen::phonePressed()
{
    // phone() is empty without a company too, so this one test covers both cases; the e-mail and
    // web handlers work the same way.
    if (isSet(phone()))
        open(QStringLiteral("tel:") + phone());
}

void DetailScreen::emailPressed()
{
    if (isSet(email()))
        open(QStringLiteral("mailto:") + email());
}

void DetailScreen::webPressed()
{
    if (isSet(web()))
        open(TextHelper::addHttpToLink(web()));
}

void DetailScreen::facebookPressed()
{
    // A true answer also proves that viewModel is set, which the next line relies on, as do the
    // two handlers below.
    if (facebookLinked())
        open(TextHelper::addHttpToLink(viewModel->facebook()));
}

void DetailScreen::instagramPressed()
{
    if (instagramLinked())
        open(TextHelper::addHttpToLink(viewModel->instagram()));
}

void DetailScreen::twitterPressed()
{
    if (twitterLinked())
        open(TextHelper::addHttpToLink(viewModel->twitter()));
}

void DetailScreen::open(const QString& url)
{
    // Logs just the part before the first colon: "tel:123" leaves "tel" in the log, which keeps
    // phone numbers and mail addresses out of it.
    if (!AppState::platform().urlOpener->open(url))
        qCInfo(lcDetail) << "nothing opens" << url.section(QLatin1Char(':'), 0, 0) << "links";
}
