/*
 * Runs LaunchPicture::forDevice over a table of devices and compares the picture name it returns
 * with the one in the row. Qt Test calls the _data slot first and then the test slot once per row.
 * The test slot fetches the columns by name, so a renamed or retyped column has to change in both.
 */
#include "utils/system/LaunchPicture.h"

#include <QTest>

// Which launch picture a device gets: by system, screen resolution and orientation, first match wins.
class LaunchPictureTest : public QObject {
    Q_OBJECT

private slots:
    void choosesByDevice_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("picture");
        // Width and height stay 1536 and 2048 in the landscape row too, so the orientation alone
        // decides between the two pictures of this size.
        QTest::newRow("iPad retina upside down") << "iOS" << 1536 << 2048 << "upsideDown"
                                                 << "Default-Portrait@2x.png";
        QTest::newRow("iPad retina landscape") << "iOS" << 1536 << 2048 << "rotatedLeft"
                                               << "Default-Landscape@2x.png";
        QTest::newRow("iPad portrait") << "iOS" << 768 << 1024 << "default"
                                       << "Default-Portrait.png";
        QTest::newRow("iPad landscape") << "iOS" << 768 << 1024 << "rotatedRight"
                                        << "Default-Landscape.png";
        // The device is rotated here, yet the one picture for 640x1136 is expected.
        QTest::newRow("iPhone 5") << "iOS" << 640 << 1136 << "rotatedLeft"
                                  << "Default-568h@2x.png";
        QTest::newRow("iPhone 4") << "iOS" << 640 << 960 << "default"
                                  << "Default@2x.png";
        QTest::newRow("first iPhone") << "iOS" << 320 << 480 << "default"
                                      << "Default.png";
        // No iOS picture is tied to 1170x2532, so this row pins the fallback for unlisted sizes.
        QTest::newRow("newer iPhone") << "iOS" << 1170 << 2532 << "default"
                                      << "splash_480x800.png";
        // This row and the next reuse iOS sizes from above, which shows that a matching resolution
        // counts for nothing on another system.
        QTest::newRow("Android phone") << "Android Linux" << 1536 << 2048 << "default"
                                       << "splash_480x800.png";
        QTest::newRow("Android at 640") << "Android Linux" << 640 << 1136 << "default"
                                        << "splash_480x800.png";
    }
    void choosesByDevice()
    {
        QFETCH(QString, manufacturer);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, orientation);
        QFETCH(QString, picture);
        QCOMPARE(LaunchPicture::forDevice(manufacturer, width, height, orientation), picture);
    }
};

QTEST_GUILESS_MAIN(LaunchPictureTest)
#include "LaunchPicture_test.moc"
