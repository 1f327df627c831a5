#pragma once

#include <QDateTime>
#include <QString>

// Reads the service's MySQL date texts and writes the dates as Czech texts. A null QDateTime stands for
// "no date".
class DateHelper {
public:
    DateHelper() = delete;

    // Reads 'YYYY-MM-DD HH:MM:SS' by character position, in the device's time zone; positions beyond the end
    // of the text count as 0, so '2015-03-05' is midnight. A null text gives null when `canReturnNull`, else
    // the current date and time. A text that does not make a real date ('0000-00-00 00:00:00', '2015-02-30')
    // gives null.
    static QDateTime dateFromMySQL(const QString& d, bool canReturnNull = false);
    // "5. 3. 2015 - 9:5" (nothing padded), without " - 9:5" unless `time`, with ":7" for `seconds` too.
    // An empty text for no date.
    static QString czechDateFromDate(const QDateTime& date, bool time = true, bool seconds = false);
    static QString czechDateFromMySQL(const QString& d, bool time = true, bool seconds = false);
    // Reads the device's time zone again (it is read once, as that costs a file lookup per date otherwise);
    // for when the app comes back to the foreground, as the user may have travelled.
    static void refreshTimeZone();
};
