/*
 * Offers the account actions as a fixed row of labels and maps the pressed position to a screen.
 * The order of buttonLabels and the cases of buttonPressed form one contract: moving a label
 * without its case would send the user elsewhere.
 */
#include "screen/account/UserScreen.h"

#include "Main.h"
#include "data/AppState.h"

#include <QCoreApplication>

UserScreen::UserScreen(QQuickItem* parent)
    : TabbedScreen(ACCOUNT_TAB, parent)
{
}

QStringList UserScreen::buttonLabels()
{
    return {QStringLiteral("Moje firmy"), QStringLiteral("Přidat firmu"), QStringLiteral("Změnit heslo"),
            QStringLiteral("Odhlásit")};
}

QString UserScreen::versionLine()
{
    return QStringLiteral("Kovalith ") + QCoreApplication::applicationVersion();
}

void UserScreen::build()
{
    // An alert left by the screen before would cover this one.
    AppState::removeAlert();
}

void UserScreen::buttonPressed(int index)
{
    switch (index) {
    case 0: raise(Main::USER_LIST_SCREEN); break;
    case 1: raise(Main::NEW_ITEM_SCREEN); break;
    case 2: raise(Main::CHANGE_PASS_SCREEN); break;
    case 3:
        // Logs out before the raise, so the login screen does not open with the owner still logged
        // in.
        AppState::logOut();
        raise(Main::LOGIN_SCREEN);
        break;
    default: break;
    }
}
