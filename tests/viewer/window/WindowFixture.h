#pragma once
// The viewer's main window on files in a folder of its own: German texts, fresh settings whose data folder is that
// folder, and the dialog seam answering from `script`.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "Language.h"
#include "LanguageTable.h"
#include "MainWindow.h"

namespace tz8::viewer::test {

class TViewerWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
  }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(dir.filePath("registry.reg")));
    SetDefaultSettings();
    RegGeneral.sRegFileDir = dir.path() + u'/';
    RegGeneral.sRegTemplateFile.clear();
    RegViewer = TRegViewer{};
  }

  // A window with the file opened as the command line does, shown, active and loaded.
  std::unique_ptr<TForm1> OpenWindow(const QString& path) {
    auto form = std::make_unique<TForm1>(QStringList{path});
    bool done = false;
    QObject::connect(form.get(), &TForm1::FileLoaded, [&done](bool) { done = true; });
    form->resize(1000, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(tz8::test::WaitFor([&] { return done; }, 60000));
    QObject::disconnect(form.get(), &TForm1::FileLoaded, nullptr, nullptr);
    QCoreApplication::processEvents();
    return form;
  }

  QTemporaryDir dir;
  TDialogScript script;
  TDialogAnswererScope scope{script};
};

}  // namespace tz8::viewer::test
