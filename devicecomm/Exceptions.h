#pragma once
// The one exception class of the device communication and the texts of its numbered codes.
//
// A command thread throws EKelda with a code; the thread's handler keeps the message, reports it and posts the code
// to the window (cMSG_ERROR); the window turns the code into a text with GetDeviceErrorText. The codes are part of
// the message interface between worker threads and windows.
//
// The texts are TResString records in German; ExceptionTextsTable holds their English, German and French texts
// and every program that shows device errors puts that block into its language table.
#include <QByteArray>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <optional>

#include "Language.h"

namespace tz8 {

class EKelda : public std::exception {
 public:
  explicit EKelda(int iException);              // message empty
  EKelda(int iException, const QString& sMsg);  // message sMsg (code 5: the name of the failed serial call)
  EKelda(int iException, int iInfo);            // message iInfo in decimal

  const QString& Message() const { return FMessage; }
  const char* what() const noexcept override { return FWhat.constData(); }

  int iException;

 private:
  QString FMessage;
  QByteArray FWhat;
};

// Codes raised in the suite (the others only have texts).
constexpr int cERR_PORT_OPEN = 2;
constexpr int cERR_CANCEL = 3;
constexpr int cERR_UNKNOWN_COMMAND = 4;
constexpr int cERR_SERIAL_IO = 5;
constexpr int cERR_RECORD_ACTIVE = 7;
constexpr int cERR_LOGGER_EXCEPTION = 15;
constexpr int cERR_NO_RECORDS = 20;
constexpr int cERR_READER_CANCEL = 21;
constexpr int cERR_UNKNOWN_VERSION = 30;
constexpr int cERR_FORMAT = 41;
constexpr int cERR_OTHER_SERIAL = 42;

extern TResString rsDevErr2, rsDevErr3, rsDevErr4, rsDevErr5, rsDevErr6, rsDevErr7, rsDevErr8, rsDevErr9, rsDevErr10,
    rsDevErr11, rsDevErr12, rsDevErr13, rsDevErr14, rsDevErr15, rsDevErr20, rsDevErr22, rsDevErr30, rsDevErr31,
    rsDevErr32, rsDevErr41, rsDevErr42, rsDevErr43, rsDevErrGeneric;

// The block each device program puts into its language table (codes 3 and 21 share rsDevErr3).
extern const std::array<TLanguageRes, 23> ExceptionTextsTable;

// The text of a code; for a code without its own text the generic line with the code, then LF CR, then the last
// exception text.
QString GetDeviceErrorText(int code);

// For exceptions that are not EKelda: the generic line with 0, then LF CR LF CR, then the text.
QString GetGeneralErrorText(const QString& text);

// The message of the last exception a worker thread caught. Guarded: workers write it, windows read it.
QString GetLastExceptionText();
void SetLastExceptionText(const QString& text);

// What a worker's handler keeps of an exception.
struct TCaughtException {
  int iCode = 0;     // EKelda's code, 0 for anything else
  QString sMessage;  // EKelda's message, what() of another std::exception, or "Unknown exception"
};

// Runs body and turns any exception into a TCaughtException, so that no exception leaves a worker thread.
std::optional<TCaughtException> RunCatching(const std::function<void()>& body);

}  // namespace tz8
