#pragma once
// The version record of an executable. Every program and test of the suite carries the text
// "TZ8-VERSION-RECORD:" followed by its version "major.minor.release.build" (from the CMake project version, see
// cmake/Tz8.cmake). Another program's version is found by scanning its file for that marker; a file without a
// well-formed record has version 0.0.0.0.
#include <QString>
#include <cstdint>

namespace tz8 {

struct TVersionRecord {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
  bool Found = false;  // false: no well-formed record, all numbers 0
};

// Scans the file; the first marker followed by three or four dot-separated numbers (each 0..65535, ended by a
// NUL byte) counts. Missing or unreadable file: not found.
TVersionRecord ReadVersionRecord(const QString& fileName);

// The running program's own record (linked into it; not found in an executable built without one).
TVersionRecord OwnVersionRecord();

// Parses "1.2.3" or "1.2.3.4"; false for anything else.
bool ParseVersionText(const QByteArray& text, TVersionRecord& version);

}  // namespace tz8
