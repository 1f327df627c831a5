#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Builds the request target of every service address: the path, then the keys in the order they are
// added, each value percent-encoded as UTF-8 (all but A-Z a-z 0-9 - . _ ~). Keys are written as the
// protocol spells them, PHP array keys included (`favs[]`, `data[0][from]`). The target comes out encoded
// and must be sent as it is.
class ServiceRequest {
public:
    // "/path?k=v&k2=v2": the usual form.
    static ServiceRequest query(QString path);
    // "/path/k=v&k2=v2": the key-value pairs straight after the path, as the `/api/set/` endpoints take them.
    static ServiceRequest pathForm(QString path);

    ServiceRequest& add(const QString& key, const QString& value);
    ServiceRequest& add(const QString& key, const char* value) { return add(key, QString::fromUtf8(value)); }
    ServiceRequest& add(const QString& key, int value) { return add(key, QString::number(value)); }
    ServiceRequest& add(const QString& key, qint64 value) { return add(key, QString::number(value)); }
    // Shortest text that reads back as the same number: 50 gives "50", 14.4213 gives "14.4213".
    ServiceRequest& add(const QString& key, double value);
    ServiceRequest& add(const QString& key, bool value) = delete; // the protocol spells booleans itself

    QString path() const { return m_path; }
    QString target() const;
    // The keys and values as a form body (for the POST uploads).
    QByteArray formBody() const;

    static QString encode(const QString& value);
    static QString numberText(double value);

private:
    enum class Form { Query, Path };
    ServiceRequest(QString path, Form form);
    QString joinedPairs() const;

    QString m_path;
    Form m_form;
    QList<QPair<QString, QString>> m_pairs;
};
