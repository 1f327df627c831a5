#pragma once

#include "data/types/OpeningHours.h"
#include "platform/Scheduler.h"
#include "screen/ScreenBase.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointF>
#include <QPointer>
#include <QVariantList>

class Company;

// Everything the app knows about the selected company, in one scrolling column: offer picture and text,
// logo, opening hours, rating, share, description, map, contacts, social links, news and jobs. The
// screen stays empty until the company is known and its opening hours have arrived. Hours that cannot be
// had (no connection, no answer) show the record the app holds with an offline note and a retry; a company
// the service does not know ends in a message with the back arrow, and one that cannot be asked for in a
// message with the back arrow and a retry. Both retries also run when the service is back.
class DetailScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Why the screen shows no company (status CompanyUnknown or Unreachable).
    Q_PROPERTY(QString failureText READ failureText NOTIFY statusChanged)
    // Over the held record shown without its hours (status Stored); "" otherwise.
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY statusChanged)
    // The retry of the states Stored and Unreachable, and whether one is under way.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY statusChanged)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(bool retrying READ retrying NOTIFY retryingChanged)
    Q_PROPERTY(bool followed READ followed NOTIFY followedChanged)
    // The view says while the full-screen picture is up: the back key then closes only the picture.
    Q_PROPERTY(bool fullScreenImageShown MEMBER m_fullScreenImageShown)

    // The column, top to bottom.
    Q_PROPERTY(bool hasOfferPicture READ hasOfferPicture NOTIFY contentChanged)
    Q_PROPERTY(QString offerPictureUrl READ offerPictureUrl NOTIFY contentChanged)
    Q_PROPERTY(bool hasOfferBand READ hasOfferBand NOTIFY contentChanged)
    Q_PROPERTY(QString offerBandText READ offerBandText NOTIFY contentChanged)
    // With an offer the name also heads the right column; without one it is only in the header.
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY contentChanged)
    Q_PROPERTY(QString name READ name NOTIFY contentChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY contentChanged)
    // One line per day, laid over each other: the day names left, the times right; both empty without hours.
    Q_PROPERTY(QString dayNames READ dayNames NOTIFY contentChanged)
    Q_PROPERTY(QString openingHoursText READ openingHoursText NOTIFY contentChanged)
    // "Otevřeno · zavírá v 19:00" at the time the hours arrived; "" when the hours do not tell.
    Q_PROPERTY(QString openNowText READ openNowText NOTIFY contentChanged)
    Q_PROPERTY(bool openNow READ openNow NOTIFY contentChanged)
    // Today's line among the day names, 0 (Monday) to 6; -1 without hours.
    Q_PROPERTY(int todayIndex READ todayIndex NOTIFY contentChanged)
    Q_PROPERTY(double score READ score NOTIFY contentChanged)
    // Said beside the stars when nobody has rated the company yet; "" otherwise.
    Q_PROPERTY(QString noRatingsText READ noRatingsText NOTIFY contentChanged)
    // "12 hodnocení" under the stars when the service says how many there are; "" otherwise.
    Q_PROPERTY(QString ratingsCountText READ ratingsCountText NOTIFY contentChanged)
    Q_PROPERTY(QString shareText READ shareText CONSTANT)
    Q_PROPERTY(QString description READ description NOTIFY contentChanged)
    Q_PROPERTY(QString mapUrl READ mapUrl NOTIFY contentChanged)
    Q_PROPERTY(int mapHeight READ mapHeight CONSTANT)
    Q_PROPERTY(int pinHeight READ pinHeight CONSTANT)
    // Street, city and postcode on three lines; empty unless all three are known.
    Q_PROPERTY(QString addressText READ addressText NOTIFY contentChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY contentChanged)
    Q_PROPERTY(QString email READ email NOTIFY contentChanged)
    Q_PROPERTY(QString web READ web NOTIFY contentChanged)
    Q_PROPERTY(bool facebookLinked READ facebookLinked NOTIFY contentChanged)
    Q_PROPERTY(bool instagramLinked READ instagramLinked NOTIFY contentChanged)
    Q_PROPERTY(bool twitterLinked READ twitterLinked NOTIFY contentChanged)
    Q_PROPERTY(QString newsTitle READ newsTitle CONSTANT)
    // The newest news first, five at most; each entry: time, message.
    Q_PROPERTY(QVariantList news READ news NOTIFY newsChanged)
    Q_PROPERTY(bool jobs READ jobs NOTIFY contentChanged)
    Q_PROPERTY(QString jobsText READ jobsText CONSTANT)

public:
    // Stored: the held record, without the hours, news and read mark the service gives.
    enum class Status { Loading, Shown, Stored, CompanyUnknown, Unreachable };
    Q_ENUM(Status)

    static constexpr int MAX_INIT_COUNT = 5;
    static constexpr double MAP_RATIO = 1.8;
    static constexpr int NEWS_COUNT = 5;
    // How long the screen waits for the opening hours before it shows the held record without them.
    static constexpr int HOURS_WAIT_MS = 15000;
    static inline const QString DETAIL_PATH = QStringLiteral("/json_detail.2.0.1.php");
    static inline const QString NEWS_PATH = QStringLiteral("/api/get/record-all-notifications/");
    static inline const QString STATIC_MAP_PATH = QStringLiteral("/maps/api/staticmap");
    static inline const QString MAP_SITE_PATH = QStringLiteral("/maps");

    explicit DetailScreen(QQuickItem* parent = nullptr);
    ~DetailScreen() override;

    Status status() const { return m_status; }
    QString failureText() const;
    QString offlineText() const;
    bool canRetry() const { return m_status == Status::Stored || m_status == Status::Unreachable; }
    QString retryText() const;
    bool retrying() const { return m_retrying; }
    bool followed() const { return m_followed; }
    bool hasOfferPicture() const { return !offerPictureUrl().isEmpty(); }
    QString offerPictureUrl() const;
    bool hasOfferBand() const { return !offerBandText().isEmpty(); }
    QString offerBandText() const;
    bool hasOffer() const { return hasOfferPicture() || hasOfferBand(); }
    QString name() const;
    QString logoUrl() const;
    QString dayNames() const;
    QString openingHoursText() const { return m_hours.toString(); }
    QString openNowText() const;
    bool openNow() const;
    int todayIndex() const;
    double score() const;
    QString noRatingsText() const;
    QString ratingsCountText() const;
    QString shareText() const;
    QString description() const;
    QString mapUrl() const;
    int mapHeight() const { return int(stageWidth() / MAP_RATIO); }
    int pinHeight() const { return int(mapHeight() / 3.0 - 10 * scale()); }
    QString addressText() const;
    QString phone() const;
    QString email() const;
    QString web() const;
    bool facebookLinked() const;
    bool instagramLinked() const;
    bool twitterLinked() const;
    QString newsTitle() const;
    QVariantList news() const { return m_news; }
    bool jobs() const;
    QString jobsText() const;

    // The offer picture's address when it is worth showing: set, not empty, not the service's bare root.
    static bool showsOfferPicture(const QString& offerUrl);
    // The offer text, with " (" + the offer's date + ")" for an offer dated after 2014.
    static QString offerBandTextOf(const QString& offerText, const QDateTime& offerDate);
    // "5. 3. 2015 - 9:05": day, month and hour without leading zeros, minutes with two digits.
    static QString dateText(const QDateTime& date);
    // The news reply's entries, newest first, `NEWS_COUNT` at most; each entry: time, message.
    static QVariantList newestNews(const QJsonArray& entries);
    static QString staticMapUrl(const QPointF& gps);
    static QString mapSiteUrl(const QPointF& gps);

    void initialize() override;
    bool backKeyPressed() override;

    // Asks the service again: for the hours over the held record, or for the company.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void heartPressed();
    Q_INVOKABLE void sharePressed();
    Q_INVOKABLE void offerPlusPressed();
    Q_INVOKABLE void mapPinPressed();
    Q_INVOKABLE void phonePressed();
    Q_INVOKABLE void emailPressed();
    Q_INVOKABLE void webPressed();
    Q_INVOKABLE void facebookPressed();
    Q_INVOKABLE void instagramPressed();
    Q_INVOKABLE void twitterPressed();

signals:
    void statusChanged();
    void retryingChanged();
    void followedChanged();
    void contentChanged();
    void newsChanged();
    // Asks the view to show the offer picture full screen, and to close it.
    void fullScreenImageRequested();
    void fullScreenImageCloseRequested();

protected:
    void addBackArrow() override;

private:
    void openCompany();
    void requestCompany();
    void askForOpeningHours(Company* company);
    void requestHours();
    void hoursFailed(int attempt);
    // Shows the company: Shown with the hours that came, Stored with none.
    void present(const OpeningHours& hours, Status status);
    void requestNews();
    void fail(Status status);
    void setStatus(Status status);
    void setRetrying(bool retrying);
    void serviceMayBeBack();
    void goBack();
    void open(const QString& url);
    QJsonObject trackedCompany() const;

    Status m_status = Status::Loading;
    int initializationCount = 0;
    QPointer<Company> viewModel;
    OpeningHours m_hours;
    QDateTime m_hoursArrived; // the moment the open-now line speaks of
    Scheduler::TimerId m_hoursTimer = 0;
    int m_hoursAttempt = 0; // only the latest request's failure counts
    bool m_retrying = false;
    bool m_followed = false;
    bool m_fullScreenImageShown = false;
    QVariantList m_news;
};
