#include "E2eFixture.h"
#include "data/CompanyDataContainer.h"
#include "data/types/Company.h"
#include "screen/editing/PictureEditingScreen.h"

#include <QTemporaryDir>
#include <QTest>

// The device back key reaches the shown screen, also after something outside the screens held the keys
// and went: the photo library's dialog over a picture editor.
class BackKeyTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;
    AppUnderTest& m_app = m_e2e.app;
    QTemporaryDir m_photos;

private slots:
    void initTestCase()
    {
        QVERIFY(m_photos.isValid());
        QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error()));
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void theBackKeyWorksAfterThePhotoLibrary()
    {
        const QList<Company*> companies = CompanyDataContainer::defaultInstance().getAll();
        QVERIFY(!companies.isEmpty());
        AppState::setEditedId(companies.first()->id());
        AppState::showScreen(Main::EDIT_COMPANY_PICTURE_SCREEN);
        QVERIFY(m_app.waitForScreen(Main::EDIT_COMPANY_PICTURE_SCREEN));
        auto* editor = qobject_cast<PictureEditingScreen*>(m_app.screen());
        QVERIFY(editor);

        const QString file = m_photos.filePath("photo.jpg");
        QVERIFY(TourDriver::writeTestPhoto(file, QSize(900, 1200)));
        m_app.tapOnScreen("pictureButton");
        QVERIFY(QTest::qWaitFor([&] { return m_app.driver().choosePhoto(file); }, AppUnderTest::kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return editor->hasPicture(); }, AppUnderTest::kWaitMs));

        // The dialog has gone: the keys are the editor's again, and its back key leads to the hub.
        m_app.driver().pressBackKey();
        QVERIFY(m_app.waitForScreen(Main::EDIT_ITEM_HUB_SCREEN));
    }
};

VELMORA_E2E_MAIN(BackKeyTest)
#include "BackKey_test.moc"
