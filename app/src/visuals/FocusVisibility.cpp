/*
 * Watches the whole application's events through a filter on the application object and reduces
 * them to one flag: a Tab or Shift+Tab press raises it, a mouse press or touch start lowers it,
 * and other keys leave it as it is.
 */
#include "visuals/FocusVisibility.h"

#include <QCoreApplication>
#include <QKeyEvent>

FocusVisibility::FocusVisibility(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool FocusVisibility::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            setKeyboard(true);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setKeyboard(false);
        break;
    default:
        break;
    }
    // The base returns false, so the event still reaches its target.
    return QObject::eventFilter(watched, event);
}

void FocusVisibility::setKeyboard(bool keyboard)
{
    if (keyboard == m_keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}
