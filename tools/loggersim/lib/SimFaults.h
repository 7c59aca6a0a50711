#pragma once
// Fault scripts: what goes wrong with which request.
//
// A script is a list of entries separated by ",", ";" or white space, taken in order:
//     [F/S:]KIND[=ARG][*N | *]
// F/S limits the entry to requests of function F, sub-function S (S may be "*" for any); without it the entry
// applies to the next request that has a reply. *N applies it to N such requests, * to every one from then on
// (default 1). While the first entry does not match a request, that request is answered normally and the entry
// waits. Kinds:
//     ok            answer normally (use it to let requests pass: ok*3)
//     drop          handle the request, send no reply
//     short[=n]     handle it, send only the first n bytes of the reply (default: half)
//     crc           handle it, send the reply with a wrong CRC-8
//     zero          handle it, send a reply of zero bytes of the same length
//     status[=x]    handle it, reply with status byte x (default 0x20, an error flag) and a correct CRC-8
//     silence[=ms]  ignore the request (not handled, no reply); with ms, ignore everything for ms milliseconds
//     speed[=i]     ignore the request and move to speed index i (default 0, or 4 when already at 0)
// Numbers are decimal or 0x hexadecimal.
#include <QString>
#include <QStringList>
#include <deque>

#include "SimRequests.h"

namespace tz8::loggersim {

enum class TSimFaultKind { Ok, Drop, Short, BadCrc, Zero, Status, Silence, Speed };

struct TSimFault {
  TSimFaultKind Kind = TSimFaultKind::Ok;
  int iFunc = -1;  // -1: any request with a reply
  int iSub = -1;   // -1: any sub-function
  int iCount = 1;  // 0: forever
  int iArg = -1;   // -1: the kind's default

  bool Matches(const TSimRequest& request, bool bHasReply) const;
  QString ToText() const;
};

class TSimFaultScript {
 public:
  // Appends the entries of text; false (and nothing appended) on a syntax error, described in *error.
  bool Append(const QString& text, QString* error = nullptr);
  void Clear() { FEntries.clear(); }
  bool IsEmpty() const { return FEntries.empty(); }

  // The fault for this request, consuming one use of the first entry when it matches; Ok when none applies.
  TSimFault Take(const TSimRequest& request, bool bHasReply);

  static QString SyntaxHelp();

 private:
  std::deque<TSimFault> FEntries;
};

}  // namespace tz8::loggersim
