#pragma once

#include <QQuickItem>
#include <functional>

// The two-button bar at the bottom of the home and map screens: the list half on the left, the map half on
// the right. Its state says which half is selected ("fooLeft", "fooRight" or none) and so which icons are
// lit; pressing a half selects it and calls that half's function.
class Footer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString footerState READ footerState NOTIFY footerStateChanged)
    Q_PROPERTY(bool leftOn READ leftOn NOTIFY footerStateChanged)
    Q_PROPERTY(bool rightOn READ rightOn NOTIFY footerStateChanged)

public:
    explicit Footer(QQuickItem* parent = nullptr);

    QString footerState() const { return m_state; }
    bool leftOn() const;
    bool rightOn() const;

    // Sets the state (and so the icons) without calling the halves' functions.
    void setFooterState(const QString& state);
    void selectLeft();
    void selectRight();

    // The presses of the two halves.
    Q_INVOKABLE void pressLeft();
    Q_INVOKABLE void pressRight();

    std::function<void()> leftFunction;
    std::function<void()> rightFunction;

signals:
    void footerStateChanged();

private:
    QString m_state;
};
