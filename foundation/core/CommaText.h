#pragma once
// Text lists written as one comma text (the form the display settings keep chart titles in): items separated by
// commas; an item that is empty or holds a blank, a control character, a comma or a double quote is written in
// double quotes with inner quotes doubled. CommaTextToList (MseSettings.h) reads such a text back.
#include <QString>
#include <QStringList>

namespace tz8 {

QString ToCommaText(const QStringList& items);

}  // namespace tz8
