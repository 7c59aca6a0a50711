// The painted symbol icons (each drawn, each its own picture, crisp at every size) and the check the window tests
// apply to every button: an icon, or a text whose characters the button's font holds, symbols beyond Latin-1
// refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <set>

#include "../guisupport/ButtonSymbols.h"
#include "../guisupport/GuiTestSupport.h"
#include "SymbolIcons.h"

using namespace tz8;

namespace {

constexpr TSymbol cAllSymbols[] = {TSymbol::Print,     TSymbol::Settings,  TSymbol::GridBottom, TSymbol::GridLeft,
                                   TSymbol::GridRight, TSymbol::ArrowDown, TSymbol::ArrowLeft,  TSymbol::ArrowRight,
                                   TSymbol::Autoscale, TSymbol::Undo,      TSymbol::GoToTime,   TSymbol::GoToStart,
                                   TSymbol::First,     TSymbol::Prior,     TSymbol::Next,       TSymbol::Last,
                                   TSymbol::Up};

// The pixels with ink (not transparent) of the icon at the size, as a picture key.
QByteArray InkMask(const QIcon& icon, int size) {
  const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
  QByteArray mask;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask += qAlpha(image.pixel(x, y)) > 96 ? '#' : '.';
  return mask;
}

class SymbolIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

TEST_F(SymbolIcons, EverySymbolIsDrawnAsItsOwnPictureAtEverySize) {
  std::set<QByteArray> pictures;
  for (TSymbol symbol : cAllSymbols) {
    SCOPED_TRACE(int(symbol));
    const QIcon icon = SymbolIcon(symbol);
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48}) {
      EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size));  // drawn at that size, not scaled up
      const QByteArray mask = InkMask(icon, size);
      const auto ink = mask.count('#');
      EXPECT_GT(ink, size * size / 20) << size;  // clearly visible
      EXPECT_LT(ink, size * size * 3 / 4) << size;
    }
    pictures.insert(InkMask(icon, 16));
  }
  EXPECT_EQ(pictures.size(), std::size(cAllSymbols));  // no two symbols look the same
}

TEST_F(SymbolIcons, TheCheckAcceptsIconsAndTextsOfTheFontAndNamesEveryOtherButton) {
  QWidget window;
  auto* print = new QToolButton(&window);
  print->setText(QString::fromUtf8("\u2399"));                          // a printer symbol the fonts here lack
  auto* arrow = new QPushButton(QString::fromUtf8("\u25B6"), &window);  // a triangle, a symbol character
  auto* icon = new QToolButton(&window);
  icon->setText(QString::fromUtf8("\u2399"));  // not drawn: the tool button shows only its icon
  icon->setIcon(SymbolIcon(TSymbol::Print));
  auto* plain = new QPushButton(QStringLiteral("&Speichern && Schlie\u00DFen ..."), &window);
  auto* apostrophe = new QPushButton(QString::fromUtf8("Nom d\u2019utilisateur"), &window);  // punctuation
  auto* empty = new QToolButton(&window);
  auto* bar = new QToolBar(&window);
  bar->addAction(QString::fromUtf8("\u21B6"));
  bar->addAction(SymbolIcon(TSymbol::Undo), QString::fromUtf8("\u21B6"));
  Q_UNUSED(icon);
  Q_UNUSED(plain);
  Q_UNUSED(apostrophe);
  Q_UNUSED(empty);

  const QStringList faults = test::ButtonSymbolFaults(&window);
  const auto named = [&](const QString& part) {
    return std::count_if(faults.begin(), faults.end(), [&](const QString& f) { return f.contains(part); });
  };
  EXPECT_EQ(named("U+2399 is not in the font"), 1) << faults.join('\n').toStdString();
  EXPECT_EQ(named("U+25B6"), 1);
  EXPECT_EQ(named("action \""), 1);  // the toolbar action without an icon (its tool button is named too)
  EXPECT_EQ(faults.size(), 4) << faults.join('\n').toStdString();

  // a push button draws its text beside its icon: the text counts
  arrow->setIcon(SymbolIcon(TSymbol::Next));
  EXPECT_EQ(named("U+25B6"), 1);
  print->setIcon(SymbolIcon(TSymbol::Print));
  EXPECT_EQ(test::ButtonSymbolFaults(&window).size(), 3);
}

TEST(ButtonSymbolText, TheMnemonicIsStrippedAndADoubledAmpersandIsShown) {
  EXPECT_EQ(test::WithoutMnemonic("&Datei"), "Datei");
  EXPECT_EQ(test::WithoutMnemonic("A && B"), "A & B");
  EXPECT_EQ(test::WithoutMnemonic("Sa&ve"), "Save");
  EXPECT_EQ(test::WithoutMnemonic("&&&x"), "&x");
}

}  // namespace
