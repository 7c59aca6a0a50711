#pragma once
// Helpers of the reader's save and wizard tests: the blocks of a data file as decompressed bytes, a message
// collector standing in for a window, and a save run that waits for its thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <mutex>
#include <vector>

#include "DataFileTestUtil.h"
#include "File.h"
#include "MessageSink.h"
#include "QStringPrinter.h"
#include "SaveFileThread.h"
#include "TestApplication.h"
#include "WindowMessage.h"

namespace tz8::reader::test {

using tz8::test::Bytes;

inline void EnsureCoreApplication() { tz8::test::EnsureCoreApplication("tz8_reader_test"); }

struct TBlock {
  uint16_t type = 0;
  Bytes payload;
  bool operator==(const TBlock&) const = default;
};

// The blocks of decompressed data-file bytes; a block cut short ends the list with type 0xFFFF.
inline std::vector<TBlock> SplitBlocks(const Bytes& plain) {
  std::vector<TBlock> blocks;
  size_t pos = 0;
  while (pos + 4 <= plain.size()) {
    const uint16_t type = uint16_t(plain[pos] | plain[pos + 1] << 8);
    const size_t length = size_t(plain[pos + 2] | plain[pos + 3] << 8);
    pos += 4;
    if (pos + length > plain.size()) {
      blocks.push_back({0xFFFF, {}});
      break;
    }
    blocks.push_back({type, Bytes(plain.begin() + long(pos), plain.begin() + long(pos + length))});
    pos += length;
  }
  return blocks;
}

inline std::vector<TBlock> FileBlocks(const QString& path) {
  return SplitBlocks(tz8::test::Decompress(tz8::test::ReadFileBytes(path)));
}

// One save: the thread's messages, its report lines and the names it reported saved.
struct TSaveRun {
  TMessageSink sink;
  std::mutex mutex;
  QStringList report, saved;

  // Runs the save to its end; with cancelAtStart the thread is asked to stop as soon as it has counted the samples,
  // so that it stops after the first row of the first file.
  void Run(TFiles& files, bool cancelAtStart = false, bool validated = false) {
    EnsureCoreApplication();
    TSaveFileThread* self = nullptr;
    TSaveFileThread thread(
        &sink,
        [this, &self, cancelAtStart](const QString& s) {
          if (cancelAtStart && s.startsWith(QLatin1String("values to save"))) self->Terminate();
          std::lock_guard lock(mutex);
          report << s;
        },
        [this](const QString& s) {
          std::lock_guard lock(mutex);
          saved << s;
        });
    self = &thread;
    thread.SetFreeOnTerminate(false);
    thread.sCreatorName = QStringLiteral("tz8_reader");
    thread.dwCreatorVersion = 0x00010002;
    thread.bValidated = validated;
    thread.Start(&files);
    QDeadlineTimer deadline(120000);
    while (!sink.Ended() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(thread.wait(30000));
    QCoreApplication::processEvents();
  }
};

}  // namespace tz8::reader::test
