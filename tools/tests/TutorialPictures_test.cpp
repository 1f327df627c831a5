/*
 * Runs the picture-cutting tool as a separate process on made-up tours and checks its exit code,
 * its error text and the pictures it leaves. A test fills a temporary tour folder, passes it with
 * a second temporary folder to the tool, then reads back what came out. The colours painted into
 * the fake screenshots carry the proof: red and green give a pixel's row, blue gives the number of
 * the step it came from.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// velmora-tutorial-pictures cuts the tutorial's five screens out of a tour's screenshots, or refuses and
// says why.
class TutorialPicturesTest : public QObject {
    Q_OBJECT

    const QStringList names{"search", "map", "fav", "notif", "comp"};

    // A tour folder as TourDriver writes it: tour.txt (number, step, screen, PNG) and one PNG per step,
    // each picture's rows coloured by their distance from the top, so a cut shows where it came from.
    static void writeTour(const QDir& dir, const QStringList& steps, QSize size, const QString& failedStep = {})
    {
        QFile log(dir.filePath("tour.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        // The waiting screen takes number 1, so the first entry of steps becomes 2.
        int number = 1;
        log.write("01\twaiting screen\twaitingScreen\t01-waiting-screen.png\n");
        for (const QString& step : steps) {
            ++number;
            const QString file = QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(step);
            // A failed step uses up its number but gets a line of three fields and no PNG. The
            // tool keeps lines of exactly four fields, so it treats this step as absent.
            if (step == failedStep) {
                log.write(QStringLiteral("%1\t%2\tFAILED: expected homeScreen\n").arg(number, 2, 10, QLatin1Char('0')).arg(step).toUtf8());
                continue;
            }
            log.write(QStringLiteral("%1\t%2\thomeScreen\t%3\n").arg(number, 2, 10, QLatin1Char('0')).arg(step, file).toUtf8());
            QImage shot(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y) {
                // Red alone repeats every 256 rows, so green counts the repeats: row 751 is red
                // 239, green 2.
                for (int x = 0; x < size.width(); ++x)
                    shot.setPixel(x, y, qRgb(y % 256, y / 256, number));
            }
            QVERIFY(shot.save(dir.filePath(file)));
        }
    }

    struct Run {
        int exitCode;
        QString error;
    };

    // Exit code -1 stands for a tool that did not finish within 30 seconds or crashed, which keeps
    // both apart from the tool's own 0, 1 and 2.
    static Run cut(const QString& tour, const QString& out)
    {
        QProcess tool;
        tool.start(QStringLiteral(VELMORA_TUTORIAL_PICTURES_TOOL), {tour, out});
        if (!tool.waitForFinished(30000))
            return {-1, QStringLiteral("did not finish")};
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAllStandardError())};
    }

private slots:
    void cutsEachScreenToTheFramesWindowFromTheTop_data()
    {
        QTest::addColumn<QSize>("shot");
        // The height is the width times 908 / (0.874 * 640), about 1.6233, rounded up: 463 gives
        // 751.58 and so 752, 462 gives 749.96 and so 750.
        QTest::addColumn<int>("height");
        // The Android phone's tour (1080 x 2333 drawn 1000 high) and the iPhone's.
        QTest::newRow("android phone") << QSize(463, 1000) << 752;
        QTest::newRow("iphone") << QSize(462, 1000) << 750;
    }

    void cutsEachScreenToTheFramesWindowFromTheTop()
    {
        QFETCH(QSize, shot);
        QFETCH(int, height);
        QTemporaryDir tour, out;
        // The extra steps "a company" and "login" shift the later numbers, so a tool that picked
        // screens by position instead of by name would fail the blue checks below.
        writeTour(QDir(tour.path()), QStringList{"search", "a company", "map", "fav", "notif", "login", "comp"}, shot);
        const Run run = cut(tour.path(), out.path());
        QCOMPARE(run.exitCode, 0);
        for (const QString& name : names) {
            const QImage picture(QDir(out.path()).filePath(name + ".png"));
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), QSize(shot.width(), height));
            // The screen's top row (its header), and the step's own screenshot.
            QCOMPARE(qRed(picture.pixel(0, 0)), 0);
            // For a height of 752 the last row is 751, red 239; a scaled picture or one cut from
            // lower down would show another value.
            QCOMPARE(qRed(picture.pixel(0, height - 1)), (height - 1) % 256);
        }
        // "map" was the third step's picture, "comp" the seventh's.
        QCOMPARE(qBlue(QImage(QDir(out.path()).filePath("map.png")).pixel(5, 5)), 4);
        QCOMPARE(qBlue(QImage(QDir(out.path()).filePath("comp.png")).pixel(5, 5)), 8);
    }

    void refusesWhatCannotGiveTheFivePictures_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QSize>("shot");
        QTest::addColumn<QString>("failedStep");
        QTest::addColumn<QString>("said");
        // The tool works through its names in order, so "search", "map" and "fav" are already
        // written when it stops at "notif". That is why these cases don't expect an empty output
        // folder.
        QTest::newRow("a screen missing") << QStringList{"search", "map", "fav", "comp"} << QSize(463, 1000)
                                          << QString() << "has no step notif";
        QTest::newRow("a step that failed") << QStringList{"search", "map", "fav", "notif", "comp"}
                                            << QSize(463, 1000) << "fav" << "has no step fav";
        // A width of 1000 needs 1623.3 rows, rounded up to 1624, and the picture has 463.
        QTest::newRow("a landscape screenshot") << QStringList{"search", "map", "fav", "notif", "comp"}
                                                << QSize(1000, 463) << QString()
                                                << "lower than the 1624 pixels the frame's window needs";
    }

    void refusesWhatCannotGiveTheFivePictures()
    {
        QFETCH(QStringList, steps);
        QFETCH(QSize, shot);
        QFETCH(QString, failedStep);
        QFETCH(QString, said);
        QTemporaryDir tour, out;
        writeTour(QDir(tour.path()), steps, shot, failedStep);
        const Run run = cut(tour.path(), out.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.error.contains(said), qPrintable(run.error));
    }

    void refusesAFolderWithoutATour()
    {
        QTemporaryDir tour, out;
        const Run run = cut(tour.path(), out.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.error.contains("cannot read"), qPrintable(run.error));
        // Opening tour.txt comes before any output, so here nothing may have been written.
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TutorialPicturesTest)
#include "TutorialPictures_test.moc"
