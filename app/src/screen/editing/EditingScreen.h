#pragma once

#include "data/types/Company.h"
#include "screen/ScreenBase.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class ServiceRequest;

// The frame of the company editors: the header with the screen's title and the white back arrow, the
// device back key, and the edited company's record (AppState::getEditedId), which is the store's own
// object, so a reload of the company updates it in place. The view lays its controls into a vertical
// scroller under the header (qml/EditorPage.qml).
class EditingScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("EditingScreen is the base of the company editors")

    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY recordChanged)
    // The texts of the screen's controls in the current language, by control ("save", "name", …).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // An editor whose content comes from the service shows the waiting icon while it loads, and after a
    // failed load a message with a retry; the others are Shown from the start.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)

public:
    enum class Status { Loading, Shown, Failed };
    Q_ENUM(Status)

    // The titles of a contacts or social save's outcome, shown in every language, as the service's
    // Czech-speaking owners know them.
    static inline const QString SAVED_TITLE = QStringLiteral("Úspěšně uloženo!");
    static inline const QString FAILED_TITLE = QStringLiteral("Nepovedlo se!");

    explicit EditingScreen(QQuickItem* parent = nullptr);

    void initialize() override;
    bool hasRecord() const { return !m_viewModel.isNull(); }
    Company* viewModel() const { return m_viewModel; }
    virtual QVariantMap texts() const;
    Status status() const { return m_status; }
    QString failureText() const;
    QString retryText() const;
    // After a failed load: build the screen again, which loads again.
    Q_INVOKABLE void retry();

    // The back arrow and the back key: stop listening and go to backTarget(); unsaved input is dropped.
    Q_INVOKABLE void backClick();
    bool backKeyPressed() override;

signals:
    void recordChanged();
    void statusChanged();
    // An editor's input properties changed.
    void inputsChanged();

protected:
    // The header's title; called when the header is built.
    virtual QString screenTitle() const = 0;
    // The screen the back arrow leads to: the hub, for every editor.
    virtual QString backTarget() const;
    // Runs at the end of initialize(), once the header and the record are there.
    virtual void build() {}
    void addBackArrow() override;
    // Takes the edited company's record from the store (null when the store does not hold it).
    void takeRecord();
    void setStatus(Status status);
    // Sends a company save under the waiting icon. `completed` runs when the service took it (a 2xx reply,
    // whatever its body), after the save is noted for the hub (AppState::noteSaved); `failed` on an I/O
    // error or an error status. Both run only while this screen exists.
    void sendSave(const ServiceRequest& request, std::function<void()> completed,
                  std::function<void()> failed);
    // The waiting icon off, then a timed alert with `title` and no message.
    static void showTimedTitle(const QString& title, int duration);
    // After a completed save: the timed alert `title`, and the record reloaded from the service; once it
    // has arrived, the alert goes and the hub opens. A reload that never comes leaves the screen as it is.
    void reloadThenReturn(const QString& title, int duration);

private:
    QPointer<Company> m_viewModel;
    Status m_status = Status::Shown;
};
