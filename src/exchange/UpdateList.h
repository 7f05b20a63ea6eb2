#pragma once
// The update list the maker publishes (update.txt), and the names that the
// online update derives from its addresses and archive entries.
//
// The list is text, one update per line; any run of characters below 32
// ends a line. A line reads:
//   <date> <kind> <unused> <address> <name>|<one character><description>
// The first four fields end at the first blank; the fields are separated by
// exactly one character. Kind "D" is a drink exchange file, anything else a
// picture archive. A date that does not read as one gives 1 January 1900.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

struct UpdateListLine {
    QDate date;
    bool recipes = false;
    QString url;
    QString name;
    QString description;
};

namespace UpdateList {

// The updates of the list text. Lines without a name, and lines without
// the bar that ends the name, are left out.
QList<UpdateListLine> parse(const QByteArray &text);

// The date of a list line: ISO (2004-03-01), or month/day/year as the list
// has always been published, with "/" or "-" and a four-digit or two-digit
// year (3/1/2004 and 3/1/04 are both 1 March 2004 under every locale), or a
// date in the order of the locale's short date, again with a four-digit or
// two-digit year (04.03.2026, 4.3.26 under de_DE), or the locale's long
// date; 1 January 1900 when it is none of these. A two-digit year below 50
// is this century's.
QDate parseDate(const QString &text);

// The file a download of the address is saved under: the last part of the
// address's path; empty when that is not a plain file name (no name, ".",
// "..", a hidden name, folder separators, a colon) or the address is not
// http or https.
QString downloadFileName(const QString &address);

// Whether a downloaded file is a drink exchange file (".ZDX", any case).
bool isExchangeFile(const QString &fileName);

// The picture an entry of a picture archive holds: for an entry in a folder
// of the archive whose name ends in ".jpg" (any case), the name after the
// last "/", when that is a plain file name; otherwise empty.
QString JpgEntryName(const QString &entry);

// The drink a picture is for: the leading number (as many digits as there
// are) of its name less the extension, naming a drink identifier from 1; 0
// when the name does not start with such a number.
qint32 pictureDrinkID(const QString &pictureName);

} // namespace UpdateList
