/*
 * Turns fault scripts into a queue of TSimFault entries and hands them out one request at a time.
 * Append checks every item of a script before adding any, so a bad item leaves the queue as it
 * was. Take looks only at the front entry: the entry is used when it matches the request, and
 * later entries wait behind a front entry that does not match. An entry with a count of 0 is never
 * removed. ToText writes an entry back in script form for the log.
 */
#include "SimFaults.h"

#include <QRegularExpression>

namespace tz8::loggersim {
namespace {

struct TKindName {
  const char* sName;
  TSimFaultKind Kind;
};
constexpr TKindName cKinds[] = {
    {"ok", TSimFaultKind::Ok},           {"drop", TSimFaultKind::Drop},   {"short", TSimFaultKind::Short},
    {"crc", TSimFaultKind::BadCrc},      {"zero", TSimFaultKind::Zero},   {"status", TSimFaultKind::Status},
    {"silence", TSimFaultKind::Silence}, {"speed", TSimFaultKind::Speed},
};

// Accepts decimal or 0x-prefixed hex. Negative values are rejected, and so is text that toInt
// cannot read, such as an out-of-range number.
bool ParseNumber(const QString& text, int* value) {
  bool ok = false;
  const int v = text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
  if (!ok || v < 0) return false;
  *value = v;
  return true;
}

}  // namespace

bool TSimFault::Matches(const TSimRequest& request, bool bHasReply) const {
  // An entry without F/S fits only a request that has a reply. An entry with F/S ignores
  // bHasReply, so it also fits a request whose handler sends nothing.
  if (iFunc < 0) return bHasReply;
  return request.Func() == iFunc && (iSub < 0 || request.Sub() == iSub);
}

QString TSimFault::ToText() const {
  QString text;
  if (iFunc >= 0) text += QString::number(iFunc) + "/" + (iSub < 0 ? QString("*") : QString::number(iSub)) + ":";
  for (const auto& k : cKinds)
    if (k.Kind == Kind) text += k.sName;
  if (iArg >= 0) text += "=" + QString::number(iArg);
  return text;
}

bool TSimFaultScript::Append(const QString& text, QString* error) {
  // [F/S:]KIND[=ARG][*N|*]
  static const QRegularExpression entryPattern(R"(^(?:(\d+)/(\d+|\*):)?([a-z]+)(?:=(0x[0-9a-fA-F]+|\d+))?(\*(\d*))?$)");
  std::deque<TSimFault> parsed;
  // An empty or blank script has no items, so it appends nothing and returns true.
  const QStringList items = text.split(QRegularExpression(R"([,;\s]+)"), Qt::SkipEmptyParts);
  for (const QString& item : items) {
    const auto m = entryPattern.match(item);
    TSimFault fault;
    bool ok = false;
    if (m.hasMatch()) {
      // A kind name that is not in cKinds leaves ok false, and the item is rejected.
      for (const auto& k : cKinds)
        if (m.captured(3) == QLatin1String(k.sName)) {
          fault.Kind = k.Kind;
          ok = true;
        }
    }
    // A "*" sub-function leaves iSub as it was, so any sub-function of that function matches.
    if (ok && m.hasCaptured(1))
      ok =
          ParseNumber(m.captured(1), &fault.iFunc) && (m.captured(2) == "*" || ParseNumber(m.captured(2), &fault.iSub));
    if (ok && m.hasCaptured(4)) ok = ParseNumber(m.captured(4), &fault.iArg);
    // A bare "*" sets count 0, which keeps the entry for good. "*0" fails the > 0 test and is
    // rejected.
    if (ok && m.hasCaptured(5)) {
      if (m.captured(6).isEmpty())
        fault.iCount = 0;
      else
        ok = ParseNumber(m.captured(6), &fault.iCount) && fault.iCount > 0;
    }
    if (!ok) {
      if (error) *error = QStringLiteral("bad fault entry \"%1\"").arg(item);
      return false;
    }
    parsed.push_back(fault);
  }
  // Items are appended only after the whole script has parsed.
  FEntries.insert(FEntries.end(), parsed.begin(), parsed.end());
  return true;
}

TSimFault TSimFaultScript::Take(const TSimRequest& request, bool bHasReply) {
  if (FEntries.empty() || !FEntries.front().Matches(request, bHasReply)) return TSimFault{};
  TSimFault fault = FEntries.front();
  // The returned copy keeps the count from before the decrement. With "crc*2", the first Take
  // leaves 1 and the second reaches 0 and pops the entry.
  if (fault.iCount > 0 && --FEntries.front().iCount == 0) FEntries.pop_front();
  return fault;
}

QString TSimFaultScript::SyntaxHelp() {
  return QStringLiteral(
      "Fault script: entries separated by \",\", \";\" or blanks, used in order:\n"
      "  [F/S:]KIND[=ARG][*N|*]\n"
      "  F/S     only requests of function F, sub-function S (S may be *); without it the next request that\n"
      "          has a reply\n"
      "  *N, *   apply to N such requests, or to every one from then on (default 1)\n"
      "  ok            answer normally\n"
      "  drop          handle the request, send no reply\n"
      "  short[=n]     send only the first n bytes of the reply (default: half)\n"
      "  crc           send the reply with a wrong CRC-8\n"
      "  zero          send a reply of zero bytes\n"
      "  status[=x]    reply with status byte x (default 0x20: error flag)\n"
      "  silence[=ms]  ignore the request; with ms, ignore everything for ms milliseconds\n"
      "  speed[=i]     ignore the request and move to speed index i (default 0, or 4 at 0)\n"
      "Example: --fault \"ok*2,crc,2/0:short=3,silence=1500\"\n");
}

}  // namespace tz8::loggersim
