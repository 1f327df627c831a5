#pragma once

#include <QQuickItem>

// A screen of the navigator: it asks to move on by raising an event whose type is a screen id. The
// navigator listens only on the current screen and only for the ids of that screen's event map.
class Screen : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen is the base of the app's screens")

public:
    explicit Screen(QQuickItem* parent = nullptr);

    // Raises the screen event `type` (a screen id). A screen may answer some events itself.
    Q_INVOKABLE virtual void raise(const QString& type);
    // Whether the screen shows screens of id `type` in a pane of its own (raise then opens it there)
    // instead of being replaced by them: the home list's detail on a tablet.
    virtual bool keepsInItsPane(const QString& type) const;

signals:
    void screenEvent(const QString& type);
};
