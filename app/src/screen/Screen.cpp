/*
 * Passes the requested screen id on as a signal, unchecked.
 */
#include "screen/Screen.h"

Screen::Screen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void Screen::raise(const QString& type)
{
    emit screenEvent(type);
}
