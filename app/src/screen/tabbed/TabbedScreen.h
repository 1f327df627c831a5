#pragma once

#include "screen/ScreenBase.h"

// The older screens' own header instead of the frame: a dark bar with the logo, a white strip of five tabs
// (home, map, search, favorites, account) with a coloured marker behind the selected one, and a coloured
// strip with the screen's fixed Czech title. A touched tab takes the marker and then moves on (the search
// tab to the home list with its search open); the tab of the screen itself only takes the marker. The view is
// qml/TabbedHeader.qml.
class TabbedScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TabbedScreen is the base of the tabbed screens")

    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)

public:
    enum Tab { HOME_TAB, MAP_TAB, SEARCH_TAB, FAVORITES_TAB, ACCOUNT_TAB };
    Q_ENUM(Tab)
    static constexpr int TAB_COUNT = 5;
    // The strips under the dark bar, × s.
    static constexpr double BAR_HEIGHT = 60;
    static constexpr double TAB_STRIP_HEIGHT = 56;
    static constexpr double TITLE_STRIP_HEIGHT = 44;

    int selectedTab() const { return m_selectedTab; }
    Q_INVOKABLE void tabTouched(int tab);
    // The back key leads to backTarget().
    bool backKeyPressed() override;

signals:
    void selectedTabChanged();

protected:
    // `ownTab`: the tab of this screen, selected when it is built; -1 for a screen without tabs.
    explicit TabbedScreen(int ownTab, QQuickItem* parent = nullptr);
    // The screen's own build, instead of the frame's.
    void initialize() override;
    virtual void build() = 0;
    virtual QString backTarget() const;

private:
    // The home list; with `withSearch` its search overlay open.
    void showHome(bool withSearch);

    int m_ownTab;
    int m_selectedTab;
};
