#pragma once

#include "screen/editing/EditingScreen.h"

#include <QVariantList>

// The owner's entry into editing one company: tiles that open each editor, the premium request, the
// message to followers and the public detail. The edited company comes from AppState::getEditedId; when
// the store does not hold it yet, the hub shows its header with the waiting icon and loads it, and a load
// that fails ends in a message with a retry.
class EditItemHubScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    // Rows of tiles, top to bottom; each tile: icon (atlas region), label, action (for tap()).
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY statusChanged)
    // Above the tiles while the operator keeps the company hidden: that it is, and why.
    Q_PROPERTY(QString operatorNotice READ operatorNotice NOTIFY statusChanged)
    // Under the header when the owner comes back from an editor whose save went through: what was saved.
    // Every editor ends its save here, so this is where each says it the same way.
    Q_PROPERTY(QString savedNote READ savedNote NOTIFY statusChanged)
    // The tiles' layout: every tile is (W / 4 − 20 × s) wide, in rows of one or two centred, W / 6 apart.
    // W is the screen's width on a phone; on a wider stage the tiles stand in a centred column (W) as
    // wide as a form's and narrow enough that all six rows fit under the header without scrolling.
    Q_PROPERTY(int hubWidth READ hubWidth CONSTANT)
    Q_PROPERTY(int tileWidth READ tileWidth CONSTANT)
    Q_PROPERTY(int tileSpacing READ tileSpacing CONSTANT)
    // The widest a caption may be: its tile and the room to the next tile's caption, less a gap.
    Q_PROPERTY(int captionWidth READ captionWidth CONSTANT)

public:
    explicit EditItemHubScreen(QQuickItem* parent = nullptr);

    QVariantList tiles() const { return m_tiles; }
    QString operatorNotice() const { return m_operatorNotice; }
    QString savedNote() const { return m_savedNote; }
    static constexpr int kRows = 6;
    int hubWidth() const;
    int tileWidth() const;
    int tileSpacing() const;
    int captionWidth() const;

    // Runs the tile handler named by a tile's action.
    Q_INVOKABLE void tap(const QString& action);
    // The tile handlers.
    void activatePremium();
    void sendPush();
    void setOffer();
    void selectPic();
    void selectSocial();
    void setContact();
    void setGeo();
    void setCompany();
    void showOpeningHours();
    void showDetail();

protected:
    QString screenTitle() const override;
    QString backTarget() const override;
    void build() override;

private:
    void loadRecord();
    // Builds the title and the tiles from the record; premium is judged now, once.
    void readyToDisplay();
    static void showBusyAlert();

    bool m_premiumActive = false;
    QVariantList m_tiles;
    QString m_operatorNotice;
    QString m_savedNote;
};
