#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

// One entry of the left menu: its icon, texts and what a tap on it does. The menu keeps the entries and
// hands the view what it draws (toVariantMap); the view reports taps back by index.
class MenuItem {
public:
    using Callback = std::function<void()>;

    // textureName: the icon's asset name, empty for none. A header entry has a darker background of its own.
    MenuItem(QString textureName, QString title, QString message, Callback callback, bool header,
             double width);

    const QString& textureName() const { return m_textureName; }
    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    bool header() const { return m_header; }
    double width() const { return m_width; }

    // -1 while unset.
    int favoriteID() const { return m_favoriteID; }
    int editID() const { return m_editID; }
    double newsID() const { return m_newsID; }
    // The company a tap selects.
    void setFavoriteID(int id) { m_favoriteID = id; }
    // The unread news item a tap marks read.
    void setNewsID(double id) { m_newsID = id; }
    // The company a tap makes the edited one.
    void setEditID(int id) { m_editID = id; }

    // A tap: selects the company, sets the edited company, marks the news read (each when set), then calls
    // the callback.
    void trigger() const;

    // textureName, title, message, header, width.
    QVariantMap toVariantMap() const;

private:
    QString m_textureName;
    QString m_title;
    QString m_message;
    Callback m_callback;
    bool m_header;
    double m_width;
    int m_favoriteID = -1;
    int m_editID = -1;
    double m_newsID = -1;
};
