#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A news item of a followed company, as the push service delivers it.
class CompanyNews {
    Q_GADGET
    Q_PROPERTY(double id READ id WRITE setId)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int companyID READ companyID WRITE setCompanyID)
    Q_PROPERTY(QDateTime date READ date WRITE setDate)

public:
    CompanyNews() = default;
    // From the service's news object; a news item without a date is dated now.
    explicit CompanyNews(const QJsonObject& o);

    double id() const { return m_id; }
    void setId(double id) { m_id = id; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    int companyID() const { return m_companyID; }
    void setCompanyID(int companyID) { m_companyID = companyID; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }

private:
    double m_id = 0;
    QString m_text;
    int m_companyID = 0;
    QDateTime m_date;
};
