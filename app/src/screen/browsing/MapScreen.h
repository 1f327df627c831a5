#pragma once

#include "screen/ScreenBase.h"

// The service's map page of the companies around, over the whole room between header and footer, shown
// at once. A company tapped on the map opens its detail, whose back arrow returns here.
class MapScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MapScreen(QQuickItem* parent = nullptr);

    void initialize() override;
    bool backKeyPressed() override;

protected:
    void rememberMapReturn() override;
    // Where the back key leads.
    virtual QString backTarget() const;

private:
    // Every way off this screen but the map page's: the web view off the stage, the back key let go.
    void leaveFor(const QString& screenId);
};
