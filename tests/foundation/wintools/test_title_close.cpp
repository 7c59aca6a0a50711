// A request to end by application title is the program's own close of its main window: the window's close rules
// decide (a refusal keeps the program), a request that arrives while that close still runs (its question is open)
// or while a modal window is open adds nothing, and neither does one after the window has closed. The requests go
// through the real title socket.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "TestApplication.h"
#include "TitleEndpoint.h"
#include "TitleRequest.h"
#include "WinTools.h"

using namespace tz8;

namespace {

const QString kTitle = QStringLiteral("Viewer ");

// A main window whose close runs a rule of the test's choosing.
class TClosingWindow : public QWidget {
 public:
  std::function<bool()> CloseRule = [] { return true; };
  int CloseEvents = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++CloseEvents;
    event->setAccepted(CloseRule());
  }
};

bool RequestEnd() { return test::RequestOwnTitle(kTitle); }

class TitleCloseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    test::TestApplication<QApplication>("tz8_title_close_test");
    QApplication::setQuitOnLastWindowClosed(false);
  }
};

}  // namespace

// Shown, or never shown (a program that works hidden, as the CSV converter's automatic mode).
TEST_F(TitleCloseTest, ARequestToEndIsTheMainWindowsOwnClose) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    TClosingWindow window;
    if (shown) window.show();
    SetApplicationTitle(kTitle, &window);
    ASSERT_TRUE(RequestEnd());
    EXPECT_EQ(window.CloseEvents, 1);
    EXPECT_FALSE(window.isVisible());
    // A later request (the panel's pass runs twice) adds nothing once the window has closed.
    ASSERT_TRUE(RequestEnd());
    EXPECT_EQ(window.CloseEvents, 1);
  }
}

TEST_F(TitleCloseTest, ARefusedCloseKeepsTheWindowAndALaterRequestClosesAgain) {
  TClosingWindow window;
  window.CloseRule = [] { return false; };  // the user answered Cancel
  window.show();
  SetApplicationTitle(kTitle, &window);
  ASSERT_TRUE(RequestEnd());
  EXPECT_EQ(window.CloseEvents, 1);
  EXPECT_TRUE(window.isVisible());
  window.CloseRule = [] { return true; };
  ASSERT_TRUE(RequestEnd());
  EXPECT_EQ(window.CloseEvents, 2);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TitleCloseTest, ARequestWhileTheCloseRunsAddsNothing) {
  TClosingWindow window;
  bool secondAnswered = false;
  // The close asks its question; while it is open the second request of the pass arrives.
  window.CloseRule = [&] {
    if (window.CloseEvents == 1) secondAnswered = RequestEnd();
    return true;
  };
  window.show();
  SetApplicationTitle(kTitle, &window);
  ASSERT_TRUE(RequestEnd());
  EXPECT_TRUE(secondAnswered);
  EXPECT_EQ(window.CloseEvents, 1);
  EXPECT_FALSE(window.isVisible());
}

// While a modal window is open (a message, or the question of a close the user began) the request adds nothing:
// the user answers first, as before closing the window by hand.
TEST_F(TitleCloseTest, ARequestWhileAModalWindowIsOpenAddsNothing) {
  TClosingWindow window;
  window.show();
  SetApplicationTitle(kTitle, &window);
  QDialog dialog(&window);
  bool answered = false;
  QTimer::singleShot(0, &dialog, [&] {
    answered = RequestEnd();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(answered);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.CloseEvents, 0);
  EXPECT_TRUE(window.isVisible());
  // Once the dialog is answered, a request closes the window.
  ASSERT_TRUE(RequestEnd());
  EXPECT_EQ(window.CloseEvents, 1);
}

// A program registers its main window again with each new title (a progress title, for example): nothing of the
// close changes.
TEST_F(TitleCloseTest, ANewTitleKeepsTheMainWindow) {
  TClosingWindow window;
  window.show();
  SetApplicationTitle(QStringLiteral("37 %"), &window);
  SetApplicationTitle(kTitle, &window);
  ASSERT_TRUE(RequestEnd());
  EXPECT_EQ(window.CloseEvents, 1);
  EXPECT_FALSE(window.isVisible());
}
