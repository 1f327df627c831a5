#pragma once

#include "data/types/Category.h"
#include "data/types/ServiceDate.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QtNumeric>
#include <cmath>

// One company as the service describes it. The record is updated in place when the company is loaded again,
// so every screen that binds to it sees the change. Absent texts are null, absent reals NaN, absent dates
// null.
class Company : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId NOTIFY changed)
    Q_PROPERTY(QString ico READ ico WRITE setIco NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(Category category READ category WRITE setCategory NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString offerText READ offerText WRITE setOfferText NOTIFY changed)
    Q_PROPERTY(QString offerUrl READ offerUrl WRITE setOfferUrl NOTIFY changed)
    Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY changed)
    // x is the latitude, y the longitude, in degrees.
    Q_PROPERTY(QPointF gps READ gps WRITE setGps NOTIFY changed)
    Q_PROPERTY(QString street READ street WRITE setStreet NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString psc READ psc WRITE setPsc NOTIFY changed)
    Q_PROPERTY(bool jobs READ jobs WRITE setJobs NOTIFY changed)
    Q_PROPERTY(bool show READ show WRITE setShow NOTIFY changed)
    // Why the operator hid the company; empty while they have not (only its owner gets it).
    Q_PROPERTY(QString operatorHidden READ operatorHidden NOTIFY changed)
    // km from the position of the request that delivered the company.
    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY changed)
    Q_PROPERTY(QDateTime premiumEndDate READ premiumEndDate WRITE setPremiumEndDate NOTIFY changed)
    Q_PROPERTY(QDateTime offerDate READ offerDate WRITE setOfferDate NOTIFY changed)
    // 0 to 5.
    Q_PROPERTY(double score READ score WRITE setScore NOTIFY changed)
    Q_PROPERTY(QString twitter READ twitter WRITE setTwitter NOTIFY changed)
    Q_PROPERTY(QString facebook READ facebook WRITE setFacebook NOTIFY changed)
    Q_PROPERTY(QString instagram READ instagram WRITE setInstagram NOTIFY changed)
    Q_PROPERTY(bool premiumActive READ premiumActive NOTIFY changed)
    Q_PROPERTY(QVariantMap listObject READ listObject NOTIFY changed)

public:
    // With a company object, the record is built from it (setDetail).
    explicit Company(const QJsonObject& o = {}, QObject* parent = nullptr);

    // Sets every field from the company object; nothing when it has no `id`. A company without a usable
    // position makes the service localize it (GET /mobileLocalize.php); the record keeps what it was given.
    void setDetail(const QJsonObject& o);
    // setDetail, but only for an object of this company (ids compared as numbers: "12" is 12).
    void update(const QJsonObject& o);
    // The listObject row of a company object, without a record that would ask the service to localize it.
    static QVariantMap listObjectOf(const QJsonObject& o);

    // True while the premium end date lies ahead of the current time.
    bool premiumActive() const;
    // The row every company list shows: text, hodnoceni, imgUrl, category, distance, id, stav, nabidka,
    // event, empty.
    QVariantMap listObject() const;

    int id() const { return m_id; }
    void setId(int id) { assign(m_id, id); }
    const QString& ico() const { return m_ico; }
    void setIco(const QString& ico) { assign(m_ico, ico); }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { assign(m_name, name); }
    const Category& category() const { return m_category; }
    void setCategory(const Category& category) { assign(m_category, category); }
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& phone) { assign(m_phone, phone); }
    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { assign(m_email, email); }
    const QString& url() const { return m_url; }
    void setUrl(const QString& url) { assign(m_url, url); }
    const QString& offerText() const { return m_offerText; }
    void setOfferText(const QString& offerText) { assign(m_offerText, offerText); }
    const QString& offerUrl() const { return m_offerUrl; }
    void setOfferUrl(const QString& offerUrl) { assign(m_offerUrl, offerUrl); }
    const QString& info() const { return m_info; }
    void setInfo(const QString& info) { assign(m_info, info); }
    const QString& logoUrl() const { return m_logoUrl; }
    void setLogoUrl(const QString& logoUrl) { assign(m_logoUrl, logoUrl); }
    QPointF gps() const { return m_gps; }
    void setGps(const QPointF& gps) { assign(m_gps, gps); }
    const QString& street() const { return m_street; }
    void setStreet(const QString& street) { assign(m_street, street); }
    const QString& city() const { return m_city; }
    void setCity(const QString& city) { assign(m_city, city); }
    const QString& psc() const { return m_psc; }
    void setPsc(const QString& psc) { assign(m_psc, psc); }
    bool jobs() const { return m_jobs; }
    void setJobs(bool jobs) { assign(m_jobs, jobs); }
    bool show() const { return m_show; }
    void setShow(bool show) { assign(m_show, show); }
    const QString& operatorHidden() const { return m_operatorHidden; }
    double distance() const { return m_distance; }
    void setDistance(double distance) { assign(m_distance, distance); }
    const QDateTime& premiumEndDate() const { return m_premiumEndDate.date(); }
    void setPremiumEndDate(const QDateTime& premiumEndDate)
    {
        assign(m_premiumEndDate, ServiceDate(premiumEndDate));
    }
    const QDateTime& offerDate() const { return m_offerDate.date(); }
    void setOfferDate(const QDateTime& offerDate) { assign(m_offerDate, ServiceDate(offerDate)); }
    double score() const { return m_score; }
    void setScore(double score) { assign(m_score, score); }
    // The number of ratings the score is the mean of; -1 when the service did not say.
    int ratingsCount() const { return m_ratingsCount; }
    // Nobody has rated yet: the count says so, or, without a count, the mean of 1 to 5 stars is 0 or
    // missing.
    static bool unrated(double score, int ratingsCount);
    const QString& twitter() const { return m_twitter; }
    void setTwitter(const QString& twitter) { assign(m_twitter, twitter); }
    const QString& facebook() const { return m_facebook; }
    void setFacebook(const QString& facebook) { assign(m_facebook, facebook); }
    const QString& instagram() const { return m_instagram; }
    void setInstagram(const QString& instagram) { assign(m_instagram, instagram); }

signals:
    void changed();

private:
    template <typename T> void assign(T& field, const T& value)
    {
        if (same(field, value))
            return;
        field = value;
        emit changed();
    }
    template <typename T> static bool same(const T& a, const T& b) { return a == b; }
    // A null text (absent key) and an empty one stay apart.
    static bool same(const QString& a, const QString& b) { return a == b && a.isNull() == b.isNull(); }
    static bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool same(const QPointF& a, const QPointF& b) { return same(a.x(), b.x()) && same(a.y(), b.y()); }
    // Every field from the company object, no signal; false, and nothing set, when it has no `id`.
    bool readDetail(const QJsonObject& o);
    // The service cannot place the company on a map: it asks the service to work the position out.
    void checkPosition();

    int m_id = 0;
    QString m_ico;
    QString m_name;
    Category m_category;
    QString m_phone;
    QString m_email;
    QString m_url;
    QString m_offerText;
    QString m_offerUrl;
    QString m_info;
    QString m_logoUrl;
    QPointF m_gps{qQNaN(), qQNaN()};
    QString m_street;
    QString m_city;
    QString m_psc;
    bool m_jobs = false;
    bool m_show = false;
    QString m_operatorHidden;
    double m_distance = qQNaN();
    ServiceDate m_premiumEndDate;
    ServiceDate m_offerDate;
    double m_score = qQNaN();
    int m_ratingsCount = -1;
    QString m_twitter;
    QString m_facebook;
    QString m_instagram;
};
