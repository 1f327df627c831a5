#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "fakes/FakePlatform.h"
#include "visuals/AlertOverlay.h"

#include <QTest>
#include <memory>

// The alert slot on screen: the waiting icon and modal alerts drawn over the screen, which takes no
// touches while one is up; a button closes its alert and runs its function.
class AlertViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> view;
    AlertOverlay* overlay = nullptr;

    // A page that counts its taps under the alert view, as a screen lies under the app's pop-ups.
    void showPage()
    {
        view = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        QQuickItem* root = view->show(R"(
            Item {
                width: 480; height: 800
                property int pagePresses: 0
                // A tap handler, as the list rows take their taps.
                Item {
                    objectName: "page"; anchors.fill: parent
                    TapHandler { onTapped: parent.parent.pagePresses++ }
                }
                AlertView { objectName: "alerts"; anchors.fill: parent }
            })");
        QVERIFY(root);
        overlay = view->find<AlertOverlay>("alerts");
        QVERIFY(overlay);
    }

    int pagePresses() const
    {
        return view->find<QQuickItem>("page")->parentItem()->property("pagePresses").toInt();
    }

    // Repeater rows are visual children only, so the search walks the item tree.
    static QQuickItem* buttonIn(QQuickItem* item, const QString& text)
    {
        if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text &&
            item->isVisible())
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = buttonIn(child, text))
                return found;
        }
        return nullptr;
    }
    QQuickItem* buttonLabelled(const QString& text) const { return buttonIn(overlay, text); }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        // The view installs itself as the app's presenter, in place of the recording one.
        showPage();
    }

    void cleanup()
    {
        view.reset();
        fake.reset();
    }

    void waitingIconIsModal()
    {
        AppState::showAlert(QString(), QString());
        QCOMPARE(overlay->popups().size(), 1);
        QVERIFY(overlay->popups().front().toMap().value("waiting").toBool());
        view->press(QPointF(100, 100));
        QCOMPARE(pagePresses(), 0);
        AppState::removeAlert();
        QVERIFY(overlay->popups().isEmpty());
        view->press(QPointF(100, 100));
        QCOMPARE(pagePresses(), 1);
    }

    void aModalAlertKeepsTouchesFromThePage()
    {
        AppState::showAlertWithButtons(QStringLiteral("Sdílení se nezdařilo"), QStringLiteral("Chyba"),
                                       {QStringLiteral("OK")}, {nullptr});
        // Outside the box, and on the box's text.
        for (const QPointF& point : {QPointF(20, 20), QPointF(240, 400)})
            view->press(point);
        QCOMPARE(pagePresses(), 0);
    }

    void aButtonClosesItsAlertAndRunsItsFunction_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("yesRuns");
        QTest::newRow("yes") << "Ano" << 1;
        QTest::newRow("no only closes") << "Ne" << 0;
    }

    void aButtonClosesItsAlertAndRunsItsFunction()
    {
        QFETCH(QString, button);
        QFETCH(int, yesRuns);
        int yes = 0;
        AppState::showAlertWithButtons("Odeslat hodnocení 4?", "Hodnocení", {"Ano", "Ne"},
                                       {[&yes] { ++yes; }, nullptr});
        QQuickItem* target = nullptr;
        QTRY_VERIFY((target = buttonLabelled(button)) != nullptr);
        view->press(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
        QCOMPARE(yes, yesRuns);
        QVERIFY(overlay->popups().isEmpty());
        QCOMPARE(pagePresses(), 0);
    }

    // A timed alert shown over a question: the question stays until one of its buttons is pressed.
    void newestAlertOnTop()
    {
        AppState::showAlertWithButtons("Otázka", "", {"Ano"}, {nullptr});
        AppState::showAlert("Zpráva", "Chyba", 5000);
        QCOMPARE(overlay->popups().size(), 2);
        QCOMPARE(overlay->popups().last().toMap().value("message").toString(), QStringLiteral("Zpráva"));
        fake->scheduler.advance(5000);
        QCOMPARE(overlay->popups().size(), 1);
        QCOMPARE(overlay->popups().front().toMap().value("message").toString(), QStringLiteral("Otázka"));
    }
};

QTEST_MAIN(AlertViewTest)
#include "AlertView_test.moc"
