#include "Screen.h"

Screen::Screen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void Screen::raise(const QString& type)
{
    emit screenEvent(type);
}

bool Screen::keepsInItsPane(const QString&) const
{
    return false;
}
