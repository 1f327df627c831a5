/*
 * Pairs a category's name with its id as a value type whose properties Qt's meta-object system can
 * read and write.
 */
#pragma once

#include <QMetaType>
#include <QString>

// A company's category of business.
class Category {
    Q_GADGET
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(int id READ id WRITE setId)

public:
    Category() = default;
    Category(QString name, int id)
        : m_name(std::move(name))
        , m_id(id) {}

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    // QString's == takes null and empty as equal, so the isNull test is what tells a missing name
    // from an empty one.
    friend bool operator==(const Category& a, const Category& b) {
        return a.m_id == b.m_id && a.m_name == b.m_name && a.m_name.isNull() == b.m_name.isNull();
    }

private:
    QString m_name;
    int m_id = 0;
};
