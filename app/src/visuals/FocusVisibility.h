#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QEvent;

// Whether the keyboard moves the focus: true from a Tab or Shift+Tab on, false again at the next touch or
// click. The focused control shows its ring only then, so a tap on a field or a button never draws one.
class FocusVisibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)

public:
    explicit FocusVisibility(QObject* parent = nullptr);

    bool keyboard() const { return m_keyboard; }

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKeyboard(bool keyboard);

    bool m_keyboard = false;
};
