/*
 * Drives AppState's alert functions against a FakePlatform and checks which alerts are visible,
 * whether the slot counts as taken and which callbacks ran. Time moves only when a test calls
 * advance() on the fake scheduler, so limits are checked to the millisecond without real waiting.
 * Presses on buttons go through the fake too, by their index in the button list.
 */
#include "data/AppState.h"
#include "fakes/FakePlatform.h"

#include <QTest>

#include <memory>

// The one alert slot on the virtual clock.
class AlertsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

private slots:
    // Several tests end with an alert still up, so the next one relies on this new fake to begin
    // with a free slot and an empty alert list.
    void init() { fake = std::make_unique<FakePlatform>(); }

    void waitingIconBlocksALaterAlertAndItsCallback()
    {
        bool called = false;
        AppState::showAlert("", "");
        AppState::showAlert("No Internet connection", "Error", 5000, [&] { called = true; });
        QCOMPARE(fake->alerts.messages(), QStringList{"<waiting>"});
        // 20000 ms is past both the refused alert's 5000 and the icon's 18001, so the second call
        // was dropped, not queued until the slot came free.
        fake->scheduler.advance(20000);
        QVERIFY(!called);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(!AppState::alertPresent());
    }

    // removeAlert() takes the alert away but leaves its timer running, and that timer clears
    // whatever timed alert holds the slot when it fires.
    void earlierTimerRemovesTheLaterAlert()
    {
        AppState::showAlert("", "");
        AppState::removeAlert();
        fake->scheduler.advance(1000);
        AppState::showAlert("Saved", "", 60000);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().message, QString("Saved"));
        // The icon's own 18001 ms timer fires 17001 ms after the message was shown and takes it away.
        fake->scheduler.advance(17000);
        // 1000 + 17000 = 18000 ms since the icon was shown, one short of its timer; the message's
        // own 60000 ms play no part.
        QCOMPARE(fake->alerts.visible().size(), 1);
        fake->scheduler.advance(1);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(!AppState::alertPresent());
    }

    void timedAlertRemovesItselfThenCallsBack()
    {
        int calls = 0;
        AppState::showAlert("Thank you for rating", "Thank you", 2000, [&] {
            ++calls;
            // Checked inside the callback, because the alert must already be gone when it runs.
            QVERIFY(fake->alerts.visible().isEmpty());
        });
        fake->scheduler.advance(1999);
        QCOMPARE(calls, 0);
        fake->scheduler.advance(1);
        QCOMPARE(calls, 1);
    }

    void questionReplacesTheWaitingIconAndLeavesTheSlotFree()
    {
        int yes = 0;
        AppState::showAlert("", "");
        AppState::showAlertWithButtons("Send rating 4?", "Rating", {"Yes", "No"}, {[&] { ++yes; }, nullptr});
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().buttons, (QStringList{"Yes", "No"}));
        // A question is visible without counting as present, which is why the next showAlert() is
        // not refused.
        QVERIFY(!AppState::alertPresent());

        // A timed alert goes on top; the question stays until a button is pressed.
        AppState::showAlert("", "");
        QCOMPARE(fake->alerts.visible().size(), 2);
        AppState::removeAlert();
        QCOMPARE(fake->alerts.visible().size(), 1);
        fake->alerts.press(0);
        QCOMPARE(yes, 1);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void aQuestionOutlastsTheTimerOfAnEarlierAlert_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<int>("duration");
        QTest::newRow("the waiting icon, removed by its request") << "" << 18001;
        QTest::newRow("a timed alert the question replaced") << "Saved" << 2000;
    }
    // The question waits for its answer, however long the alert before it was to last.
    void aQuestionOutlastsTheTimerOfAnEarlierAlert()
    {
        QFETCH(QString, earlier);
        QFETCH(int, duration);
        int yes = 0;
        int earlierDone = 0;
        AppState::showAlert(earlier, "", duration, [&] { ++earlierDone; });
        // Only the icon is removed by hand; in the other row the question itself has to replace
        // "Saved".
        if (earlier.isEmpty())
            AppState::removeAlert();
        AppState::showAlertWithButtons("Open the detail?", "Pekárna", {"Yes", "No"},
                                       {[&] { ++yes; }, nullptr});
        // Runs past the earlier timer, to 19001 ms or 3000 ms depending on the row.
        fake->scheduler.advance(duration + 1000);
        // The earlier alert's callback still runs once, though its alert was gone before the time
        // was up.
        QCOMPARE(earlierDone, 1);
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().title, QString("Pekárna"));
        fake->alerts.press(0);
        QCOMPARE(yes, 1);
        // A timed alert after the answer has the slot and its timer as before.
        AppState::showAlert("Thank you", "", 1000);
        QVERIFY(AppState::alertPresent());
        fake->scheduler.advance(1000);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(!AppState::alertPresent());
    }

    void nullButtonOnlyCloses()
    {
        int yes = 0;
        AppState::showAlertWithButtons("Send rating 2?", "Rating", {"Yes", "No"}, {[&] { ++yes; }, nullptr});
        // Index 1 is "No", whose callback is nullptr: the press must close the question without
        // calling anything.
        fake->alerts.press(1);
        QCOMPARE(yes, 0);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void postponeRunsTheWorkAfter200msAndKeepsTheAlert()
    {
        bool worked = false;
        AppState::showAlertPostpone("", "", [&] { worked = true; });
        fake->scheduler.advance(199);
        QVERIFY(!worked);
        fake->scheduler.advance(1);
        QVERIFY(worked);
        // Running the work does not close the alert; it stays up and keeps the slot.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(AppState::alertPresent());
    }

    void postponeWhileAnAlertIsPresentDoesNoWork()
    {
        bool worked = false;
        AppState::showAlert("", "");
        AppState::showAlertPostpone("Wait", "", [&] { worked = true; });
        // Well past the 200 ms delay, so the work was refused along with its alert and not merely
        // late.
        fake->scheduler.advance(1000);
        QVERIFY(!worked);
    }

    void removeBeforeAnyAlertDoesNothing()
    {
        AppState::removeAlert();
        QVERIFY(fake->alerts.shown.isEmpty());
        AppState::showAlert("Hi", "T", 100);
        QCOMPARE(fake->alerts.visible().size(), 1);
    }
};

// The guiless main creates a QCoreApplication, enough here since the alerts are fakes and no
// window is opened.
QTEST_GUILESS_MAIN(AlertsTest)
#include "Alerts_test.moc"
