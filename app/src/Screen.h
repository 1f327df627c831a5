#pragma once

#include <QQuickItem>

// A screen of the navigator: it asks to move on by raising an event whose type is a screen id. The
// navigator listens only on the current screen and only for the ids of that screen's event map. On a
// keyboard, Tab walks the screen's controls in reading order (TabNavigator), Enter presses the focused one
// and Escape is the back key.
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

protected:
    // The device's back key, or Escape on the desktop, while the keys are in this screen; true when the
    // screen took it. The screen has it before the focused control, so no field or list keeps it.
    virtual bool handleBackKey() { return false; }
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasKeyboardFocus() const;
};
