#pragma once
// Text lists as one comma text (the form the display settings store chart titles in, and the form option lists
// are given in): items separated by commas; an item that is empty or holds a blank, a control character, a comma
// or a double quote is written in double quotes with inner quotes doubled.
//
// Reading: blanks and control characters around items are skipped; an unquoted item ends at a comma or a blank
// (so "a b" gives two items); a quoted item may hold anything; a comma at the very end adds an empty item.
#include <QString>
#include <QStringList>

namespace tz8 {

QString ToCommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

}  // namespace tz8
